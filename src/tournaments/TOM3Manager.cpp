#include "tournaments/TOM3Manager.h"

#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/screens/level/PlayerLevelServices.h"
#include "session/GameSession.h"
#include "tournaments/TOManager.h"

namespace Kavro {

TOM3Manager::TOM3Manager(Match3::Match3GameStatistics* gameStatistics, GameSession& gameSession)
    : _gameStatistics(gameStatistics), _gameSession(gameSession) {
    Subscribe();
}

void TOM3Manager::PlugIn() {
    Match3::LevelExtensions::Add(Match3::LevelExtensionStage::AfterScreen, []() -> Match3::LevelExtension* {
        Match3::M3Core& core = Match3::M3Core::Instance();
        GameSession* session = Match3::LevelSession();
        // The one question for the colour tournaments stands for every kind.
        if (!session || !core.Context || !core.Context->IsOfferActiveInMatch3Context(OfferType::TO)) return nullptr;
        return Match3::New<TOM3Manager>(core.GameStatistics, *session);
    });
}

void TOM3Manager::OnEvent(const Match3WonEvent&) {
    EnqueueWinPopups();
}

void TOM3Manager::EnqueueWinPopups() {
    const auto* manager = _gameSession.Managers.TryGet<TOManager>();
    if (!manager || !_gameStatistics) return;
    // The bonus tournaments first, then the colour tournaments.
    for (const TournamentType type : {TournamentType::Bonuses, TournamentType::Color}) {
        for (const auto& model : std::vector(manager->AllModels())) {
            if (model->TypedConfig().TournamentType() != type) continue;
            const int score = TOHelper::GetLastGameTOScore(*model, *_gameStatistics, false);
            if (score >= 1) model->EnqueueM3WinPopups(score);
        }
    }
}

void TOM3Manager::Dispose() {
    Unsubscribe();
    _gameStatistics = nullptr;
}

}  // namespace Kavro
