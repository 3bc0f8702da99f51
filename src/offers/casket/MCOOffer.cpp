/*
 * Reads and checks the caskets of an offer's config, then keeps the saved record of a running
 * offer up to date through commands. Spawning adds the record; the other commands list their
 * preconditions and then dereference the active offer without a null test, so Execute must follow
 * preconditions that passed. Level records are found by comparing level data, main rewards by
 * casket type, and collection rewards only by their position, which follows the order of the
 * casket list.
 */
#include "offers/casket/MCOOffer.h"

#include <algorithm>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCells.h"
#include "offers/OfferWelcomeScenes.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/checks/TownChecks.h"
#include "town/collections/CollectionsManager.h"

namespace Kavro {

namespace {
const JsonSubclass<MCOStateData, OfferStateBase> mcoStateType("MCOStateData");

// The result can be null, as the check on generated collection rewards allows for. The commands
// rely on CheckOfferIsActive instead.
std::shared_ptr<MCOStateData> ActiveMCO(const PlayerProgress& progress, std::string_view offerId) {
    return progress.OffersState.GetActiveOffer<MCOStateData>(offerId);
}

// The caskets that a level can carry, in the order in which their states are kept.
constexpr std::array<CasketType, 3> Caskets{CasketType::Gold, CasketType::Silver, CasketType::Bronze};
}  // namespace

void RewardWithWeight::Describe(JsonFields& fields) {
    fields.Add("_reward", _reward);
    fields.Add("_weight", _weight);
}

void SerializableListOfRewardsWithWeight::Describe(JsonFields& fields) {
    fields.Add("Rewards", Rewards);
}

void CasketOfferReward::Describe(JsonFields& fields) {
    // Stored as a number, so reordering the CasketType enumerators would change which casket an
    // existing config means.
    fields.Add("_casketType", _casketType, JsonForm::Number);
    fields.Add("_mainRewards", _mainRewards, JsonForm::Array);
    fields.Add("_additionalRewards", _additionalRewards);
    fields.Add("_collectionRewards", _collectionRewards);
    fields.Add("_seasonalCollectionRewards", _seasonalCollectionRewards);
    fields.Add("_backupRewardForPuzzles", _backupRewardForPuzzles);
}

// Parses the texts anew on each call, in the order of the cells. A text that does not read raises
// an exception here.
std::vector<Reward> CasketOfferReward::GetMainRewards() const {
    std::vector<Reward> rewards;
    for (const std::string& text : _mainRewards) rewards.push_back(Reward::FromCell(text));
    return rewards;
}

std::optional<Reward> CasketOfferReward::GetBackupRewardForPuzzles() const {
    if (_backupRewardForPuzzles.empty()) return std::nullopt;
    return Reward::FromCell(_backupRewardForPuzzles);
}

void MCOConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("_requirements", _requirements, JsonForm::Array);
    fields.Add("_caskets", _caskets);
    fields.Add("_collectionItem", _collectionItem, JsonForm::Number);
}

// Returns the first problem found, or an empty string when all three caskets pass. With no silver
// casket and a bad bronze reward, only the silver one is reported.
std::string MCOConfig::Problem(const GameData& gameData) const {
    for (const CasketType type : Caskets) {
        const CasketOfferReward* casket = GetCasket(type);
        if (!casket) return fmt::format("the config has no {} casket", EnumName(type));
        try {
            // The results are dropped: these calls are made for the exception that an unreadable
            // text raises, so the checks after the try block work on texts that parse.
            casket->GetMainRewards();
            casket->GetBackupRewardForPuzzles();
            for (const auto& list : casket->_additionalRewards) {
                // One reward is drawn from each list, so a list without entries would leave
                // nothing to draw.
                if (list.Rewards.empty())
                    return fmt::format("the {} casket has an empty weighted list", EnumName(type));
                for (const RewardWithWeight& entry : list.Rewards) Reward::FromCell(entry._reward);
            }
        } catch (const std::exception& e) {
            return fmt::format("the {} casket has a reward that does not read: {}", EnumName(type), e.what());
        }
        // What a casket holds is handed out as it stands.
        std::vector<std::string> cells = casket->_mainRewards;
        for (const auto& list : casket->_additionalRewards) {
            for (const RewardWithWeight& entry : list.Rewards) cells.push_back(entry._reward);
        }
        if (!casket->_backupRewardForPuzzles.empty()) cells.push_back(casket->_backupRewardForPuzzles);
        std::string problem = RewardCellsProblem(gameData, cells);
        if (problem.empty())
            problem = CountsProblem(gameData, {{"_collectionRewards", casket->_collectionRewards},
                                               {"_seasonalCollectionRewards", casket->_seasonalCollectionRewards}});
        if (!problem.empty()) return fmt::format("the {} casket: {}", EnumName(type), problem);
    }
    return {};
}

std::vector<RequirementBase> MCOConfig::Requirements() const {
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

// If a config lists a type twice, the first entry wins. The pointer leads into _caskets and holds
// only while that vector is unchanged; null means that the type is not configured.
const CasketOfferReward* MCOConfig::GetCasket(CasketType type) const {
    const auto found = std::ranges::find(_caskets, type, &CasketOfferReward::_casketType);
    return found == _caskets.end() ? nullptr : &*found;
}

void MCOStateData::LevelAttemptsInfo::Describe(JsonFields& fields) {
    fields.Add("Level", Level);
    fields.Add("Attempts", Attempts);
    fields.Add("LastSeenState", LastSeenState);
}

void MCOStateData::RewardInfo::Describe(JsonFields& fields) {
    fields.Add("Type", Type);
    fields.Add("Rewards", Rewards, JsonForm::Array);
}

void MCOStateData::MCOCollectionState::Describe(JsonFields& fields) {
    fields.Add("Rewards", Rewards, JsonForm::Array);
}

void MCOStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("LevelsAttempts", LevelsAttempts);
    fields.Add("_mainRewards", _mainRewards);
    fields.Add("CollectionStates", CollectionStates);
    fields.Add("WelcomeRepeatSceneSeen", WelcomeRepeatSceneSeen);
}

// Compares level data, so a separately built LevelInfo finds the same record. The pointer leads
// into LevelsAttempts, and adding or erasing a record can leave it dangling.
MCOStateData::LevelAttemptsInfo* MCOStateData::GetLevelInfo(const LevelInfo& level) {
    const auto found = std::ranges::find_if(LevelsAttempts, [&](const LevelAttemptsInfo& info) {
        return info.Level && info.Level->HasEqualDataWith(level);
    });
    return found == LevelsAttempts.end() ? nullptr : &*found;
}

const MCOStateData::LevelAttemptsInfo* MCOStateData::GetLevelInfo(const LevelInfo& level) const {
    return const_cast<MCOStateData*>(this)->GetLevelInfo(level);
}

// Gives 0 for a null level, for a level without a record and for one whose briefing was shown but
// which was not started.
int MCOStateData::GetAttemptsByLevel(const LevelInfo* level) const {
    const LevelAttemptsInfo* info = level ? GetLevelInfo(*level) : nullptr;
    return info ? info->Attempts : 0;
}

// The first start adds a record with 1 attempt and the next makes it 2. If a briefing has already
// added a record with 0, the first start raises that one to 1, so both paths give the same count.
void MCOStateData::OnLevelStarted(const LevelInfo* level) {
    if (!level) return;
    if (LevelAttemptsInfo* info = GetLevelInfo(*level)) {
        ++info->Attempts;
        return;
    }
    LevelsAttempts.push_back({.Level = *level, .Attempts = 1});
}

MCOBriefRewardState MCOStateData::GetLastBriefSeenState(const LevelInfo& level) const {
    const LevelAttemptsInfo* info = GetLevelInfo(level);
    return info ? info->LastSeenState : MCOBriefRewardState::None;
}

void MCOStateData::SetLastBriefSeenState(const LevelInfo& level, MCOBriefRewardState state) {
    LevelAttemptsInfo* info = GetLevelInfo(level);
    // A briefing can come before the first start. The new record gets 0 attempts, so that showing
    // the casket does not count as a start.
    if (!info) info = &LevelsAttempts.emplace_back(LevelAttemptsInfo{.Level = level, .Attempts = 0});
    info->LastSeenState = state;
}

// The attempts and the last seen look go together, so a later start of this level would count from
// 1 again. Records that hold no level are removed too.
void MCOStateData::OnLevelPassed(const LevelInfo& level) {
    std::erase_if(LevelsAttempts,
                  [&](const LevelAttemptsInfo& info) { return !info.Level || info.Level->HasEqualDataWith(level); });
}

// Null covers both a list that was never created and one without this type.
const MCOStateData::RewardInfo* MCOStateData::GetMainReward(CasketType type) const {
    if (!_mainRewards) return nullptr;
    const auto found = std::ranges::find(*_mainRewards, type, &RewardInfo::Type);
    return found == _mainRewards->end() ? nullptr : &*found;
}

void MCOStateData::SetMainReward(CasketType type, std::vector<std::string> texts) {
    SetMainReward(RewardInfo{.Type = type, .Rewards = std::move(texts)});
}

void MCOStateData::SetMainReward(RewardInfo info) {
    if (!_mainRewards) _mainRewards.emplace();
    // Removes the old entry so that a type has at most one. With gold and silver stored, setting
    // gold leaves silver, gold: entries must be found by type, not by position. The type is read
    // before info is moved from.
    ResetMainReward(info.Type);
    _mainRewards->push_back(std::move(info));
}

void MCOStateData::ResetMainReward(CasketType type) {
    if (_mainRewards) std::erase_if(*_mainRewards, [&](const RewardInfo& info) { return info.Type == type; });
}

namespace RequirementChecks {

RequirementCheckResult CheckMCOCollectionRewardsAreNotGenerated(const PlayerProgress& progress,
                                                                const std::string& offerId) {
    const auto state = ActiveMCO(progress, offerId);
    // Without an active offer the answer is AlreadyGenerated too, so Ok also tells that the state
    // exists. A list that is present but empty counts as generated.
    return state && !state->CollectionStates ? RequirementCheckResult::Ok : RequirementCheckResult::AlreadyGenerated;
}

RequirementCheckResult MCOWelcomeSceneIsSeen(const PlayerProgress& progress) {
    return WelcomeScene::IsSeen(progress.OffersState.MCOTutorialSceneSeen);
}

RequirementCheckResult MCOWelcomeSceneIsNotSeen(const PlayerProgress& progress) {
    return WelcomeScene::IsNotSeen(progress.OffersState.MCOTutorialSceneSeen);
}

RequirementCheckResult MCOWelcomeRepeatSceneIsNotSeen(const PlayerProgress& progress, const std::string& offerId) {
    return WelcomeScene::RepeatIsNotSeen(ActiveMCO(progress, offerId));
}

}  // namespace RequirementChecks

Preconditions SpawnMCOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::PuzzlesUnlocked, context.Progress)};
}

void SpawnMCOCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.AddOffer(std::make_shared<MCOStateData>(_entry.Id(), _entry), true);
}

Preconditions MCOGenerateCollectionRewardsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CollectionsAreUnlocked, context.GameData, context.Progress),
            Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::CheckMCOCollectionRewardsAreNotGenerated, context.Progress, _offerId)};
}

void MCOGenerateCollectionRewardsCommand::Execute(const CommandContext& context) const {
    // Binds by position, so the names depend on CommandContext keeping these three members in this
    // order.
    const auto& [managers, gameData, progress] = context;
    MCOStateData& state = *ActiveMCO(progress, _offerId);
    const auto* collections = managers.TryGet<CollectionsManager>();
    const std::vector<std::string> seasonal =
        collections ? collections->SeasonalCollections() : std::vector<std::string>{};

    // From here on the rewards count as generated, and the precondition refuses another run.
    auto& states = state.CollectionStates.emplace();
    for (const CasketType type : Caskets) {
        const CasketOfferReward* casket = _config->GetCasket(type);
        if (!casket) throw std::logic_error("The casket offer " + _offerId + " has no " + EnumName(type) + " casket");
        MCOStateData::MCOCollectionState collection;
        // The regular reward is drawn before the seasonal one and either may be missing, so a
        // casket ends up with zero, one or two entries.
        if (auto reward = CollectionHelper::GenerateOfferCollectionReward(
                gameData, progress, casket->_collectionRewards, _config->_collectionItem))
            collection.Rewards.push_back(*reward);
        if (auto reward = CollectionHelper::GenerateOfferSeasonalCollectionReward(seasonal, gameData, progress,
                                                                                  casket->_seasonalCollectionRewards))
            collection.Rewards.push_back(*reward);
        // Added even when both draws gave nothing, because an entry does not name its casket:
        // index 0 is gold, 1 silver, 2 bronze. Skipping an empty gold entry would put silver in
        // its place.
        states.push_back(std::move(collection));
    }
}

Preconditions MCOStartedOfferCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStarted, context.Progress, _offerId)};
}

// The reference outlives the temporary shared pointer because the offers state holds the offer as
// well.
MCOStateData& MCOStartedOfferCommand::State(const CommandContext& context) const {
    return *ActiveMCO(context.Progress, _offerId);
}

void MCOAddLevelAttemptCommand::Execute(const CommandContext& context) const {
    State(context).OnLevelStarted(&_level);
}

void MCOSetRewardCommand::Execute(const CommandContext& context) const {
    // Execute is const, so _info is copied and the command keeps its own.
    State(context).SetMainReward(_info);
}

void MCOSetLastSeenStateCommand::Execute(const CommandContext& context) const {
    State(context).SetLastBriefSeenState(_level, _state);
}

Preconditions MCOWelcomeRepeatSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // This asks for the first scene to have been seen and MCOWelcomeSceneSeenCommand for the
    // opposite, so at most one of the two can pass at a given moment.
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::MCOWelcomeSceneIsSeen, context.Progress),
            Require(RC::MCOWelcomeRepeatSceneIsNotSeen, context.Progress, _offerId)};
}

void MCOWelcomeRepeatSceneSeenCommand::Execute(const CommandContext& context) const {
    ActiveMCO(context.Progress, _offerId)->WelcomeRepeatSceneSeen = true;
}

Preconditions MCOWelcomeSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::MCOWelcomeSceneIsNotSeen, context.Progress)};
}

void MCOWelcomeSceneSeenCommand::Execute(const CommandContext& context) const {
    // The flag is shared by all casket offers, yet the call also takes this offer's state, so the
    // offer has to be active.
    WelcomeScene::MarkSeen(context.Progress.OffersState.MCOTutorialSceneSeen, *ActiveMCO(context.Progress, _offerId));
}

}  // namespace Kavro
