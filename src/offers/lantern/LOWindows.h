// The lantern offer's windows and widgets: the offer window with its three lanterns, the info window, the lantern on
// the level briefing with its tooltip, the lantern among what a loss costs, and the town icon.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "gamedata/GameEnums.h"
#include "match3/screens/defeat/LoosesPanel.h"
#include "offers/lantern/LOOffer.h"
#include "platform/motion/Animator.h"
#include "town/icons/IconSlots.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class LOModel;

struct ShowLOClickedEvent : ShowOfferUIClickedEvent {};

/// One reward of a lantern: a booster, or extra moves.
class LORewardSlot : public Component {
public:
    void InitBase(GameSession& session, std::shared_ptr<LOModel> model);
    void Initialize(GameSession& session, std::shared_ptr<LOModel> model, const Reward& reward);
    void Initialize(GameSession& session, std::shared_ptr<LOModel> model, int moves);
    void SetRewardBooster(const Reward& reward);
    void SetRewardMoves(int count);

private:
    Ref<Node> _boosterReward{this, "boosterReward"};
    Ref<Image> _boosterIcon{this, "boosterIcon"};
    Ref<LocalizedText> _boosterCountText{this, "boosterCount"};
    Ref<Node> _movesReward{this, "movesReward"};
    Ref<LocalizedText> _movesCountText{this, "movesCount"};
    Ref<LocalizedText> _movesLabelText{this, "movesLabel"};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<LOModel> _loModel;
};

/// The same under a lantern that is lit or not ("IsActive").
class LORewardSlotWithLanternAnim : public LORewardSlot {
public:
    void SetActive(bool lit);

private:
    Ref<Animator> _lanternAnimator{this, "lantern"};
};

class LOOfferUI : public UIPopupBase, public ISubscriber<OfferFinishedEvent>, public ISubscriber<UIClosedEvent> {
public:
    void Initialize(std::shared_ptr<LOStateData> state);

    void OnEvent(const OfferFinishedEvent& e) override;
    void OnEvent(const UIClosedEvent& e) override;

private:
    void HandleDeviceExitButton() override { TweenOutAndClose(); }
    void OnHide() override;
    void UpdateTimer();
    void InitLanterns();
    void OnInfoClicked();
    std::shared_ptr<LOModel> Model() const;

    Ref<UniversalButton> _infoBtn{this, "infoButton"};
    Ref<UniversalButton> _playBtn{this, "playButton"};
    Ref<LocalizedText> _timeText{this, "timer"};
    Ref<LocalizedText> _description{this, "description"};
    Ref<LORewardSlotWithLanternAnim> _lanternBronze{this, "lanternBronze"};
    Ref<LORewardSlotWithLanternAnim> _lanternSilver{this, "lanternSilver"};
    Ref<LORewardSlotWithLanternAnim> _lanternGold{this, "lanternGold"};
    Ref<Animator> _uncleAnimation{this, "character"};

    std::shared_ptr<LOStateData> _offerState;
    TimerHandle _timer;
    bool _waitsForInfo = false;
};

class LOInfoUI : public UIPopupBase {
public:
    void Initialize(const std::string& id);

private:
    Ref<LocalizedText> _okText{this, "ok"};
    Ref<LocalizedText> _step1Text{this, "step1"};
    Ref<LocalizedText> _step2Text{this, "step2"};
    Ref<LocalizedText> _step3Text{this, "step3"};
    Ref<LocalizedText> _continueText{this, "continue"};
    Ref<UniversalButton> _okButton{this, "okButton"};

    std::string _id;
};

/// What a lantern grants, in a bubble: its rewards joined by "+".
class LOTooltip : public TooltipClampToScreenUI {
public:
    void Initialize(const std::shared_ptr<LOModel>& model, GameSession& session, LOLevel level,
                    const std::optional<LOLevelReward>& levelReward);
    void InitTexts(LOLevel level);
    void InitRewards(GameSession& session, const std::shared_ptr<LOModel>& model,
                     const std::optional<LOLevelReward>& levelReward);

protected:
    float RequiredWidth() const override;

private:
    Ref<LORewardSlot> _rewardSlotTemplate{this, "rewardTemplate"};
    Ref<Node> _plusSignTemplate{this, "plusTemplate"};
    Ref<Node> _rewardsList{this, "rewards"};

    std::string _titleTextId, _descriptionTextId;
    std::vector<Handle<Node>> _items;
};

/// The lantern on the briefing, changing from the one shown last to the one the player holds.
class LOBriefingLantern : public Component {
public:
    void Initialize(GameSession& session, std::shared_ptr<LOModel> model);

private:
    Ref<LOTooltip> _tooltip{this, "tooltip", RefNeed::Optional};
    Ref<UniversalButton> _tooltipButton{this, "tooltipButton", RefNeed::Optional};
    Ref<Animator> _lanternAnimator{this, "lantern"};

    std::shared_ptr<LOModel> _model;
    GameSession* _gameSession = nullptr;
    LOLevel _loLevel = LOLevel::None;
};

class LOPreDefeatSlot : public Component, public IMatch3TaskPreDefeatSlot {
public:
    void Initialize(LOLevel level);
    Node& GetSceneObject() override { return GetNode(); }

private:
    Ref<Node> _iconBronze{this, "bronze"};
    Ref<Node> _iconSilver{this, "silver"};
    Ref<Node> _iconGold{this, "gold"};
};

/// The lantern's level-start show over the board: its animator's events "BoostersSpawnAnimEvent", when the boosters
/// fly out, and "CompleteAnimEvent", at its end, after which it removes itself.
class LOMatch3Animation : public Component {
public:
    Signal<> OnNeedSpawnBoosters;
    Signal<> OnComplete;

    void BoostersSpawnAnimEvent() { OnNeedSpawnBoosters(); }
    void CompleteAnimEvent();
    Node& BoostersLocator() const { return *_boostersLocator; }
    Node& BoostersContainer() const { return *_boostersContainer; }

private:
    void Awake() override;

    Ref<Node> _boostersLocator{this, "boostersLocator"};
    Ref<Node> _boostersContainer{this, "boostersContainer"};
};

/// A booster's icon, or the extra moves, flying from the lantern to the board.
class LOFlyingBooster : public Component {
public:
    void Initialize(GameSession& session, const std::shared_ptr<LOModel>& model, BoosterId boosterId);
    void Initialize(int moves);

private:
    Ref<Image> _boosterIcon{this, "boosterIcon"};
    Ref<Node> _movesAddedObject{this, "moves"};
    Ref<LocalizedText> _movesAddedCountText{this, "movesCount"};
};

class IconSlotLO : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 30; }

protected:
    void OnBtnClicked() override { GlobalEventManager::Publish(ShowLOClickedEvent{OfferState->Id}); }
};

}  // namespace Kavro
