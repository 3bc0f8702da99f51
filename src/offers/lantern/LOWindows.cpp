/*
 * Fills the lantern widgets from the saved lantern level, the configured rewards and the icons
 * that LOModel supplies. A reward slot must be given its session and model before it can show a
 * booster. The offer window draws its three lanterns when it opens and again when the info window
 * it opened has closed. Level numbers matter throughout: 0 is none, 1 to 3 are Bronze to Gold, and
 * a saved -1 has to be treated as none.
 */
#include "offers/lantern/LOWindows.h"

#include <algorithm>

#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "offers/lantern/LOManager.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/BoosterHelper.h"
#include "progress/items/RewardHelper.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {

KAVRO_COMPONENT(LORewardSlot);
KAVRO_COMPONENT(LORewardSlotWithLanternAnim);
KAVRO_COMPONENT(LOOfferUI);
KAVRO_COMPONENT(LOInfoUI);
KAVRO_COMPONENT(LOTooltip);
KAVRO_COMPONENT(LOBriefingLantern);
KAVRO_COMPONENT(LOPreDefeatSlot);
KAVRO_COMPONENT(IconSlotLO);
KAVRO_COMPONENT(LOMatch3Animation);
KAVRO_COMPONENT(LOFlyingBooster);

namespace {

// The tooltip's title and description of a lantern, counted from 0 for none.
std::pair<std::string, std::string> TitleAndDescriptionOf(LOLevel level) {
    switch (level) {
        case LOLevel::Bronze: return {TextId::GetLOTooltipTitle1(), TextId::GetLOTooltipDescription1()};
        case LOLevel::Silver: return {TextId::GetLOTooltipTitle2(), TextId::GetLOTooltipDescription2()};
        case LOLevel::Gold: return {TextId::GetLOTooltipTitle3(), TextId::GetLOTooltipDescription3()};
        default: return {TextId::GetLOTooltipTitle0(), TextId::GetLOTooltipDescription0()};
    }
}

// Compares as integers, so both None (0) and the saved -1 of a level started without a lantern
// give false.
bool IsLantern(LOLevel level) {
    return static_cast<int>(level) >= static_cast<int>(LOLevel::Bronze);
}

// Null when the session has no LOManager, so callers test the result before using it.
std::shared_ptr<LOModel> ModelOf(GameSession& session, const std::string& offerId) {
    const auto* manager = session.Managers.TryGet<LOManager>();
    return manager ? manager->GetModel(offerId) : nullptr;
}

}  // namespace

// Has to run before SetRewardBooster, which dereferences both the session and the model;
// SetRewardMoves needs neither.
void LORewardSlot::InitBase(GameSession& session, std::shared_ptr<LOModel> model) {
    _gameSession = &session;
    _loModel = std::move(model);
}

void LORewardSlot::Initialize(GameSession& session, std::shared_ptr<LOModel> model, const Reward& reward) {
    InitBase(session, std::move(model));
    SetRewardBooster(reward);
}

void LORewardSlot::Initialize(GameSession& session, std::shared_ptr<LOModel> model, int moves) {
    InitBase(session, std::move(model));
    SetRewardMoves(moves);
}

void LORewardSlot::SetRewardBooster(const Reward& reward) {
    _movesReward->SetActive(false);
    _boosterReward->SetActive(true);
    const GameData& gameData = _gameSession->GameData;
    _boosterIcon->SetSprite(_loModel->GetIconSprite(RewardHelper::GetRewardDescription(gameData, reward).Icon));
    _boosterCountText->Initialize(
        RewardHelper::GetRewardLocalizedTextData(gameData, reward, "x", RewardHelper::RewardDescriptionType::SHORT));
}

// The label's word form follows the count, while the number itself is a constant text: 5 moves
// read "+5".
void LORewardSlot::SetRewardMoves(int count) {
    _movesReward->SetActive(true);
    _boosterReward->SetActive(false);
    _movesLabelText->SetTextId(UIUtils::GetForm(count, TextId::MOVES_FORM1, TextId::MOVES_FORM2, TextId::MOVES_FORM3));
    _movesCountText->InitializeConstant("+" + std::to_string(count));
}

// Drives the lantern's animator and leaves the slot's node as it is, so an unlit lantern still
// shows its reward.
void LORewardSlotWithLanternAnim::SetActive(bool lit) {
    _lanternAnimator->SetBool("IsActive", lit);
}

// The state is stored first because the timer, the lanterns and the character's mood below all
// read it.
void LOOfferUI::Initialize(std::shared_ptr<LOStateData> state) {
    _offerState = std::move(state);
    _infoBtn->SetCallback(this, [this] { OnInfoClicked(); });
    SetCloseAction([this] { TweenOutAndClose(); });
    CloseOnDismiss();
    _playBtn->SetLocalizedText(TextId::PopupBriefButton);
    _playBtn->SetCallback(this, [this] {
        GlobalEventManager::Publish(OpenBriefingPopupEvent{.Immediate = true});
        TweenOutAndClose();
    });

    // Drops the timer of an earlier Initialize so that two never run at once, then fills the text
    // right away instead of waiting for the first tick.
    _timer.Dispose();
    UpdateTimer();
    _timer = MonoGameHelper::AddTimer(this, 1, [this] { UpdateTimer(); });
    if (_title) _title->SetTextId(TextId::GetLOMainTitle());
    _description->SetTextId(TextId::GetLOMainDescription());
    InitLanterns();

    const int level = static_cast<int>(_offerState->CurrentLOLevel);
    // The mood has three values for five possible levels: -1 and 0 give 0, Bronze gives 1, Silver
    // and Gold both give 2.
    _uncleAnimation->SetInteger("Mood", level == 1 ? 1 : level >= 2 ? 2 : 0);
    TweenIn();
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(_offerState->Id));
}

std::shared_ptr<LOModel> LOOfferUI::Model() const {
    return ModelOf(Session(), _offerState->Id);
}

void LOOfferUI::UpdateTimer() {
    // A tick may come after the end: expiring at 100 with the clock at 103 leaves -3, which is
    // shown as 0.
    const std::int64_t remaining =
        std::max<std::int64_t>(0, _offerState->GetExpireTime() - TimeHelper::NowTotalSeconds());
    _timeText->Initialize(TimeHelper::SecondsToDurationTimer72Hour(remaining, false));
}

void LOOfferUI::OnHide() {
    _timer.Dispose();
    UIPopupBase::OnHide();
}

// Without a model the slots keep what they showed before. Each slot shows what its lantern adds to
// the one below, not its full reward.
void LOOfferUI::InitLanterns() {
    const auto model = Model();
    if (!model) return;
    const LOConfig& config = *model->TypedConfig();
    const std::pair<LORewardSlotWithLanternAnim*, LOLevel> slots[] = {{_lanternBronze.Get(), LOLevel::Bronze},
                                                                      {_lanternSilver.Get(), LOLevel::Silver},
                                                                      {_lanternGold.Get(), LOLevel::Gold}};
    for (const auto& [slot, level] : slots) {
        const LOConfig::NewItem item = config.GetNewItem(level);
        slot->InitBase(Session(), model);
        if (item.Booster) {
            slot->SetRewardBooster(*item.Booster);
        } else {
            slot->SetRewardMoves(item.Moves);
        }
        // Lanterns light cumulatively: at Silver (2), Bronze (1) and Silver are lit and Gold (3)
        // is not. At 0 or -1 none is lit.
        slot->SetActive(static_cast<int>(level) <= static_cast<int>(_offerState->CurrentLOLevel));
    }
}

// Hides the window instead of closing it, so that it can return when the info window closes. The
// model is checked first, as otherwise the window would vanish with nothing opened to bring it
// back.
void LOOfferUI::OnInfoClicked() {
    const auto model = Model();
    if (!model) return;
    _waitsForInfo = true;
    TweenOut([this] { GetNode().SetActive(false); });
    model->ShowLOInfoPopup();
}

void LOOfferUI::OnEvent(const OfferFinishedEvent& e) {
    // Closes on expiry of this very offer; one finished for another reason leaves the window open.
    if (e.Offer && _offerState && e.Offer->Id == _offerState->Id && e.Reason == OfferFinishReason::Expired)
        TweenOutAndClose();
}

void LOOfferUI::OnEvent(const UIClosedEvent& e) {
    // The order of the tests matters: the flag is cleared only once the closed window is known to
    // be the info window, so other windows closing meanwhile don't use it up. An info window
    // opened from elsewhere finds the flag unset and is ignored.
    if (!e.As<LOInfoUI>() || !std::exchange(_waitsForInfo, false)) return;
    GetNode().SetActive(true);
    InitLanterns();
    TweenIn();
}

void LOInfoUI::Initialize(const std::string& id) {
    _id = id;
    TweenIn();
    _okText->SetTextId(TextId::GetLOInfoOk());
    _step1Text->SetTextId(TextId::GetLOInfoStep1());
    _step2Text->SetTextId(TextId::GetLOInfoStep2());
    _step3Text->SetTextId(TextId::GetLOInfoStep3());
    _continueText->SetTextId(TextId::GetLOInfoDescription());
    CloseOnDismiss();
    _okButton->SetCallback(this, [this] { TweenOutAndClose(); });
}

void LOTooltip::Initialize(const std::shared_ptr<LOModel>& model, GameSession& session, LOLevel level,
                           const std::optional<LOLevelReward>& levelReward) {
    InitTexts(level);
    InitRewards(session, model, levelReward);
}

void LOTooltip::InitTexts(LOLevel level) {
    const int index = static_cast<int>(level);
    // A level outside 0 to 3 is logged and the text ids of the previous call stay in use.
    // LOBriefingLantern turns -1 into None before calling, so it doesn't end here.
    if (index < 0 || index > static_cast<int>(LOLevel::Gold)) {
        GameLogger::LogError(fmt::format("Unknown lantern level: {}", index), LogTag::Trash);
    } else {
        std::tie(_titleTextId, _descriptionTextId) = TitleAndDescriptionOf(level);
        _rewardsList->SetActive(level != LOLevel::None);
    }
    TooltipUI::Initialize(_descriptionTextId, TooltipText(_titleTextId));
}

void LOTooltip::InitRewards(GameSession& session, const std::shared_ptr<LOModel>& model,
                            const std::optional<LOLevelReward>& levelReward) {
    // With no reward, earlier items stay in place; for None, InitTexts has already hidden the list
    // that holds them.
    if (!levelReward) return;
    _rewardSlotTemplate->GetNode().SetActive(false);
    _plusSignTemplate->SetActive(false);
    // The list is emptied before anything is added, because the helper below takes an empty list
    // to mean that no plus sign is needed. A handle may already have lost its node, hence the
    // test.
    for (const Handle<Node>& item : std::exchange(_items, {})) {
        if (item) item->Destroy();
    }
    Node* parent = _rewardSlotTemplate->GetNode().Parent();
    // Puts a plus sign before each item but the first. Two boosters and extra moves make five
    // nodes: three rewards and two signs. Both kinds go into _items so that the next call removes
    // them together. Clones are switched on here because their templates are kept off.
    const auto add = [&](const Node& itemTemplate) -> Node& {
        if (!_items.empty()) {
            Node& plus = _plusSignTemplate->Clone(parent);
            plus.SetScale(1);
            plus.SetActive(true);
            _items.emplace_back(plus);
        }
        Node& item = itemTemplate.Clone(parent);
        item.SetScale(1);
        item.SetActive(true);
        _items.emplace_back(item);
        return item;
    };
    for (const Reward& booster : levelReward->GetBoosters())
        add(_rewardSlotTemplate->GetNode()).Require<LORewardSlot>().Initialize(session, model, booster);
    if (levelReward->MovesAdded() >= 1)
        add(_rewardSlotTemplate->GetNode())
            .Require<LORewardSlot>()
            .Initialize(session, model, levelReward->MovesAdded());
    Fit();
}

// Takes the larger of the two widths, so a long row of rewards can widen the bubble beyond what
// its texts need.
float LOTooltip::RequiredWidth() const {
    return std::max(TooltipClampToScreenUI::RequiredWidth(), _rewardsList->Measure(1e6f).x);
}

void LOBriefingLantern::Initialize(GameSession& session, std::shared_ptr<LOModel> model) {
    _gameSession = &session;
    _model = std::move(model);
    const LOStateData& state = *_model->TypedState();
    // Maps -1 to None for the animator and the tooltip. The old level is passed on as saved: Gold
    // seen last and Silver held now give OldLevel 3 and NewLevel 2. The saved last seen level is
    // not updated here.
    _loLevel = IsLantern(state.CurrentLOLevel) ? state.CurrentLOLevel : LOLevel::None;
    _lanternAnimator->SetInteger("OldLevel", static_cast<int>(state.LastSeenInBriefingLOLevel));
    _lanternAnimator->SetInteger("NewLevel", static_cast<int>(_loLevel));
    // The tooltip is optional, and without it the button gets no callback, since that callback
    // dereferences the tooltip.
    if (!_tooltip) return;
    _tooltip->InitTexts(_loLevel);
    _tooltip->InitRewards(session, _model, _model->TypedConfig()->GetLevelReward(_loLevel));
    if (_tooltipButton) _tooltipButton->SetCallback(this, [this] { _tooltip->ToggleTooltip(); });
}

// None and -1 match no icon, so all three are switched off.
void LOPreDefeatSlot::Initialize(LOLevel level) {
    _iconBronze->SetActive(level == LOLevel::Bronze);
    _iconSilver->SetActive(level == LOLevel::Silver);
    _iconGold->SetActive(level == LOLevel::Gold);
}

}  // namespace Kavro

namespace Kavro {

void LOMatch3Animation::Awake() {
    GetNode().Require<Animator>().EventFired.Add(this, [this](const std::string& event) {
        if (event == "BoostersSpawnAnimEvent") BoostersSpawnAnimEvent();
        if (event == "CompleteAnimEvent") CompleteAnimEvent();
    });
}

// Listeners run while the node still exists, and destroying it comes last. Clearing them in
// between means that a repeated end event calls nobody twice.
void LOMatch3Animation::CompleteAnimEvent() {
    OnComplete();
    OnComplete.RemoveAllListeners();
    GetNode().Destroy();
}

// Both overloads set both nodes, so whichever ran last decides what is shown, whatever the widget
// showed before.
void LOFlyingBooster::Initialize(GameSession& session, const std::shared_ptr<LOModel>& model, BoosterId boosterId) {
    _boosterIcon->SetSprite(
        model->GetIconSprite(BoosterHelper::GetItemTemplateByBoosterId(session.GameData, boosterId).Icon));
    _boosterIcon->GetNode().SetActive(true);
    _movesAddedObject->SetActive(false);
}

void LOFlyingBooster::Initialize(int moves) {
    _boosterIcon->GetNode().SetActive(false);
    _movesAddedObject->SetActive(true);
    _movesAddedCountText->InitializeConstant("+" + std::to_string(moves));
}

}  // namespace Kavro
