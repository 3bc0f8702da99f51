// The one manager of all special events: it reads each event's configuration and level set from its bundle, spawns
// the events, keeps a model for each active one, and hands event levels' results to their models.
#pragma once

#include <set>

#include "events/SEConfig.h"
#include "events/SEModel.h"
#include "offers/BaseOfferManager.h"
#include "town/screen/TownSeams.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

class Match3LevelsData;
class SEMarathonModel;
class SEMarathonConfig;

class SEManager : public BaseOfferManager<SERepository, SEBaseConfig, SEBaseModel, SEStateBase>,
                  public ISubscriber<ShowSEClickedEvent>,
                  public IDecoratorProvider,
                  public IEventMaps {
public:
    static constexpr char StagedEntryType[] = "special_event_staged_default";
    static constexpr char MarathonEntryType[] = "special_event_marathon";

    explicit SEManager(GameSession& gameSession);

    void OnEvent(const ShowSEClickedEvent& e) override;
    std::vector<std::shared_ptr<BaseUIDecorator>> Decorators() const override { return _decorators; }

    /// The bundle's level set, or null (logged) when it is missing or cannot be read.
    std::shared_ptr<const Match3LevelsData> GetLevels(const std::string& bundleId, std::string_view fileName);
    /// The bundle's configuration file read as one kind's; null when it is missing or cannot be read.
    std::shared_ptr<SEConfig> GetSeConfig(const std::string& bundleId, std::string_view fileName);
    std::shared_ptr<SEMarathonConfig> GetMarathonConfig(const std::string& bundleId, std::string_view fileName);
    void TrySpawnAnySe();

    // From the event level's context: the model of the level's group gets them; nothing without one.
    void OnWinMatch3(const Match3::LevelResult& result);
    void OnFinishMatch3(const Match3::LevelResult& result);

    std::vector<std::shared_ptr<BaseOfferModel>> GetAllModelsForState(OfferPanelState offerPanelState) const override;

    std::shared_ptr<SEMarathonModel> GetMarathonModel(std::string_view id) const;
    /// The first marathon, in model order, that stands as a building in the town.
    std::shared_ptr<SEMarathonModel> GetMarathonModelWithBuilding() const;

    bool HasLevelAvailableToPlay(const std::string& eventId) const override;
    void GoToEventMap(const std::string& eventId, bool openBriefing) override;

protected:
    void UpdateConfigs() override;
    void AddModel(const std::shared_ptr<SEStateBase>& state) override;
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;
    void OnOfferFinished(const std::string& id) override;

public:
    void Dispose() override;

private:
    // A level of the event's chain that the set lacks or the board refuses; logged once for the event.
    bool HasPlayableChain(const SERepository& repository);

    // The keys slots of the first running blockers event, at most one of each.
    void InitDecorators();

    std::vector<std::shared_ptr<BaseUIDecorator>> _decorators;
    Owner _analyticsHooks;
    std::set<std::string> _refusedChains;
};

}  // namespace Kavro
