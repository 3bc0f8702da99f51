/*
 * Carries an event's level from its briefing through play to its win window and back to the
 * event's map. SELevelFlow opens the briefing, whose StartGame builds an SEM3Context and hands it
 * to the session's state machine; on a win the context informs the manager and queues the win
 * window. The win windows and the context keep the event's id and look up its model again when
 * they need it, because the event can end in the meantime. Without a model they fall back to the
 * plain windows or the town.
 */
#include "events/SELevel.h"

#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "events/Marathon.h"
#include "events/SECommands.h"
#include "events/SEManager.h"
#include "events/SEModel.h"
#include "events/SETownIcon.h"
#include "events/map/SECore.h"
#include "events/map/SELoader.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/level/LevelResult.h"
#include "match3/mechanics/pets/MateData.h"
#include "match3/screens/briefing/BriefBoosters.h"
#include "match3/screens/briefing/BriefPanels.h"
#include "match3/screens/briefing/MateWindows.h"
#include "match3/screens/level/LevelActions.h"
#include "match3/screens/level/Match3State.h"
#include "match3/screens/level/PlayerLevelServices.h"
#include "offers/OfferIcons.h"
#include "offers/OfferResources.h"
#include "platform/draw/Image.h"
#include "platform/motion/Tween.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/BoosterHelper.h"
#include "progress/offers/OfferCommands.h"
#include "progress/offers/OfferStateBase.h"
#include "session/GameSession.h"
#include "town/screen/TownLoaderStates.h"
#include "ui/texts/LocalizedText.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(SEWelcomePopup);
KAVRO_COMPONENT(SEBriefingUI);
KAVRO_COMPONENT(SEWinLevelUI);
KAVRO_COMPONENT(SEWinStageUI);
KAVRO_COMPONENT(MarathonWinLevelUI);
KAVRO_COMPONENT(IconSlotSE);
KAVRO_COMPONENT(IconSlotSEBlockers);

namespace {

/// The bar of a win window waits a moment, then fills up to the level just won.
constexpr float ProgressDelaySeconds = 0.8f;
constexpr float ProgressFillSeconds = 0.5f;

// Gives null when there is no manager or no such event, so callers must test the result every
// time, even if an earlier call found the model.
std::shared_ptr<SEBaseModel> FindModel(GameSession& session, const std::string& eventId) {
    auto* manager = session.Managers.TryGet<SEManager>();
    return manager ? manager->GetModel(eventId) : nullptr;
}

}  // namespace

void IconSlotSEBlockers::OnInitialized() {
    IconSlotSE::OnInitialized();
    // The keys count only for an event of gates; any other leaves the counter as the icon's template has it.
    const auto model = _model.lock();
    // The icon holds its model weakly, and one that is gone leaves the counter alone too.
    if (model && model->StagedConfig()->StagedSEType == StagedSEType::Blockers) {
        const int cost = model->GetNextBlockerCost();
        _blockerKeysText->InitializeConstant(fmt::format("{}/{}", model->GetCurrentBlockerKeysCount(), cost));
        // A cost of 0 means there is no price to count towards, and the counter is hidden. With 2
        // keys and a cost of 5 it reads "2/5".
        _blockerKeysCounter->SetActive(cost != 0);
    }
    // The "+N" sign starts hidden and appears only when collected keys are announced.
    _blockerKeysAnimation->SetActive(false);
    Subscribe();
}

void IconSlotSEBlockers::OnEvent(const ShowSEBlockerKeysCollectedEvent& e) {
    // The text is set before the sign appears, so it never shows an old number. The counter beside
    // it is not recounted here.
    _blockerKeysAnimationText->InitializeConstant(fmt::format("+{}", e.KeysCollected));
    _blockerKeysAnimation->SetActive(true);
}

void SEWelcomePopup::Initialize(const std::string& eventId) {
    _eventId = eventId;
    // An event of another kind fails the cast and closes the popup just as a missing one does.
    const auto model = std::dynamic_pointer_cast<SEModel>(FindModel(Session(), eventId));
    if (!model) return CloseUI();

    const std::string bundleId = model->BundleId();
    if (_title) _title->SetTextId(TextId::GetSENameTextId(bundleId));
    _description->SetTextId(TextId::GetSEWelcomeTextId(bundleId));
    _playButton->SetLocalizedText(TextId::PopupBriefButton);
    _playButton->SetCallback(this, [this] { OnPlayClicked(); });
    CloseOnDismiss();
    TweenIn();
    // Showing the popup is what counts as opened, whether the player then plays or dismisses it.
    // The early return above records nothing.
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(eventId));
}

void SEWelcomePopup::OnPlayClicked() {
    // The map is entered once the window has faded out. CloseUI comes last because EnterMap still
    // needs the window's session and event id.
    TweenOut([this] {
        SELevelFlow::EnterMap(Session(), _eventId);
        CloseUI();
    });
}

// An event level's rewards are the stage's, which only its chest hands out: the win window's own panel stays empty.
void SEWinLevelUI::Initialize(const Kavro::LevelInfo& levelInfo, const Match3::Match3GameStatistics& gameStatistics,
                              const Kavro::BuildingState* building, std::span<const Reward>) {
    SagaWinUI::Initialize(levelInfo, gameStatistics, building, {});
    _offerId = levelInfo.LevelGroup;
    const auto model = FindModel(Session(), _offerId);
    // Without the event the window stays as the base class has set it up.
    if (!model) return;
    _bundleId = model->BundleId();
    // Both calls below read _progress and _bundleId, so these must be filled first.
    _progress = model->GetProgressForRewardByLevelIndex(levelInfo.LevelId);
    ShowRewardIcon(3);
    ShowProgress(TextId::GetSELevelWinTextId(_bundleId));
}

// The argument says how many of the three names are in use and must lie between 1 and 3: at 0 the
// bounds of the clamp would cross, and at 4 the index could pass the end of the array. Stage index
// 5 picks RewardIcon2 with 3 icons and RewardIcon1 with 2.
void SEWinLevelUI::ShowRewardIcon(int icons) {
    static constexpr const char* Icons[] = {"RewardIcon0", "RewardIcon1", "RewardIcon2"};
    // A window has either a plain picture or an animated one; lacking the first, it tries the
    // second, and with neither it shows no icon.
    if (!_progressRewardIcon) return ShowAnimatedRewardIcon();
    const auto model = FindModel(Session(), _offerId);
    // A stage past the icons shows the last one.
    const auto stage = static_cast<std::size_t>(std::clamp(_progress.RewardLevel, 0, icons - 1));
    if (model)
        _progressRewardIcon->SetSprite(
            OfferResources::GetIconSprite(Session(), _bundleId, model->ResourcesConfig.GetResourceName(Icons[stage])));
}

void SEWinLevelUI::ShowAnimatedRewardIcon() {
    if (!_progressRewardIconAnimated) return;
    _progressRewardIconAnimated->GetNode().SetActive(false);
    // The level is passed on only after the node is active again. It is read when the delay ends
    // and, unlike the sprite's index, is not clamped.
    MonoGameHelper::ExecuteAfter(this, 0.1f, [this] {
        _progressRewardIconAnimated->GetNode().SetActive(true);
        _progressRewardIconAnimated->SetInteger("Level", _progress.RewardLevel);
    });
}

void SEWinLevelUI::ShowProgress(const std::string& subtitleTextId) {
    SubtitleText().SetTextId(subtitleTextId);
    // The lambda is copied into the animation's last step, which runs after this method has
    // returned, so it captures the window and no local variable.
    const auto show = [this](int level) {
        if (!_progressText) return;
        _progressText->Initialize(
            UILocalizedTextData(LocalizedTextData(TextId::GetSEWinProgressTextId(_bundleId)),
                                {ReplaceTextDataConst("{level}", std::to_string(level)),
                                 ReplaceTextDataConst("{total}", std::to_string(_progress.LevelsRequired))}));
    };
    // At least 1, so that a progress with no levels required doesn't divide by zero.
    const float required = static_cast<float>(std::max(_progress.LevelsRequired, 1));
    // LevelsCompleted already includes the level just won. With 4 of 10 completed the bar runs
    // from 0.3 to 0.4.
    const float before = static_cast<float>(_progress.LevelsCompleted - 1) / required;
    const float after = static_cast<float>(_progress.LevelsCompleted) / required;
    // With no bar to wait for, the final number shows at once.
    if (!_progressBar) return show(_progress.LevelsCompleted);

    // The level just won is added a moment after the window opens.
    show(_progress.LevelsCompleted - 1);
    _progressBar->SetFill(before);
    // The bar waits 0.8 seconds and fills for 0.5, so the text changes from 3 to 4 about 1.3
    // seconds after the start, together with the full step of the bar.
    Tweens::Value(this, before, after, ProgressFillSeconds, [this](float fill) { _progressBar->SetFill(fill); })
        .SetDelay(ProgressDelaySeconds)
        .OnComplete([show, this] { show(_progress.LevelsCompleted); });
}

void SEWinStageUI::Initialize(const Kavro::LevelInfo& levelInfo, const Match3::Match3GameStatistics& gameStatistics,
                              const Kavro::BuildingState* building, std::span<const Reward> rewards) {
    // The span only views the caller's rewards, while the chest opens long after this call, so the
    // window keeps a copy. The base gets an empty list, which leaves the rewards to the chest.
    _rewards.assign(rewards.begin(), rewards.end());
    SagaWinUI::Initialize(levelInfo, gameStatistics, building, {});
    _offerId = levelInfo.LevelGroup;
    const auto model = FindModel(Session(), _offerId);
    if (!model) return;
    _bundleId = model->BundleId();
    _progress = GetProgressStage(_offerId, levelInfo);
    ShowProgress(TextId::GetSEStageWinTextId(_bundleId));
    ShowAnimatedRewardIcon();
}

SeLevelsProgress SEWinStageUI::GetProgressStage(const std::string& offerId, const Kavro::LevelInfo& levelInfo) const {
    const auto model = FindModel(Session(), offerId);
    // An event that has ended gives a default progress instead of a failure.
    return model ? model->GetProgressForRewardByLevelIndex(levelInfo.LevelId) : SeLevelsProgress{};
}

// Leaving takes two steps when the stage has a chest: this window fades and hides, the chest
// opens, and its closing reaches OnEvent, which closes this window for good. Without a chest the
// window closes right after the fade.
void SEWinStageUI::TweenOutAndClose(bool playNext) {
    // Announced before the fade, since the real Close may have to wait for the chest.
    GlobalEventManager::Publish(UIClosingEvent{{this}});
    // Kept in a field because Close may be called from OnEvent, where the argument is no longer at
    // hand.
    _playNext = playNext;
    TweenOut([this] {
        // Looked up after the fade, as the event can end while it runs.
        const auto model = FindModel(Session(), _offerId);
        SEStageRewardUI* chest = model ? model->TryGetStageRewardUI() : nullptr;
        // Without its chest the stage's prize, paid already, goes without a show.
        if (!chest) return Close(_playNext);
        // Hidden, the window still listens, as it did while shown, for the chest's closing.
        GetNode().SetActive(false);
        chest->Initialize(Session().GameData, _rewards, _progress.RewardLevel);
    });
}

void SEWinStageUI::OnEvent(const UIClosedEvent& e) {
    // Windows of other types give null here and are passed over.
    if (e.As<SEStageRewardUI>()) Close(_playNext);
}

void MarathonWinLevelUI::Initialize(const Kavro::LevelInfo& levelInfo,
                                    const Match3::Match3GameStatistics& gameStatistics,
                                    const Kavro::BuildingState* building, std::span<const Reward>) {
    SagaWinUI::Initialize(levelInfo, gameStatistics, building, {});
    _offerId = levelInfo.LevelGroup;
    const auto model = FindModel(Session(), _offerId);
    if (!model) return;
    _bundleId = model->BundleId();
    _progress = model->GetProgressForRewardByLevelIndex(levelInfo.LevelId);
    // The text and the bar work as in an ordinary event level's window; the rewards passed in are
    // left unnamed and unused.
    ShowProgress(TextId::GetSELevelWinTextId(_bundleId));
    // The marathon's window pictures the prizes of a stage's first two parts.
    ShowRewardIcon(2);
}

void SEBriefingUI::Initialize(SEBaseModel& model, int levelIndex) {
    GameSession& session = Session();
    _eventId = model.OfferId();
    // The window can be one that was opened before, so the boosters chosen then are cleared.
    _selectedBoosters = {};
    // The event's id becomes the level's group. That is how the context, the win windows and the
    // decorators find the event again later.
    _levelInfo = std::make_shared<Kavro::LevelInfo>(levelIndex, _eventId, 0);
    // Shares ownership of the level set, so it outlives the event's repository if that goes before
    // the level starts.
    _levels = model.Repository().LevelsData;
    _levelStructure = model.GetLevelStructureByLevelIndex(levelIndex);
    // OpenBriefing makes the same test and returns false, so only a direct caller with a wrong
    // index meets this exception.
    if (!_levelStructure) throw std::logic_error("No level " + std::to_string(levelIndex) + " in " + _eventId);

    if (_title) _title->SetTextId(TextId::GetSENameTextId(model.BundleId()));
    // The event's own slot is the briefing's only reward: without one the panel stays hidden.
    _rewardPanel->Initialize(session, {});
    if (IBriefRewardItemSlot* slot = model.GetBriefReward()) _rewardPanel->AddCustomSlot(*slot);
    _boostersPanel->Initialize(session, _selectedBoosters);
    // A goal's picture is the event's own where its bundle names one.
    _taskPanel->InitializeSE(
        *_levelStructure, _eventId,
        [&session, bundleId = model.BundleId(), resources = model.ResourcesConfig](const std::string& iconName) {
            // The bundle id and the resource names are captured as copies, so the panel can ask
            // for a picture after the model is gone. The session is captured by reference and must
            // outlive the panel.
            return OfferResources::GetIconSprite(session, bundleId, resources.GetResourceName(iconName));
        });
    ShowLevelNumber(levelIndex);
    InitializeForMarathon();
    InitializeBase();
}

void SEBriefingUI::InitializeForMarathon() {
    auto* manager = Session().Managers.TryGet<SEManager>();
    // Assigned in any case, so a window used for a marathon before doesn't keep that model for an
    // event of another kind.
    _marathonModel = manager ? manager->GetMarathonModel(_eventId) : nullptr;
    // StartGame compares the stage with this one to notice that the marathon has moved on.
    if (_marathonModel) _currentMarathonStage = _marathonModel->MarathonState()->CurrentStage;
}

void SEBriefingUI::StartGame() {
    GameSession& session = Session();
    // The marathon went on to its next stage while the briefing was open: this level is not the one to play now.
    if (_marathonModel && _marathonModel->MarathonState()->CurrentStage != _currentMarathonStage)
        return TweenOutAndClose();
    const std::shared_ptr<Match3::MateData> mate = _matePanel->SelectedMate();
    std::optional<AnalyticsHelper::LevelMate> reportedMate;
    // Stays empty when no mate is chosen.
    if (mate) reportedMate = {mate->Id, mate->IsFree};
    // The level's reports name the event as the level's group, and no building.
    AnalyticsHelper::OnPlayClicked(session.PlayerProgress(), 0, *_levelInfo, _selectedBoosters.Boosters(),
                                   reportedMate);
    // An event level is dealt afresh at every start.
    auto context = std::make_shared<Match3::SEM3Context>(*_levelInfo, _selectedBoosters.Boosters(), mate, _levels, 0);
    // The state takes over the context, with its share of the level set. The structure can be
    // dereferenced because Initialize throws without one.
    session.FSM.SetState(std::make_shared<ToMatch3LoaderState>(session, std::move(context), *_levelStructure));
    TweenOutAndClose();
}

namespace Match3 {

bool SEM3Context::IsTrickUnlocked(const PlayerProgress& progress, const GameData&, TrickId trickId) const {
    return TrickHelper::IsSeTrickUnlocked(progress, trickId);
}

bool SEM3Context::IsOfferActiveInMatch3Context(OfferType offerType) const {
    // Only the listed offers run inside an event's level; a type added to the enum stays off here
    // until it is listed.
    switch (offerType) {
        case OfferType::TO:
        case OfferType::TOM:
        case OfferType::TRO:
        case OfferType::SBO:
        case OfferType::BP: return true;
        default: return false;
    }
}

Sprite SEM3Context::GetIcon(const std::string& iconName) const {
    // The event's picture comes first. With no session, no event or no such sprite in the bundle,
    // the usual icon is used, so an event needs to supply only what it changes.
    if (GameSession* session = LevelSession()) {
        if (const auto model = FindModel(*session, LevelInfo.LevelGroup)) {
            const std::string resourceName = model->ResourcesConfig.GetResourceName(iconName);
            if (Sprite sprite = OfferResources::GetIconSprite(*session, model->BundleId(), resourceName)) return sprite;
        }
    }
    return WindowedM3Context::GetIcon(iconName);
}

std::unique_ptr<BaseCommand> SEM3Context::CreateStartCommand(GameSession&) const {
    // The command gets its own copy of the level info and doesn't depend on the context for it.
    return std::make_unique<StartSEMatch3Command>(std::make_shared<Kavro::LevelInfo>(LevelInfo), SelectedBoosters);
}

WinUIBase& SEM3Context::GetWinUI(GameSession& session) const {
    // The model picks the window by level, as the last level of a stage can need another than the
    // rest. If the event has ended, the plain win window serves.
    const auto model = FindModel(session, LevelInfo.LevelGroup);
    if (!model) return UiManager::GetOrCreateUi<SagaWinUI>(session);
    return model->CreateWinUI(LevelInfo.LevelId);
}

Match3MainUI& SEM3Context::CreateMainUI(GameSession& session) const {
    const auto model = FindModel(session, LevelInfo.LevelGroup);
    return model ? model->GetMatch3MainUi() : WindowedM3Context::CreateMainUI(session);
}

void SEM3Context::OnLevelWon(GameSession& session, const LevelResult& result) {
    // The manager records the win first; the model is looked up after that, so what follows sees
    // the event as the win left it.
    if (auto* manager = session.Managers.TryGet<SEManager>()) manager->OnWinMatch3(result);
    const auto model = FindModel(session, LevelInfo.LevelGroup);
    // The last crossing of a roll-back event has no win window: its final reward waits on the map.
    const auto staged = std::dynamic_pointer_cast<SEModel>(model);
    if (staged && staged->IsLastLevelInRollBackSE(LevelInfo.LevelId)) return;
    // A level within a stage has no reward, and neither has an ended event; both give an empty
    // list, and the win window is queued all the same.
    const std::vector<Reward> rewards =
        model ? model->GetLevelRewards(LevelInfo.LevelId).value_or(std::vector<Reward>{}) : std::vector<Reward>{};
    EnqueueLevelAction<Match3WinPopupAction>(session, GetWinUI(session), nullptr, rewards);
}

void SEM3Context::OnLevelFinished(GameSession& session, const LevelResult& result, std::optional<std::string>, bool) {
    auto* manager = session.Managers.TryGet<SEManager>();
    // The manager decides where to go next only while the event is still there.
    if (manager && manager->GetModel(LevelInfo.LevelGroup)) return manager->OnFinishMatch3(result);
    // The event ended while the level ran: its result has nowhere to go.
    session.FSM.SetState(std::make_shared<ToTownLoaderState>(session));
}

}  // namespace Match3

namespace SELevelFlow {

bool OpenBriefing(GameSession& session, SEBaseModel& model, int levelIndex) {
    // A second tap while the briefing is open does nothing, so the choices made in it are kept.
    if (UiManager::GetUI<SEBriefingUI>()) return false;
    // Tested before the window is created: otherwise Initialize would throw and leave an empty
    // window behind.
    if (!model.GetLevelStructureByLevelIndex(levelIndex)) return false;
    GetOrCreateBriefing(session, model).Initialize(model, levelIndex);
    return true;
}

SEBriefingUI& GetOrCreateBriefing(GameSession& session, SEBaseModel& model) {
    // The window comes from the event's own bundle, under the name that its resources give to this
    // prefab.
    return OfferResources::GetOrCreateUi<SEBriefingUI>(session, model.BundleId(),
                                                       model.ResourcesConfig.GetResourceName("PREF_UI_BriefingUI"));
}

void ReturnFromLevel(GameSession& session, const std::string& eventId, int justCompletedLevel, int justFailedLevel) {
    auto* manager = session.Managers.TryGet<SEManager>();
    // The event can end while its level runs, and then there is no map to return to, only the
    // town.
    if (!manager || !manager->GetModel(eventId)) {
        session.FSM.SetState(std::make_shared<ToTownLoaderState>(session));
        return;
    }
    session.FSM.SetState(std::make_shared<ToSELoaderState>(session, eventId, justCompletedLevel, justFailedLevel,
                                                           SECoreInitialAction::None));
}

void EnterMap(GameSession& session, const std::string& eventId) {
    // Entering from outside is a return with no level just won or failed, and it falls back to the
    // town in the same way.
    ReturnFromLevel(session, eventId, SENoLevel, SENoLevel);
}

}  // namespace SELevelFlow

}  // namespace Kavro
