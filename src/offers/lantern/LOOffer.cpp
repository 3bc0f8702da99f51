/*
 * Holds the lantern offer's rules: what each lantern gives, what the state keeps and the commands
 * that change it. LOConfig::Problem reports gaps in a config that the reward getters would
 * otherwise throw on. The commands for a running offer build on the active offer check of
 * LOOfferCommand, and their Execute relies on it. Over one level, the start and win commands
 * together move the lantern one step up for a win and one step down for a loss, within fixed
 * bounds.
 */
#include "offers/lantern/LOOffer.h"

#include <algorithm>
#include <stdexcept>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "gamedata/TextCells.h"
#include "offers/OfferLevelChecks.h"
#include "offers/OfferWelcomeScenes.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"

namespace Kavro {

namespace {
// Nothing refers to this object by name; its constructor ties the JSON type name to the class
// during static initialisation.
const JsonSubclass<LOStateData, OfferStateBase> loStateType("LOStateData");

std::shared_ptr<LOStateData> ActiveLO(const PlayerProgress& progress, std::string_view offerId) {
    return progress.OffersState.GetActiveOffer<LOStateData>(offerId);
}
}  // namespace

void LOLevelReward::Describe(JsonFields& fields) {
    fields.Add("_level", _level, JsonForm::Number);
    fields.Add("_boosters", _boosters, JsonForm::Array);
    fields.Add("_movesAdded", _movesAdded);
}

// Parses the cells anew on each call and keeps their order and duplicates. A cell that does not
// read throws, which Problem turns into text.
std::vector<Reward> LOLevelReward::GetBoosters() const {
    std::vector<Reward> rewards;
    for (const std::string& text : _boosters) rewards.push_back(Reward::FromCell(text));
    return rewards;
}

void LOConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("_requirements", _requirements, JsonForm::Array);
    fields.Add("_levelRewards", _levelRewards);
}

// Returns the first problem found, or an empty string if there is none. A config that passes has
// an entry for each of the three lanterns, so GetLevelReward does not throw for them.
std::string LOConfig::Problem(const GameData& gameData) const {
    for (const LOLevel level : {LOLevel::Bronze, LOLevel::Silver, LOLevel::Gold}) {
        const auto found = std::ranges::find(_levelRewards, level, &LOLevelReward::_level);
        if (found == _levelRewards.end()) return fmt::format("the config has no rewards of the {} lantern", level);
        try {
            found->GetBoosters();
        } catch (const std::exception& e) {
            return fmt::format("the {} lantern has a booster that does not read: {}", level, e.what());
        }
        // The boosters are handed out and the moves added to the level as they stand. Moves below 1 are none.
        std::string problem = RewardCellsProblem(gameData, found->_boosters);
        // Negative moves are checked as 0: -5 passes just as 0 does.
        if (problem.empty()) problem = CountsProblem(gameData, {{"_movesAdded", std::max(found->_movesAdded, 0)}});
        if (!problem.empty()) return fmt::format("the {} lantern: {}", level, problem);
    }
    return {};
}

std::vector<RequirementBase> LOConfig::GetRequirements() const {
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

// Below Bronze there is no lantern and so no reward, which is a normal answer; a missing entry
// from Bronze up is a broken config and throws. With duplicate entries the first one counts.
std::optional<LOLevelReward> LOConfig::GetLevelReward(LOLevel level) const {
    if (static_cast<int>(level) < static_cast<int>(LOLevel::Bronze)) return std::nullopt;
    const auto found = std::ranges::find(_levelRewards, level, &LOLevelReward::_level);
    if (found == _levelRewards.end())
        throw std::out_of_range(fmt::format("The lantern offer has no rewards of the {} lantern", level));
    return *found;
}

// Needs a level of Bronze or above, since the optional is dereferenced unchecked. Finds what this
// lantern adds to the one before it; Bronze has none before it, so its whole reward is new.
LOConfig::NewItem LOConfig::GetNewItem(LOLevel level) const {
    const LOLevelReward reward = *GetLevelReward(level);
    const std::optional<LOLevelReward> before =
        level == LOLevel::Bronze ? std::nullopt : GetLevelReward(static_cast<LOLevel>(static_cast<int>(level) - 1));
    // More moves win over any booster: from 0 moves to 3 the new item is Moves = 3, the full
    // number and not the difference. With 3 in both, the boosters decide.
    if (reward.MovesAdded() >= 1 && (!before || before->MovesAdded() < reward.MovesAdded()))
        return {.Moves = reward.MovesAdded()};

    std::vector<Reward> added = reward.GetBoosters();
    if (before) {
        const std::vector<Reward> previous = before->GetBoosters();
        // Boosters are matched by type and id only, so a larger amount of an old booster is not a
        // new item. Before {A} and now {A, B} leaves B.
        std::erase_if(added, [&](const Reward& booster) {
            return std::ranges::any_of(
                previous, [&](const Reward& old) { return old.Type == booster.Type && old.Id == booster.Id; });
        });
    }
    if (added.size() != 1)
        // clang-format off
        throw std::logic_error("Lantern offer rewards invalid: each next lantern level must add exactly one new item to the previous level rewards");
    // clang-format on
    return {.Booster = added.front()};
}

void LOStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("WelcomeRepeatSceneSeen", WelcomeRepeatSceneSeen);
    // Both levels are stored as numbers, so changing the values of LOLevel would change the
    // meaning of saved progress.
    fields.Add("CurrentLOLevel", CurrentLOLevel, JsonForm::Number);
    fields.Add("LastSeenInBriefingLOLevel", LastSeenInBriefingLOLevel, JsonForm::Number);
}

namespace RequirementChecks {

RequirementCheckResult LOWelcomeSceneIsNotSeen(const PlayerProgress& progress) {
    return WelcomeScene::IsNotSeen(progress.OffersState.LOTutorialSceneSeen);
}

RequirementCheckResult LOWelcomeSceneIsSeen(const PlayerProgress& progress) {
    return WelcomeScene::IsSeen(progress.OffersState.LOTutorialSceneSeen);
}

// The welcome flag belongs to the whole progress, but the repeat flag to a single offer, hence the
// id.
RequirementCheckResult LOWelcomeRepeatSceneIsNotSeen(const PlayerProgress& progress, const std::string& offerId) {
    return WelcomeScene::RepeatIsNotSeen(ActiveLO(progress, offerId));
}

}  // namespace RequirementChecks

// An entry that was spawned before is refused, so the manager can try the same entries on each
// update without adding an offer twice.
Preconditions SpawnLOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::CheckRequirements, context.Progress, _config->GetRequirements(),
                    RequirementParameters{{"offerId", _entry.Id()}})};
}

void SpawnLOCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.AddOffer(std::make_shared<LOStateData>(_entry.Id(), _entry), true);
}

Preconditions LOOfferCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::CheckOfferIsActive, context.Progress, _offerId)};
}

// Dereferences without a check, so it may be called only after the active offer precondition has
// passed.
LOStateData& LOOfferCommand::State(const CommandContext& context) const {
    return *ActiveLO(context.Progress, _offerId);
}

Preconditions LOWelcomeSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    Preconditions checks = LOOfferCommand::GetPreconditionFuncs(context);
    checks.push_back(Require(RequirementChecks::LOWelcomeSceneIsNotSeen, context.Progress));
    return checks;
}

void LOWelcomeSceneSeenCommand::Execute(const CommandContext& context) const {
    WelcomeScene::MarkSeen(context.Progress.OffersState.LOTutorialSceneSeen, State(context));
}

// The repeat scene is for a player who saw the welcome scene earlier but has not seen the repeat
// in this offer.
Preconditions LOWelcomeRepeatSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    Preconditions checks = LOOfferCommand::GetPreconditionFuncs(context);
    checks.push_back(Require(RequirementChecks::LOWelcomeSceneIsSeen, context.Progress));
    checks.push_back(Require(RequirementChecks::LOWelcomeRepeatSceneIsNotSeen, context.Progress, _offerId));
    return checks;
}

void LOWelcomeRepeatSceneSeenCommand::Execute(const CommandContext& context) const {
    State(context).WelcomeRepeatSceneSeen = true;
}

void LOSetLastSeenLevelCommand::Execute(const CommandContext& context) const {
    State(context).LastSeenInBriefingLOLevel = _level;
}

CommandInfo LOSetLastSeenLevelCommand::Describe() const {
    return CommandInfo(" offerId: {} loLevel: {}")
        .Tracked("offerId", _offerId)
        .Tracked("loLevel", static_cast<int>(_level));
}

// The added check keeps levels played without the lantern from moving it.
Preconditions LOLevelCommand::GetPreconditionFuncs(const CommandContext& context) const {
    Preconditions checks = LOOfferCommand::GetPreconditionFuncs(context);
    checks.push_back(Require(RequirementChecks::CheckOfferActiveInMatch3Context, _context, OfferType::LO));
    return checks;
}

// Takes the loss in advance: 2 becomes 1, and a lost level needs no further command. 0 becomes -1,
// and -1 stays, so repeated losses go no lower.
void LOMatch3StartedCommand::Execute(const CommandContext& context) const {
    LOLevel& level = State(context).CurrentLOLevel;
    if (static_cast<int>(level) >= 0) level = static_cast<LOLevel>(static_cast<int>(level) - 1);
}

// One step makes up for the start and one is the gain: held 1, lowered to 0, won 2. From -1 a win
// gives 1. Held Gold, the sum would be one above Gold, so it is capped there.
void LOMatch3WinCommand::Execute(const CommandContext& context) const {
    LOLevel& level = State(context).CurrentLOLevel;
    level = static_cast<LOLevel>(std::min(static_cast<int>(level) + 2, static_cast<int>(LOLevel::Gold)));
}

}  // namespace Kavro
