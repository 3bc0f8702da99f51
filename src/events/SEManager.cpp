/*
 * Turns event bundles into running special events. UpdateConfigs fills each repository with a
 * level set and a configuration of the right kind; TrySpawnAnySe starts events from the filled
 * repositories, and AddModel joins a saved state to its repository to build a staged or a marathon
 * model. Both refuse an event whose level chain has a gap. Clicks and level results reach a model
 * by event id, while UpdateOffers and OnTownEnter do nothing as long as IsSEGameState holds. The
 * window decorators are shared by the events: they are made on construction or when an offer
 * starts, and dropped once no event state is active.
 */
#include "events/SEManager.h"

#include "events/MarathonCommands.h"

#include "events/SEDecorators.h"
#include "events/map/SELoader.h"

#include <fmt/format.h>

#include "core/analytics/AnalyticEventData.h"
#include "core/log/GameLogger.h"
#include "events/Marathon.h"
#include "events/SECommands.h"
#include "events/SELevel.h"
#include "gamedata/GameDataLoading.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "match3/engine/level/LevelResult.h"
#include "offers/OfferResources.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/offers/OfferCommands.h"

namespace Kavro {

SEManager::SEManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType(StagedEntryType);
    AddSupportedManifestEntryType(MarathonEntryType);
    SetCurrentGeneration(OfferGenerationsConfig::SE);
    SetOfferType(OfferType::SE);
    // The offers run on the event's map as they do in the town.
    AddSEGameState(typeid(SEGameState));
    // Needed here as well as in OnOfferStarted, so that events already active in the saved
    // progress have their decorators without a new start.
    InitDecorators();

    // The levels of a roll-back event tell which of its loops they were played in.
    AnalyticsHelper::LevelHooks().ExtendLevelEvent.Add(
        &_analyticsHooks, [](const PlayerProgress& progress, const std::string& group, AnalyticEventData& event) {
            // The level's group is looked up as an event id; a group that is not an active
            // roll-back event finds no state and leaves the analytics event unchanged.
            if (const auto state = progress.OffersState.GetActiveOffer<SEStateRollBack>(group))
                event.AddParam("loop_id", state->RollbackLoopId);
        });
}

void SEManager::OnEvent(const ShowSEClickedEvent& e) {
    if (const auto model = GetModel(e.Id)) model->OnIconSlotClicked();
}

std::shared_ptr<const Match3LevelsData> SEManager::GetLevels(const std::string& bundleId, std::string_view fileName) {
    const std::optional<std::string> text = OfferResources::GetLevelsTextAsset(_gameSession, bundleId, fileName);
    if (!text) return nullptr;
    // A parse error ends here as a null result, so UpdateConfigs can pass over this bundle and go
    // on to the next one.
    try {
        return GameDataLoading::ParseLevels(*text);
    } catch (const std::exception& error) {
        GameLogger::LogWarning(
            fmt::format("The levels of the event bundle {} can't be read: {}", bundleId, error.what()), LogTag::SECore);
        return nullptr;
    }
}

void SEManager::UpdateConfigs() {
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) continue;
        const std::string bundleId = repository->Entry().BundleId();
        std::optional<OfferResourcesConfig> resources = GetOfferResourcesConfig(bundleId);
        if (!resources) return;

        const std::string configFile = resources->GetResourceName("config");
        // This first read serves to learn the eventType; the same file is read again below as the
        // configuration class that the type calls for.
        auto base = GetConfig(bundleId, configFile);
        auto levels = GetLevels(bundleId, resources->GetResourceName("levels"));
        // Nothing has been stored in the repository yet, so one skipped here stays as it was and
        // is tried again on the next call.
        if (!base || !levels) continue;

        repository->SetOfferResourcesConfig(std::move(resources));
        repository->SetMatch3LevelsData(std::move(levels));
        // The configuration is set last and only if its typed read succeeds, since TrySpawnAnySe
        // takes HasConfig as the sign that the repository is ready to use.
        if (base->eventType == SEType::staged_default) {
            if (auto staged = GetSeConfig(bundleId, configFile)) repository->SetConfig(std::move(staged));
        } else if (auto marathon = GetMarathonConfig(bundleId, configFile)) {
            repository->SetConfig(std::move(marathon));
        }
    }
}

std::shared_ptr<SEConfig> SEManager::GetSeConfig(const std::string& bundleId, std::string_view fileName) {
    // A failed read drops this object with whatever was filled in so far, so callers need to test
    // only the pointer.
    auto config = std::make_shared<SEConfig>();
    return ReadConfig(bundleId, fileName, *config) ? config : nullptr;
}

std::shared_ptr<SEMarathonConfig> SEManager::GetMarathonConfig(const std::string& bundleId, std::string_view fileName) {
    auto config = std::make_shared<SEMarathonConfig>();
    return ReadConfig(bundleId, fileName, *config) ? config : nullptr;
}

// Walks the levels from 1 up to the configured total and stops at the first one the set cannot
// give. With a total of 5 and no level 3, it looks at 1, 2 and 3 and returns false; a total of 0
// passes. The configuration and the level data are dereferenced unchecked, so both must be loaded
// before the call.
bool SEManager::HasPlayableChain(const SERepository& repository) {
    const int total = repository.Config()->GetTotalLevelsCount();
    for (int level = 1; level <= total; ++level) {
        if (repository.LevelsData->GetLevelStructure(level, true)) continue;
        // The insertion succeeds only the first time for an id, so the warning is logged once
        // although the chain is checked again on each call.
        if (_refusedChains.insert(repository.Entry().Id()).second) {
            GameLogger::LogWarning(fmt::format("The event {} does not start: its level {} is missing or refused",
                                               repository.Entry().Id(), level),
                                   LogTag::SECore);
        }
        return false;
    }
    return true;
}

void SEManager::TrySpawnAnySe() {
    for (const auto& repository : std::vector(_repositories)) {
        // HasConfig has to be tested first, because HasPlayableChain dereferences the
        // configuration.
        if (!repository->HasConfig() || !HasPlayableChain(*repository)) continue;
        // The loop does not track which events are already running, so the command must cope with
        // being sent again on later updates and town entries.
        TryExecute(SpawnSeCommand(repository->Entry(), repository->Config()));
    }
}

void SEManager::AddModel(const std::shared_ptr<SEStateBase>& state) {
    const auto repository = GetRepository(state->Id, true);
    if (!repository || !HasPlayableChain(*repository)) return;
    // A marathon taken over from the older client learns its stage before its model sees it.
    _gameSession.CommandProcessor().TryExecute(ValidateMarathonCommand(state, repository->Config()));
    // The configuration's eventType and the class of the saved state must agree. A staged
    // configuration with a marathon state, for example, fails the cast, leaves this null and ends
    // in the warning below.
    std::shared_ptr<SEBaseModel> model;
    if (repository->Config()->eventType == SEType::staged_default) {
        const auto staged = std::dynamic_pointer_cast<SEStateDefault>(state);
        if (staged && repository->GetSEConfig<SEConfig>())
            model = std::make_shared<SEModel>(_gameSession, repository, staged, *repository->ResourcesConfig());
    } else if (const auto marathon = std::dynamic_pointer_cast<SEStateMarathon>(state);
               marathon && repository->GetSEConfig<SEMarathonConfig>()) {
        model = std::make_shared<SEMarathonModel>(_gameSession, repository, marathon, *repository->ResourcesConfig());
    }
    if (!model) {
        GameLogger::LogWarning("The event " + state->Id + " has a configuration of another kind than its saved state",
                               LogTag::Trash);
        return;
    }
    // The model joins the list before Initialize, so code that Initialize reaches can already find
    // it there.
    PushModel(model);
    model->Initialize();
}

std::vector<std::shared_ptr<BaseOfferModel>> SEManager::GetAllModelsForState(OfferPanelState offerPanelState) const {
    if (offerPanelState == OfferPanelState::Se) return {};
    return AllOfferModels();
}

std::shared_ptr<SEMarathonModel> SEManager::GetMarathonModel(std::string_view id) const {
    // The cast gives null both for an unknown id and for an event that is not a marathon, so one
    // check covers both.
    return std::dynamic_pointer_cast<SEMarathonModel>(GetModel(id));
}

std::shared_ptr<SEMarathonModel> SEManager::GetMarathonModelWithBuilding() const {
    for (const auto& model : _models) {
        auto marathon = std::dynamic_pointer_cast<SEMarathonModel>(model);
        if (marathon && marathon->MarathonConfig()->MapEntranceEnabled) return marathon;
    }
    return nullptr;
}

void SEManager::OnWinMatch3(const Match3::LevelResult& result) {
    if (const auto model = GetModel(result.LevelInfo.LevelGroup)) model->OnWinMatch3(result);
}

void SEManager::OnFinishMatch3(const Match3::LevelResult& result) {
    if (const auto model = GetModel(result.LevelInfo.LevelGroup)) model->OnFinishMatch3(result);
}

void SEManager::UpdateOffers() {
    if (IsSEGameState) return;
    TrySpawnAnySe();
    const auto* welcome = UiManager::GetUI<SEWelcomePopup>();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<SEStateDefault>()) {
        // An event is not finished while its welcome window is still open; an update after the
        // window has closed does it.
        if (welcome && !welcome->IsClosed() && welcome->EventId() == state->Id) continue;
        TryExecute(FinishExpiredOfferCommand(state->Id));
    }
    for (std::size_t i = 0; i < _models.size(); ++i) {
        // The local pointer keeps the model alive during its own update, and the index avoids
        // iterators that a change to the list would invalidate.
        const auto model = _models[i];
        model->OnUpdateOffers();
    }
}

void SEManager::OnTownEnter() {
    if (IsSEGameState) return;
    TrySpawnAnySe();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<SEStateDefault>()) {
        // Completion needs the configuration held by the model, so a state without a model is
        // passed over. It runs before the two loops below, which then work on the states it
        // leaves.
        if (const auto model = GetModel(state->Id)) TryExecute(CompleteSECommand(state->Id, model->SEConfigBase()));
    }
    // Two separate passes, so that the models have all been updated before the first one handles
    // the town entry. Each pass walks a copy, as a handler may change the list.
    for (const auto& model : std::vector(_models)) model->OnUpdateOffers();
    for (const auto& model : std::vector(_models)) model->OnTownEnter();
}

void SEManager::OnOfferStarted(const std::string& id) {
    InitDecorators();
    if (const auto model = GetModel(id)) model->OnOfferStarted();
}

void SEManager::InitDecorators() {
    // Compares the exact dynamic type, which makes repeated calls harmless: a decorator already in
    // the list is not added twice.
    const auto holds = [this](const std::type_info& type) {
        return std::ranges::any_of(_decorators, [&type](const auto& decorator) { return typeid(*decorator) == type; });
    };
    if (!_gameSession.PlayerProgress().OffersState.GetActiveOffers<SEStateMarathon>().empty() &&
        !holds(typeid(MarathonPreDefeatUiDecorator)))
        _decorators.push_back(std::make_shared<MarathonPreDefeatUiDecorator>());
    if (!holds(typeid(SEPreDefeatUiDecorator))) _decorators.push_back(std::make_shared<SEPreDefeatUiDecorator>());
    const auto blockers = _gameSession.PlayerProgress().OffersState.GetActiveOffers<SEStateBlockers>();
    if (!blockers.empty()) {
        // The id is fixed when the decorators are made and comes from the front blockers event
        // alone; a second one running beside it adds none.
        const std::string& id = blockers.front()->Id;
        if (!holds(typeid(SEBriefingDecorator))) _decorators.push_back(std::make_shared<SEBriefingDecorator>(id));
        if (!holds(typeid(SEMatch3WinDecorator))) _decorators.push_back(std::make_shared<SEMatch3WinDecorator>(id));
    }
    if (!holds(typeid(SERollBackBriefingDecorator)))
        _decorators.push_back(std::make_shared<SERollBackBriefingDecorator>());
}

void SEManager::OnOfferFinished(const std::string&) {
    // With no event left running, the next start makes them anew, for the blockers event that then runs.
    if (!_gameSession.PlayerProgress().OffersState.GetActiveOffers<SEStateBase>().empty()) return;
    // Decorators() hands out shared pointers, so clearing the list might not destroy the objects;
    // they are disposed explicitly first.
    for (const auto& decorator : _decorators) decorator->Dispose();
    _decorators.clear();
}

bool SEManager::HasLevelAvailableToPlay(const std::string& eventId) const {
    const auto model = GetModel(eventId);
    return model && model->SEHasLevelAvailableToPlay();
}

void SEManager::GoToEventMap(const std::string& eventId, bool openBriefing) {
    _gameSession.FSM.SetState(std::make_shared<ToSELoaderState>(
        _gameSession, eventId, SENoLevel, SENoLevel,
        openBriefing ? SECoreInitialAction::OpenBriefing : SECoreInitialAction::None));
}

void SEManager::Dispose() {
    BaseOfferManager::Dispose();
    for (const auto& decorator : _decorators) decorator->Dispose();
}

}  // namespace Kavro
