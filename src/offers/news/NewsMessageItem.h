// One news message in the News tab: its picture, texts, rewards and the one button its kind calls for, folded to a
// few lines when its text is long.
#pragma once

#include <memory>
#include <string>

#include "ui/rewards/RewardPanels.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

class GameSession;
class NMModel;
class NMStateData;

enum class NewsType;

/// The button a news message shows: the first row that applies of reward, direct link, an offer's (none on an event's
/// map, the offer while it runs, else the link), and the update while it is not installed.
enum class NewsButton { None, Reward, Offer, Link, Update };
struct NewsButtonFacts {
    bool HasRewardToCollect = false;
    NewsType Type;
    bool IsInSE = false;
    bool IsOfferActive = false;
    bool IsPostUpdate = false;
};
NewsButton ChooseNewsButton(const NewsButtonFacts& facts);

class NewsMessageItem : public UIElement {
public:
    void Initialize(GameSession& gameSession, Node& iconsAnimationContainer, const std::string& messageId);
    /// What decides the size of a message's item before it is opened or folded: two messages with the same key have
    /// items of one size, so a long list needs to measure one item of each. Empty for a message that is not active.
    static std::string SizeKey(GameSession& gameSession, const std::string& messageId);

    const std::string& OfferId() const { return _offerId; }
    /// Unfolds or folds the text; either way the message is seen.
    void ToggleFold();
    bool IsUnfolded() const { return _isUnfolded; }
    bool IsFoldable() const { return _isFoldable; }

protected:
    void Update() override;

private:
    void InitIcon();
    void InitTexts();
    void InitRewards();
    void InitButton();
    void CalcFoldingHeights();
    void FitTextToFold(bool folded);
    float TextHeight();
    void ClaimReward();
    void FlyRewardIcons();

    Ref<Node> _iconContainer{this, "iconContainer"};
    Ref<Node> _newMark{this, "newMark"};
    Ref<LocalizedText> _title{this, "title"};
    Ref<LocalizedText> _mainText{this, "mainText"};
    Ref<Node> _giftIcon{this, "giftIcon"};
    Ref<UniversalButton> _foldButton{this, "foldButton"};
    Ref<Node> _unfoldingContentSize{this, "foldedArea"};
    Ref<SimpleRewardsPanel> _rewardsPanel{this, "rewards"};
    Ref<UniversalButton> _button{this, "button"};
    Ref<UniversalButton> _buttonFacebook{this, "buttonFacebook"};
    Ref<UniversalButton> _buttonWeibo{this, "buttonWeibo"};
    Ref<Node> _buttonHighlight{this, "buttonHighlight"};

    GameSession* _gameSession = nullptr;
    Node* _iconsAnimationContainer = nullptr;
    std::string _offerId;
    std::shared_ptr<NMStateData> _state;
    std::shared_ptr<NMModel> _model;
    bool _isPostUpdate = false;
    float _foldingHeightDelta = 0;
    float _foldedItemHeight = 0;
    float _unfoldedItemHeight = 0;
    bool _isFoldable = false;
    bool _isUnfolded = false;
    bool _hasButton = false;
};

}  // namespace Kavro
