/*
 * Opens the briefing for a building's level, lets the player choose boosters and a mate, and
 * starts the level. The queue action assigns a level first; Initialize then finds that level's
 * structure and fills the panels from it. The play button checks the start command and either goes
 * on to the loader state or offers lives, with the briefing hidden meanwhile. The booster slots
 * write into the selection held here, which both the check and the start read. Window events fade
 * the briefing out and in around the booster purchase popup.
 */
#include "match3/screens/briefing/BriefingUI.h"

#include <algorithm>
#include <cmath>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/files/ResourcesHelper.h"
#include "core/utils/Parsing.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/pets/MateData.h"
#include "match3/screens/briefing/BriefBoosters.h"
#include "match3/screens/briefing/BriefPanels.h"
#include "match3/screens/briefing/BriefingPopupAction.h"
#include "match3/screens/briefing/MateWindows.h"
#include "match3/screens/level/Match3State.h"
#include "match3/screens/level/SagaM3Context.h"
#include "match3/screens/purchase/BuyTrickUI.h"
#include "platform/motion/Animator.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/levels/LevelCommands.h"
#include "progress/puzzles/PuzzleHelper.h"
#include "progress/town/BuildingCommands.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "social/lives/LivesUI.h"
#include "town/mates/MateHelper.h"
#include "town/returnvisit/ReturnVisitCommands.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(BriefingUI);

namespace {

// The order here is the order of the slots on screen: the building's own rewards, then the puzzle
// reward of a hard level, then a collection item if the building has one to give.
std::vector<Reward> PossibleRewards(GameSession& session, const std::string& buildingId, bool isHard) {
    const GameData& gameData = session.GameData;
    const PlayerProgress& progress = session.PlayerProgress();

    std::vector<Reward> rewards = BuildingsHelper::GetPossibleRewardInBuilding(gameData, buildingId);
    if (isHard) rewards.push_back(PuzzleHelper::GetRewardForHardLevel(gameData, progress));
    if (const auto element = CollectionHelper::GetBuildingCollectionItemReward(gameData, progress, buildingId))
        rewards.push_back(*element);
    return rewards;
}

}  // namespace

void BriefingPopupAction::DoExecute() {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    commands.TryExecute(ApplyReturnVisitLevelsEasingCommand(_buildingId));
    // Must come before opening, because the briefing throws for a building that has no level.
    commands.TryExecute(AssignMatch3LevelForBuildingCommand(_buildingId));

    Analytics().SetVar(AnalyticsVar::BriefingPopupSource, AnalyticsVar::SourceTown);
    BriefingUI::Open(_gameSession, _buildingId);
}

// Only the animator is optional, so it alone is tested before use.
BriefingUI::BriefingUI()
    : _boostersPanel(this, "boosters"),
      _rewardPanel(this, "rewards"),
      _taskPanel(this, "goals"),
      _matePanel(this, "mate"),
      _animator(this, "picture", RefNeed::Optional),
      _backgroundImage(this, "building") {}

void BriefingUI::Open(GameSession& session, const std::string& buildingId) {
    BriefingUI& briefing = UiManager::GetOrCreateUi<BriefingUI>(session);
    try {
        briefing.Initialize(buildingId);
    } catch (...) {
        // Half set up, it would cover the screen with no button that works.
        briefing.CloseUI();
        // Passed on after closing, so the caller still learns that the briefing did not open.
        throw;
    }
}

// The window may be one that already exists, so everything is set anew. The level comes first,
// since the rewards, the goals and the number all read its structure.
void BriefingUI::Initialize(const std::string& buildingId) {
    GameSession& session = Session();
    _buildingId = buildingId;
    // Cleared before the booster panel is filled: infinite boosters select themselves during that,
    // and clearing later would lose them.
    _selectedBoosters = {};
    FindLevel();

    const BuildingTemplate& building = *session.GameData.Templates().GetBuildingTemplate(buildingId);
    _title->SetTextId(building.Name);

    _rewardPanel->Initialize(session, PossibleRewards(session, buildingId, _levelStructure->IsHardLevel()));
    _boostersPanel->Initialize(session, _selectedBoosters);
    _taskPanel->Initialize(*_levelStructure);

    ShowLevelNumber(session.PlayerProgress().Buildings.FindBuildingState(buildingId)->LevelNumber);
    InitializeBackground(building.Icon);
    // Comes after the panels because the hint and the mates both rely on finished booster slots.
    InitializeBase();
}

// Leaves the level's info and structure set for the rest of the window, or throws when the
// building has no level. If the assigned level yields no structure, the building is given another
// one.
void BriefingUI::FindLevel() {
    GameSession& session = Session();
    const BuildingsState& buildings = session.PlayerProgress().Buildings;

    _levelInfo = buildings.GetMatch3Level(_buildingId);
    if (!_levelInfo || _levelInfo->LevelId == Constants::NoneMatch3LevelId)
        throw std::runtime_error("Opened Brief UI for building without match3 level: " + _buildingId);

    _levelStructure = Match3LevelsHelper::GetLevelStructureByLevelInfo(session.GameData, *_levelInfo, true);
    if (_levelStructure) return;

    session.CommandProcessor().TryExecute(ReassignMatch3LevelForBuildingCommand(_buildingId));
    // Read again because the earlier info still names the level that was replaced.
    _levelInfo = buildings.GetMatch3Level(_buildingId);
    _levelStructure = Match3LevelsHelper::GetLevelStructureByLevelInfo(session.GameData, *_levelInfo);
}

// Exactly one of the two panels is active afterwards, and LevelBadge relies on that to find the
// right one.
void BriefingUI::ShowLevelNumber(int levelNumber) {
    const bool isHard = _levelStructure->IsHardLevel();
    _mainPanelHard->SetActive(isHard);
    _mainPanelEasy->SetActive(!isHard);

    LocalizedText& label = isHard ? *_levelNumberLabelHard : *_levelNumberLabelEasy;
    label.Initialize(UILocalizedTextData::CreateConstReplace1SimpleIdText(
        isHard ? TextId::PopupBriefLevelHard : TextId::PopupBriefLevelEasy, Constants::SubstringToReplace_N,
        std::to_string(levelNumber)));
}

// Tries the building sprites first and then an atlas named after the icon. With an empty name, or
// when neither has the picture, the image stays as it is.
void BriefingUI::InitializeBackground(const std::string& icon) {
    if (icon.empty()) return;

    Sprite picture = ResourcesHelper::LoadSprite(icon, "Sprites/Buildings", false);
    if (!picture)
        picture = ResourcesHelper::LoadSprite(icon, "saga_cutscenes/atlases/backgrounds/atlas_" + icon, false);
    if (picture) _backgroundImage->SetSprite(picture);
}

void BriefingUI::InitializeBase() {
    // Shown only now because refreshing a slot hides its hint.
    if (const auto hint = BoosterHelper::GetBoosterUseHint(Session().PlayerProgress(), Session().GameData,
                                                           Match3::M3Core::IsMatch3()))
        _boostersPanel->ShowHint(*hint);

    _playButton->SetCallback(this, [this] { TryStartGame(); });
    CloseOnDismiss();
    InitializeMates();
    TweenIn();
}

void BriefingUI::InitializeMates() {
    GameSession& session = Session();
    auto mates = MateHelper::GetAvailableMates(session.PlayerProgress(), session.GameData, *_levelStructure);

    // Taken before the list is moved into the panel below, after which the list can no longer be
    // asked.
    const bool hasMates = !mates.empty();
    // The invitation to choose boosters and the mate panel take turns: one shows exactly when the
    // other does not.
    _chooseBooster->GetNode().SetActive(!hasMates);
    // Inviting the player to pick boosters that cannot be picked would only puzzle them.
    _chooseBooster->SetTextId(_boostersPanel->AreAllLocked() ? TextId::PopupBriefBoosterLocked
                                                             : TextId::PopupBriefBoosterChoose);
    _matePanel->GetNode().SetActive(hasMates);
    // Initialized with an empty list too, since StartGame asks the panel for its mate whether or
    // not it is shown.
    _matePanel->Initialize(session, std::move(mates));
    if (_animator) _animator->SetBool("mate", hasMates);
}

const std::vector<Handle<BriefBoosterSlotRoot>>& BriefingUI::BoosterSlots() const {
    return _boostersPanel->BoosterSlots();
}

Node& BriefingUI::MateLocator() const {
    return _matePanel->GetNode();
}

Node& BriefingUI::LevelBadge() const {
    // Goes by what is visible and not by the level, so it is meaningful only once the briefing is
    // on screen.
    return _mainPanelHard->IsActiveInHierarchy() ? *_mainPanelHard : *_mainPanelEasy;
}

// Starts the level if the start command would be accepted; otherwise the briefing steps aside for
// the lives window. It is hidden and not closed, so the chosen boosters are still there when it
// returns.
void BriefingUI::TryStartGame() {
    // Drops presses that arrive while the window does not accept input.
    if (!IsInteractable()) return;

    // Reads the level and the selection at the time of each call, so the same check can be
    // repeated after the lives window.
    const auto canStart = [this] {
        return Session().CommandProcessor().CheckFast(StartMatch3Command(_levelInfo, _selectedBoosters.Boosters()));
    };
    if (canStart()) return StartGame();

    TweenOutAndHide();
    Analytics().SetVar(AnalyticsVar::LivesPopupSource, AnalyticsVar::LivesPopupSourceBriefing);
    // An id that is not a number is reported as -1.
    AnalyticsHelper::OnPlayClickedNoLives(Session().PlayerProgress(), CommonUtils::GetIntSafe(_buildingId, -1),
                                          _levelInfo->LevelId);

    // A purchase alone is not enough: the start is checked again, and if it still fails, or
    // nothing was bought, the briefing comes back.
    const Callback<bool> resume(this, [this, canStart](bool bought) { bought&& canStart() ? StartGame() : TweenIn(); });
    UiManager::GetOrCreateUi<LivesUI>(Session()).Initialize(resume);
}

// Each step of the cycle takes off a tenth of what is left. Cycle -1 gives 1, 0 gives 0.9, 1 gives
// 0.81 and 2 gives 0.729; 5 is clamped to 2 and gives 0.729 as well. Without a cycle the factor is
// 1.
float BriefingUI::MovesFactor(std::optional<int> cycle) {
    return cycle ? std::pow(0.9f, static_cast<float>(std::clamp(*cycle, -1, 2) + 1)) : 1;
}

void BriefingUI::StartGame() {
    GameSession& session = Session();
    const std::shared_ptr<Match3::MateData> mate = _matePanel->SelectedMate();

    // Stays empty when the player goes without a mate, so the report can tell that apart from a
    // chosen one.
    std::optional<AnalyticsHelper::LevelMate> reportedMate;
    if (mate) reportedMate = {mate->Id, mate->IsFree};
    AnalyticsHelper::OnPlayClicked(session.PlayerProgress(), CommonUtils::GetIntSafe(_buildingId), *_levelInfo,
                                   _selectedBoosters.Boosters(), reportedMate);

    // Gathers what the level needs from the briefing, with the seed taken from the same structure
    // that is handed to the loader.
    auto context = std::make_shared<Match3::SagaM3Context>(*_levelInfo, _buildingId, _selectedBoosters.Boosters(), mate,
                                                           _levelStructure->Seed(), MovesFactor(_levelInfo->Cycle));
    session.FSM.SetState(std::make_shared<ToMatch3LoaderState>(session, std::move(context), *_levelStructure));
    // Closing comes last, after the boosters, the mate and the level have been handed over.
    TweenOutAndClose();
}

// This is how a booster bought in the popup reaches its slot while the briefing is out of sight.
void BriefingUI::OnEvent(const ItemCountChangedEvent& e) {
    _boostersPanel->OnItemCountChanged(e.Id);
}

// The briefing only turns invisible behind the purchase popup: hidden, it would not hear of the purchase.
void BriefingUI::OnEvent(const UICreatedEvent& e) {
    // The alpha drops to zero only once the fade has ended; doing it at once would cut the fade
    // short.
    if (e.As<BuyTrickUI>()) TweenOut([this] { SetCanvasEnabled(false); });
}

void BriefingUI::OnEvent(const UIClosingEvent& e) {
    // Other windows closing must not fade the briefing in, since it did not step aside for them
    // here.
    if (!e.As<BuyTrickUI>()) return;

    // Made visible before the tween starts, or the briefing would move in unseen.
    SetCanvasEnabled(true);
    TweenIn();
}

// Changes only the alpha and leaves the node active, so that events go on arriving.
void BriefingUI::SetCanvasEnabled(bool enabled) {
    GetNode().SetAlpha(enabled ? 1 : 0);
}

}  // namespace Kavro
