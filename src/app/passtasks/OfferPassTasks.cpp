/*
 * Drives battle-pass tasks that depend on the timed offers: lantern, caskets, cryptex and
 * strongbox. Availability checks and hints read the first active offer of the kind, while scoring
 * happens in the level-win and event handlers. Several of those handlers rely on running before
 * the offer applies the same win, so their thresholds refer to progress before the level; changing
 * that order would shift the counts. The strongbox task can also score at creation, and it draws
 * its limit from the manager and cohort instead of the offer state.
 */
#include "app/passtasks/OfferPassTasks.h"

#include <algorithm>
#include <cctype>

#include "app/passtasks/FirstActiveOffer.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/LevelInfo.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "offers/cryptex/COOffer.h"
#include "offers/lantern/LOOffer.h"
#include "offers/strongbox/SBOManager.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "town/screen/TownLoaderStates.h"

namespace Kavro {

namespace {

bool LevelCountsOffer(OfferType offer) {
    // The order matters: the core is asked for only once a match-3 level is known to run, and its
    // context is tested before use.
    return Match3::M3Core::IsMatch3() && Match3::Core().Context &&
           Match3::Core().Context->IsOfferActiveInMatch3Context(offer);
}

}  // namespace

bool BPLevelLanternTaskModel::CheckCondition(const BPStateData&) const {
    const auto lantern = FirstActiveOffer<LOStateData>(_gameSession);
    return lantern && lantern->IsStarted() && LastsToDayEnd(lantern->GetExpireTime());
}

bool BPLevelLanternTaskModel::CanShowHowToCompleteTask() const {
    const auto lantern = FirstActiveOffer<LOStateData>(_gameSession);
    // A started lantern that still stands at no level offers no hint.
    return lantern && lantern->IsStarted() && lantern->CurrentLOLevel != LOLevel::None;
}

std::optional<UILocalizedTextData> BPLevelLanternTaskModel::GetScheduleLabel() const {
    const auto lantern = FirstActiveOffer<LOStateData>(_gameSession);
    return ScheduleLabel(lantern && lantern->IsStarted());
}

void BPLevelLanternTaskModel::OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*,
                                         const Match3::MateData*) {
    // Wins outside the saga's level groups, such as event levels, never reach the lantern check.
    if (!Match3LevelsHelper::IsSagaGroup(levelInfo.LevelGroup)) return;
    // The lantern applies its own win after the pass: it still stands where the level's start step put it.
    const auto lantern = FirstActiveOffer<LOStateData>(_gameSession);
    // With the stored level at value 0 the sum is 1 and nothing is added; at value 1 it is 2 and
    // the win scores. The task therefore needs a lantern already lit by at least one step.
    if (lantern && static_cast<int>(lantern->CurrentLOLevel) + 1 > 1) AddTaskScore(1);
}

bool BPCasketsStageTaskModel::CheckCondition(const BPStateData&) const {
    const auto caskets = FirstActiveOffer<MCOStateData>(_gameSession);
    return caskets && caskets->IsStarted() && LastsToDayEnd(caskets->GetExpireTime());
}

UILocalizedTextData BPCasketsStageTaskModel::GetDescriptionText() const {
    std::string word = "caskets_" + std::string(EnumName(_casketType));
    // The text key is made from the enumerator's name in lower case. Reading the characters as
    // unsigned matters because tolower is undefined for negative values other than EOF.
    std::ranges::transform(word, word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return DescriptionWith(word);
}

std::optional<UILocalizedTextData> BPCasketsStageTaskModel::GetScheduleLabel() const {
    const auto caskets = FirstActiveOffer<MCOStateData>(_gameSession);
    return ScheduleLabel(caskets && caskets->IsStarted());
}

void BPCasketsStageTaskModel::OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*,
                                         const Match3::MateData*) {
    // The win counts only if the level being played was itself running with the casket offer, not
    // merely because the offer is active now.
    if (!LevelCountsOffer(OfferType::MCO)) return;
    const auto caskets = FirstActiveOffer<MCOStateData>(_gameSession);
    // The casket type's numeric value serves as the highest allowed number of attempts. For a type
    // of value 2, a win with 1 or 2 attempts scores and one with 3 does not.
    if (caskets && caskets->GetAttemptsByLevel(&levelInfo) <= static_cast<int>(_casketType)) AddTaskScore(1);
}

// Finds a disenchanted building whose level can still earn the wanted casket, or null. The scan
// does not stop at a match, so the last suitable building in the list is returned.
const BuildingState* BPCasketsStageTaskModel::BuildingToPlay() const {
    const auto caskets = FirstActiveOffer<MCOStateData>(_gameSession);
    if (!caskets || !caskets->IsStarted()) return nullptr;
    const BuildingState* found = nullptr;
    for (const BuildingState* building : BuildingsHelper::GetBuildingsOfStateInActiveTown(
             _gameSession.GameData, _gameSession.PlayerProgress(), BuildingsEnchantState::Disenchanted)) {
        const auto& level = building->Match3LevelInfo();
        if (!level) continue;
        // A level without a record counts as zero attempts. Records are matched by level data, and
        // if several match, the last one stands.
        int attempts = 0;
        for (const BPLevelAttemptsInfo& record : _state->LevelsAttempts) {
            if (record.Level && record.Level->HasEqualDataWith(*level)) attempts = record.Attempts;
        }
        if (IsAttemptLowerThanCasketType(attempts, _casketType)) found = building;
    }
    return found;
}

void BPCasketsStageTaskModel::ShowHowToCompleteTask() {
    // Without a suitable building the screen does not change.
    if (const BuildingState* building = BuildingToPlay()) {
        _gameSession.FSM.SetState(
            std::make_shared<ToTownLoaderState>(_gameSession, TownCoreInitialAction::OpenBriefing, building->Id));
    }
}

bool BPCryptexTaskModel::CheckCondition(const BPStateData&) const {
    const auto cryptex = FirstActiveOffer<COStateData>(_gameSession);
    return cryptex && cryptex->IsActive() && LastsToDayEnd(cryptex->GetExpireTime());
}

bool BPCryptexTaskModel::CanShowHowToCompleteTask() const {
    const auto cryptex = FirstActiveOffer<COStateData>(_gameSession);
    return cryptex && cryptex->IsStarted();
}

std::optional<UILocalizedTextData> BPCryptexTaskModel::GetScheduleLabel() const {
    const auto cryptex = FirstActiveOffer<COStateData>(_gameSession);
    return ScheduleLabel(cryptex && cryptex->IsActive());
}

void BPCryptexTaskModel::OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*,
                                    const Match3::MateData*) {
    if (!Match3LevelsHelper::IsSagaGroup(levelInfo.LevelGroup)) return;
    // The cryptex counts this win after the pass: more than ten before it makes this the twelfth or later.
    const auto cryptex = FirstActiveOffer<COStateData>(_gameSession);
    // The stored progress excludes the current win: at 10 this is the eleventh win and scores
    // nothing, at 11 it is the twelfth and scores.
    if (cryptex && cryptex->LevelProgress > 10) AddTaskScore(1);
}

bool BPCryptexStageTaskModel::CheckCondition(const BPStateData&) const {
    const auto cryptex = FirstActiveOffer<COStateData>(_gameSession);
    if (!cryptex || !cryptex->IsActive()) return false;
    if (IsWeekly) return true;
    // A daily task must still fit into the twelve steps. With a Count of 3 the bound is 9:
    // progress 9 leaves exactly three wins, while progress 10 leaves two and fails.
    return cryptex->LevelProgress <= 12 - Count && LastsToDayEnd(cryptex->GetExpireTime());
}

bool BPCryptexStageTaskModel::CanShowHowToCompleteTask() const {
    const auto cryptex = FirstActiveOffer<COStateData>(_gameSession);
    return cryptex && cryptex->IsStarted();
}

std::optional<UILocalizedTextData> BPCryptexStageTaskModel::GetScheduleLabel() const {
    const auto cryptex = FirstActiveOffer<COStateData>(_gameSession);
    return ScheduleLabel(cryptex && cryptex->IsActive());
}

void BPCryptexStageTaskModel::OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*,
                                         const Match3::MateData*) {
    if (!Match3LevelsHelper::IsSagaGroup(levelInfo.LevelGroup)) return;
    const auto cryptex = FirstActiveOffer<COStateData>(_gameSession);
    // Every saga win scores while the cryptex has started, with no threshold on its progress.
    if (cryptex && cryptex->IsStarted()) AddTaskScore(1);
}

// Gives the box's ruby limit, or nothing when the manager, the model or the cohort is missing.
// Callers must treat that as unknown, not as a limit of zero.
std::optional<int> BPStrongboxTaskModel::Limit(const SBOStateData& box) const {
    const auto* manager = _gameSession.Managers.TryGet<SBOManager>();
    if (!manager || !manager->GetModel(box.Id)) return std::nullopt;
    const SBOCohortOfferData* cohort = SBOHelper::GetCohort(_gameSession.Managers, box);
    if (!cohort) return std::nullopt;
    return cohort->MaxRubiesToBuy();
}

bool BPStrongboxTaskModel::CheckCondition(const BPStateData&) const {
    const auto box = FirstActiveOffer<SBOStateData>(_gameSession);
    const auto* manager = _gameSession.Managers.TryGet<SBOManager>();
    // The model is required even for weekly tasks, which skip the limit and the deadline but not
    // this check.
    if (!box || !box->IsStarted() || !manager || !manager->GetModel(box->Id)) return false;
    if (IsWeekly) return true;
    // A daily task weighs the fill against the cohort's limit; without the cohort there is nothing to weigh.
    const auto limit = Limit(*box);
    return limit && box->CollectedCount < *limit && LastsToDayEnd(box->GetExpireTime());
}

bool BPStrongboxTaskModel::CanShowHowToCompleteTask() const {
    return FirstActiveOffer<SBOStateData>(_gameSession) != nullptr;
}

void BPStrongboxTaskModel::ShowHowToCompleteTask() {
    // With no box running, the player is sent to the town instead of an icon.
    if (const auto box = FirstActiveOffer<SBOStateData>(_gameSession)) return GoToOfferIcon(box->Id);
    _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(_gameSession));
}

std::optional<UILocalizedTextData> BPStrongboxTaskModel::GetScheduleLabel() const {
    return ScheduleLabel(FirstActiveOffer<SBOStateData>(_gameSession) != nullptr);
}

void BPStrongboxTaskModel::OnCreated() {
    BPBaseTaskModel::OnCreated();
    // A box that is full already gives the task its first count at once, without a completion.
    const auto box = FirstActiveOffer<SBOStateData>(_gameSession);
    if (!box || !box->IsStarted() || !_state->UseNewTasksState) return;
    const auto limit = Limit(*box);
    // Both an unknown limit and a box below it end here, so only a known full box goes on.
    if (!limit || box->CollectedCount < *limit) return;
    // The record is raised directly instead of through AddTaskScore, and nothing happens if no
    // record exists for this Uid.
    if (BPTaskStateData* record = _state->FindTaskRecord(Uid)) record->Score += 1;
}

void BPStrongboxTaskModel::OnEvent(const SBORubiesCollectedEvent& e) {
    // Scores only the collection that crosses the limit. With a maximum of 100, going from 90 to
    // 100 counts; 90 to 95 stays short, and a start at 100 was full already.
    if (e.FromRubies < e.MaxRubies && e.ToRubies >= e.MaxRubies) AddTaskScore(1);
}

}  // namespace Kavro
