// The rows of a tournament's leaderboard window, which every kind with a board shows: a row of another player, the
// player's own row that floats over the list, and the mascot that idles beside the board.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "platform/base/Callback.h"
#include "platform/draw/Image.h"
#include "platform/draw/Sprite.h"
#include "platform/motion/Animator.h"
#include "social/profile/AvatarLoader.h"
#include "tournaments/LeaderBoardData.h"
#include "tournaments/TOEvents.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

class GameSession;
class TOModelBase;

/// One row. Its place decides the medal, the border, the league mark and the prize it shows.
class TOLeaderBoardRenderer : public UIElement {
public:
    virtual void Initialize(GameSession& gameSession, std::shared_ptr<TOModelBase> toModel,
                            std::shared_ptr<LeaderBoardItemData> data, int place, int score,
                            const Sprite& targetItemSprite, std::function<void(TOLeaderBoardRenderer&)> onChestClicked);

    const std::shared_ptr<LeaderBoardItemData>& LeaderBoardData() const { return _data; }
    Node& TooltipRoot() const { return _tooltipRoot ? *_tooltipRoot : GetNode(); }
    int Place() const { return _place; }
    int Score() const { return _score; }
    Node& Wrapper() const { return *_wrapper; }

    void SetPlace(int place);
    void SetScore(int score);
    virtual void InitAvatar(const LeaderBoardItemData& data);
    void SetLocalAvatar(const std::string& avatarId);
    void Promote(int league);
    void Demote(int league);
    void ShowRewardIcon(int rewardType);
    void HideContent();

protected:
    GameSession* _gameSession = nullptr;
    Ref<AvatarLoader> _avatar{this, "avatar"};
    Ref<LocalizedText> _username{this, "username"};

private:
    static void ShowOnly(Node* list, int index);

    Ref<Node> _wrapper{this, "wrapper"};
    Ref<LocalizedText> _positionLabel{this, "position"};
    Ref<Node> _positions{this, "positions"};
    Ref<Node> _avatarBorders{this, "avatarBorders"};
    Ref<Node> _defaultAvatarBorder{this, "defaultAvatarBorder"};
    Ref<Node> _prizes{this, "prizes"};
    Ref<Node> _promoting{this, "promoting"};
    Ref<Node> _promotingIcons{this, "promotingIcons"};
    Ref<Node> _demoting{this, "demoting"};
    Ref<Node> _demotingIcons{this, "demotingIcons"};
    Ref<LocalizedText> _points{this, "points"};
    Ref<Image> _targetItemIcon{this, "targetItemIcon", RefNeed::Optional};
    Ref<UniversalButton> _tooltipButton{this, "tooltipButton", RefNeed::Optional};
    Ref<Node> _tooltipRoot{this, "tooltipRoot", RefNeed::Optional};

    std::shared_ptr<LeaderBoardItemData> _data;
    std::shared_ptr<TOModelBase> _toModel;
    int _place = 0;
    int _score = 0;
};

/// The player's row: it sits on its place in the list and stays in sight when the list scrolls it away.
class TOOwnLeaderboardRenderer : public TOLeaderBoardRenderer,
                                 public ISubscriber<FBAuthCompleteEvent>,
                                 public ISubscriber<TOLeaderWinAnimationEvent> {
public:
    void Initialize(GameSession& gameSession, std::shared_ptr<TOModelBase> toModel,
                    std::shared_ptr<LeaderBoardItemData> data, int place, int score, const Sprite& targetItemSprite,
                    std::function<void(TOLeaderBoardRenderer&)> onChestClicked) override;
    void InitAvatar(const LeaderBoardItemData& data) override;

    void OnEvent(const FBAuthCompleteEvent& e) override;
    void OnEvent(const TOLeaderWinAnimationEvent& e) override;

    /// The row of the list that it stands for; the window keeps it over that row while it is in sight.
    void Attach(Node& source);
    std::shared_ptr<Node> Source() const { return _source.lock(); }
    void SetDecoration(int league);
    void SetUserName(const std::string& name);
    void SetAvatar(const std::string& url);
    void UpdateFacebookButton();

    Signal<> OnFBClickEvent;
    /// Whether the row follows its source; the window lets go of it at the edges of the list.
    bool Constraint = true;

protected:
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }

private:
    Ref<Node> _defaultDecoration{this, "defaultDecoration"};
    Ref<Node> _decorations{this, "decorations"};
    Ref<UniversalButton> _fbConnectButton{this, "fbConnectButton", RefNeed::Optional};
    Ref<Animator> _animator{this, "", RefNeed::Optional};

    std::weak_ptr<Node> _source;
};

/// The mascot: on the board and the information page it plays its three moves at random, one after another; on a
/// won level it shakes once and then idles.
class TOSpineActor : public Component {
public:
    enum class Place { Leaderboard, Info, Win };

    void Init(Place place);

    std::string _anim_active = "active";
    std::string _anim_idle = "idle";
    std::string _anim_shake = "shake";
    std::vector<std::string> AllAnims;

protected:
    void OnDisable() override { _playing.Renew(); }

private:
    void PlayRandom();

    Ref<Animator> _actor{this, ""};
    Owner _playing;
    unsigned _draws = 0;
};

}  // namespace Kavro
