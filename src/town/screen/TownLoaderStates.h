// The ways into a town behind a curtain: back from another screen, or on from another town.
//
//     session.FSM.SetState(std::make_shared<ToTownLoaderState>(session, TownCoreInitialAction::JumpToBuilding, id));
#pragma once

#include <memory>
#include <string>

#include "platform/base/Enum.h"
#include "town/screen/TownState.h"
#include "ui/loading/CurtainSequence.h"

namespace Kavro {

// What the town does first, with the building or event whose id the loader is given.
KAVRO_ENUM(TownCoreInitialAction, None, JumpToBuilding, HighlightBuilding, OpenMarathon, OpenBriefing)

// A play state derives from this when the town's music plays on its screen too.
struct IPlaysTownTheme {};

// The event's map and the train race's map go over to each other with the town's music playing on, and the battle
// pass's map goes over to the event's so too. Their loaders and play states are marked so, for the others to tell.
struct IEventMapScreen {};
struct ITrainMapScreen {};

class BaseTownLoaderState : public CurtainLoaderState {
protected:
    explicit BaseTownLoaderState(GameSession& gameSession);

    // Adds the steps that load and set up the active town between the given ones, and starts.
    void LoadTownBetween(CurtainSteps closing, std::shared_ptr<BaseLoadWithCurtainState> opening,
                         TownCoreInitialAction initialAction, std::string id);

    std::shared_ptr<TownCore> _townCore;

private:
    void RunInitialAction(TownCoreInitialAction action, const std::string& id);
    std::shared_ptr<GameStateBase> CreatePlayState() override;
};

class ToTownLoaderState : public BaseTownLoaderState {
public:
    explicit ToTownLoaderState(GameSession& gameSession,
                               TownCoreInitialAction townCoreInitialAction = TownCoreInitialAction::None,
                               std::string id = {});

private:
    void OnEnterFrom(GameStateBase* from) override;
};

// The main town's id is empty.
class ToNewTownLoaderState : public BaseTownLoaderState, public IKeepsTownTheme {
public:
    ToNewTownLoaderState(GameSession& gameSession, std::string townId,
                         TownCoreInitialAction townCoreInitialAction = TownCoreInitialAction::None,
                         std::string id = {});

private:
    void OnEnterFrom(GameStateBase* from) override;

    std::string _townId;
};

}  // namespace Kavro
