/*
 * Lists the JSON fields of tournament settings, checks their rewards against the game data, and
 * turns a league and a final place into a promotion, a demotion, a top finish or a prize. Each
 * Describe of a derived config or reward calls its base first, so inherited fields are listed
 * before its own. Each Problem returns the first fault as text, and an empty string means none was
 * found. The league questions look the league up through GetLeagueParams, which matches by uid and
 * not by position in the list.
 */
#include "tournaments/TOConfig.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "gamedata/TextCells.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {

namespace {

// Empty text means that no backup reward is set, so it gives nullopt and never reaches the
// deserializer.
std::optional<Reward> BackupReward(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return GameDataDeserializeHelper::DeserializeReward(text);
}

}  // namespace

void TournamentRewardBase::Describe(JsonFields& fields) {
    OfferReward::Describe(fields);
    fields.Add("_collectionRewards", _collectionRewards);
    fields.Add("_seasonalCollectionRewards", _seasonalCollectionRewards);
    fields.Add("_backupRewardForPuzzles", _backupRewardForPuzzles);
}

std::optional<Reward> TournamentRewardBase::GetBackupRewardForPuzzles() const {
    return BackupReward(_backupRewardForPuzzles);
}

std::string TournamentRewardBase::Problem(const GameData& gameData) const {
    // A copy, so that the backup cell can join the same check without being added to the rewards
    // that are paid out.
    std::vector<std::string> cells = _rewards;
    if (!_backupRewardForPuzzles.empty()) cells.push_back(_backupRewardForPuzzles);
    if (std::string problem = RewardCellsProblem(gameData, cells); !problem.empty()) return problem;
    // Reached only when the reward cells passed. The field names go along with the counts so that
    // each count can be told apart.
    return CountsProblem(gameData, {{"_collectionRewards", _collectionRewards},
                                    {"_seasonalCollectionRewards", _seasonalCollectionRewards}});
}

void TournamentReward::Describe(JsonFields& fields) {
    TournamentRewardBase::Describe(fields);
    fields.Add("_id", _id);
    fields.Add("_placeFrom", _placeFrom);
    fields.Add("_placeTo", _placeTo);
}

void TournamentScoreReward::Describe(JsonFields& fields) {
    TournamentRewardBase::Describe(fields);
    fields.Add("_id", _id);
    fields.Add("_score", _score);
    fields.Add("_progress", _progress);
}

std::vector<Reward> TournamentScoreReward::GetRewardsWithReplacedPuzzles(const GameData& gameData,
                                                                         const PlayerProgress& playerProgress) const {
    // With no backup set, the last argument is nullopt. The stored rewards stay as they are,
    // because the replaced ones come back as a new list.
    return RewardHelper::ReplaceWithBackupRewards(GetRewards(), gameData, playerProgress, GetBackupRewardForPuzzles());
}

void TournamentLeagueParams::Describe(JsonFields& fields) {
    fields.Add("_uid", _uid);
    fields.Add("_promoteFromPlace", _promoteFromPlace);
    fields.Add("_demoteFromPlace", _demoteFromPlace);
    fields.Add("_rewards", _rewards);
}

void TOConfigBase::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("_takeRewardSeconds", _takeRewardSeconds);
    fields.Add("_initRewardScore", _initRewardScore);
    fields.Add("_withLeagues", _withLeagues);
    fields.Add("_leagues", _leagues);
    fields.Add("_requirements", _requirements);
    fields.Add("_scoreRewards", _scoreRewards);
    fields.Add("_collectionItem", _collectionItem);
}

std::vector<RequirementBase> TOConfigBase::GetRequirements() const {
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

// Gives the highest uid, not a position: uids 1, 3 and 2 give 3. The league list must not be
// empty, since std::ranges::max has no result for an empty range. The callers in this class first
// find a league through GetLeagueParams, which proves that there is one.
int TOConfigBase::GetTopLeagueIndex() const {
    return std::ranges::max(_leagues, {}, &TournamentLeagueParams::_uid)._uid;
}

// The lowest uid, with the same need for a list that is not empty.
int TOConfigBase::GetLowerLeagueIndex() const {
    return std::ranges::min(_leagues, {}, &TournamentLeagueParams::_uid)._uid;
}

const TournamentLeagueParams* TOConfigBase::GetLeagueParams(int leagueIndex) const {
    const auto found = std::ranges::find(_leagues, leagueIndex, &TournamentLeagueParams::_uid);
    // The pointer leads into _leagues, so it holds only while that list is unchanged.
    if (found != _leagues.end()) return &*found;
    GameLogger::LogError("Uknown league uid: " + std::to_string(leagueIndex), LogTag::Trash);
    return nullptr;
}

bool TOConfigBase::CanPromote(int leagueIndex, int place) const {
    if (!_withLeagues || place == -1) return false;
    const TournamentLeagueParams* league = GetLeagueParams(leagueIndex);
    // A threshold of zero or less turns promotion off for the league.
    if (!league || league->_promoteFromPlace <= 0) return false;
    // The threshold is the worst place that still promotes: with 3, places 1 to 3 go up and place
    // 4 stays. The league with the highest uid has nowhere to go, so it is left out.
    return league->_uid < GetTopLeagueIndex() && place <= league->_promoteFromPlace;
}

bool TOConfigBase::CanDemote(int leagueIndex, int place) const {
    if (!_withLeagues) return false;
    const TournamentLeagueParams* league = GetLeagueParams(leagueIndex);
    // This also covers place -1, which has no test of its own: past this line the threshold is at
    // least 1, so -1 can't reach it.
    if (!league || league->_demoteFromPlace <= 0) return false;
    // The threshold is the best place that still demotes: with 8, place 8 and all after it go
    // down, except in the lowest league.
    return GetLowerLeagueIndex() < league->_uid && place >= league->_demoteFromPlace;
}

bool TOConfigBase::IsTop3(int leagueIndex, int place) const {
    if (!_withLeagues || place == -1) return false;
    const TournamentLeagueParams* league = GetLeagueParams(leagueIndex);
    // The null test must stay first: it guards the field access and also keeps GetTopLeagueIndex
    // away from an empty list.
    return league && place < 4 && league->_uid >= GetTopLeagueIndex();
}

// PROMOTE and TOP3 can't both hold, as the first needs a uid below the highest and the second
// needs the highest. With leagues on, an unknown league ends as NONE, and each test that looks it
// up logs the error again.
TOResultLeagueAction TOConfigBase::GetLeagueResultAction(int leagueIndex, int place) const {
    if (CanDemote(leagueIndex, place)) return TOResultLeagueAction::DEMOTE;
    if (CanPromote(leagueIndex, place)) return TOResultLeagueAction::PROMOTE;
    if (IsTop3(leagueIndex, place)) return TOResultLeagueAction::TOP3;
    return TOResultLeagueAction::NONE;
}

TournamentRewardTypes TOConfigBase::GetLeagueResultReward(int leagueIndex, int place) const {
    const TournamentLeagueParams* league = GetLeagueParams(leagueIndex);
    if (!league) return TournamentRewardTypes::NONE;
    for (const TournamentReward& reward : league->_rewards) {
        // Both ends of a range count. Where ranges overlap, the reward listed first wins.
        if (reward.Contains(place)) return reward._id;
    }
    return TournamentRewardTypes::NONE;
}

// Unlike GetLeagueParams, an unknown id gives null without a log entry.
const TournamentScoreReward* TOConfigBase::GetScoreReward(int rewardId) const {
    const auto found = std::ranges::find(_scoreRewards, rewardId, &TournamentScoreReward::_id);
    return found == _scoreRewards.end() ? nullptr : &*found;
}

std::vector<const TournamentScoreReward*> TOConfigBase::GetPersonalScoreRewards(int score) const {
    std::vector<const TournamentScoreReward*> reached;
    for (const TournamentScoreReward& step : _scoreRewards) {
        if (step._score <= score) reached.push_back(&step);
    }
    // The steps may be listed in any order. With scores 50, 10 and 30 and a player at 30, the loop
    // keeps 10 and 30, and the sort puts them in that order. The pointers lead into _scoreRewards
    // and hold while it is unchanged.
    std::ranges::stable_sort(reached, {}, &TournamentScoreReward::_score);
    return reached;
}

void TOConfig::Describe(JsonFields& fields) {
    TOConfigBase::Describe(fields);
    fields.Add("_tournamentType", _tournamentType);
    fields.Add("_bonus", _bonus);
    fields.Add("_color", _color);
}

// League prizes come first, then score steps, then the base offer's own checks. The prefix names
// the league's uid or the step's score, so the faulty entry can be found in the data.
std::string TOConfigBase::Problem(const GameData& gameData) const {
    for (const TournamentLeagueParams& league : _leagues) {
        for (const TournamentReward& reward : league._rewards) {
            if (std::string problem = reward.Problem(gameData); !problem.empty())
                return fmt::format("league {}: {}", league._uid, problem);
        }
    }
    for (const TournamentScoreReward& step : _scoreRewards) {
        if (std::string problem = step.Problem(gameData); !problem.empty())
            return fmt::format("the score step {}: {}", step._score, problem);
    }
    return OfferConfig::Problem(gameData);
}

std::string TOConfig::Problem(const GameData& gameData) const {
    // Tested before the rewards, so a wrong type is the fault reported even when a reward is
    // faulty too.
    if (_tournamentType == Kavro::TournamentType::AirShip) return "_tournamentType AirShip is no colour or bonus";
    return TOConfigBase::Problem(gameData);
}

void TournamentMedalRewards::Describe(JsonFields& fields) {
    OfferReward::Describe(fields);
    fields.Add("_id", _id);
    fields.Add("_score", _score);
}

void TOMConfig::Describe(JsonFields& fields) {
    TOConfigBase::Describe(fields);
    fields.Add("_medalWinRewards", _medalWinRewards);
}

}  // namespace Kavro
