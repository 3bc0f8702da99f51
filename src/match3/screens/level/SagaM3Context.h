// A level of the main chain, started from a building: what a win pays, and where the player goes afterwards.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match3/screens/level/WindowedLevel.h"

namespace Kavro::Match3 {

class SagaM3Context : public WindowedM3Context {
public:
    SagaM3Context(Kavro::LevelInfo levelInfo, std::string buildingId, std::vector<BoosterId> selectedBoosters,
                  std::shared_ptr<MateData> mate, std::uint32_t seed, float turnsModificator)
        : WindowedM3Context(std::move(levelInfo), std::move(selectedBoosters), std::move(mate), seed, turnsModificator),
          _startedFromBuildingId(std::move(buildingId)) {}

    Match3GameReason GameReason() const override { return Match3GameReason::Saga; }
    bool ShowStartTaskPanelOnStart() const override;
    bool IsTrickUnlocked(const PlayerProgress& progress, const GameData& gameData, TrickId trickId) const override;
    bool IsValidForPrizePiece() const override { return true; }
    bool IsOfferActiveInMatch3Context(OfferType) const override { return true; }
    std::optional<std::string> GetLevelBuildingId() const override { return _startedFromBuildingId; }

    std::unique_ptr<BaseCommand> CreateStartCommand(GameSession& session) const override;
    WinUIBase& GetWinUI(GameSession& session) const override;

    void OnLevelWon(GameSession& session, const LevelResult& result) override;
    void OnLevelFinished(GameSession& session, const LevelResult& result, std::optional<std::string> buildingId,
                         bool playNextLevelAfterExit) override;

private:
    // Opens or queues the next briefing. Returns the building that the town should show, or nothing to stay here.
    static std::optional<std::string> HandleLevelFinished(GameSession& session, const LevelResult& result,
                                                          const std::string& currentBuildingId);

    std::string _startedFromBuildingId;
};

}  // namespace Kavro::Match3
