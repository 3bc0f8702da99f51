/*
 * Answers the board's questions out of the player's session: reads go to the game data and
 * progress, trick payments to the command processor, counters to analytics. It stores nothing but
 * the session reference, so answers follow the progress as it changes during the level. Some of
 * them also read the context through Core() and so need a core that is already in place.
 * LevelSession goes the opposite way, from the running core back to the session.
 */
#include "match3/screens/level/PlayerLevelServices.h"

#include "core/utils/Parsing.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/screens/level/PrizePieceRewards.h"
#include "progress/PlayerProgress.h"
#include "progress/abtests/ABTestHelper.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/levels/LevelCommands.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "session/GameSession.h"

namespace Kavro::Match3 {

PlayerLevelServices::PlayerLevelServices(GameSession& session) : Session(session) {
    Subscribe();
}

const GameData* PlayerLevelServices::Data() const {
    return &Session.GameData;
}

bool PlayerLevelServices::UsesOldRandom() const {
    return ABTestHelper::IsOldRandomAlgorithm(Session.GameData, Session.PlayerProgress());
}

bool PlayerLevelServices::IsTrickUnlocked(TrickId trickId) const {
    return Core().Context->IsTrickUnlocked(Session.PlayerProgress(), Session.GameData, trickId);
}

bool PlayerLevelServices::CanPayForTrick(TrickId trickId) const {
    // Tests the same command that PayForTrick executes, so the question and the payment cannot
    // drift apart in what they ask of the inventory.
    return Session.CommandProcessor().CheckFast(UseTrickCommand(trickId));
}

void PlayerLevelServices::PayForTrick(TrickId trickId) {
    Session.CommandProcessor().Execute(UseTrickCommand(trickId));
}

void PlayerLevelServices::OnTrickUsed(TrickId trickId) {
    AnalyticsHelper::OnTrickUsed(Session.GameData, Session.PlayerProgress(), trickId);
}

PrizePieceOdds PlayerLevelServices::GetPrizePieceOdds() const {
    const GameData& gameData = Session.GameData;
    const PlayerProgress& progress = Session.PlayerProgress();
    const auto setting = [&](GameSettingId id) { return gameData.Templates().GetGameSetting(id); };

    const int completed = Match3LevelsHelper::GetCompletedSagaLevelCount(progress);
    // The piece is allowed when the setting is on, enough saga levels are completed and this level
    // belongs to a saga group. With an easy start level of 20, 20 completed levels pass and 19 do
    // not. The remaining odds are filled in regardless: DropChance can be 1 while IsAllowed is
    // false.
    return {.IsAllowed = CommonUtils::GetBool(setting(GameSettingId::IsPrizePieceEnabled)) &&
                         completed >= CommonUtils::GetInt(setting(GameSettingId::PrizePieceStartLevelEasy)) &&
                         Match3LevelsHelper::IsSagaGroup(Core().Context->LevelInfo.LevelGroup),
            .IsHardLevelCompleted = completed >= CommonUtils::GetInt(setting(GameSettingId::PrizePieceStartLevelHard)),
            .NeverDropped = progress.PrizePieceState.NeverDropped(),
            .DropChance = PrizePieceHelper::CalculateDropChance(gameData, progress),
            .ConvertBlockerChance = CommonUtils::GetFloat(setting(GameSettingId::PrizePieceConvertBlockerChance))};
}

void PlayerLevelServices::OnLevelRunning(bool isRunning) {
    AnalyticsHelper::SetLevelRunning(isRunning);
}

void PlayerLevelServices::OnBoosterCreated(BoosterId boosterId) {
    AnalyticsHelper::OnLevelBoosterCreated(boosterId);
}

void PlayerLevelServices::OnBonusBoxBoosterCreated(BoosterId boosterId) {
    AnalyticsHelper::OnLevelBonusBoxBoosterCreated(boosterId);
}

void PlayerLevelServices::OnBlockerHit(std::string_view blockerId) {
    AnalyticsHelper::OnLevelBlockerHitted(blockerId);
}

void PlayerLevelServices::OnEvent(const ItemCountChangedEvent&) {
    // The item and its count are not passed on, so a listener learns only that the stock changed
    // and has to ask again for what it shows.
    GlobalEventManager::Publish(Match3StockChangedEvent{});
}

GameSession* LevelSession() {
    if (!M3Core::IsMatch3()) return nullptr;
    // Casting the address instead of the reference makes other services yield null, where a failed
    // reference cast would throw std::bad_cast.
    const auto* player = dynamic_cast<const PlayerLevelServices*>(&Core().Services);
    return player ? &player->Session : nullptr;
}

}  // namespace Kavro::Match3
