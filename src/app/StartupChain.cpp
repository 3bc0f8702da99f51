#include "app/StartupChain.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "app/Features.h"
#include "app/PlatformSpecificFactoryHelper.h"
#include "app/startup/FirstStates.h"
#include "app/startup/LaterStates.h"
#include "app/startup/LoadingStates.h"
#include "app/startup/TownEntryStates.h"
#include "app/startup/WebStates.h"
#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/states/FSM.h"
#include "platform/base/Reset.h"
#include "session/GameSession.h"

namespace Kavro::StartupChain {
namespace {

namespace Factory = PlatformSpecificFactoryHelper;

using MakeState = std::shared_ptr<GameStateBase> (*)(GameSession&);

template <class State>
std::shared_ptr<GameStateBase> Make(GameSession& session) {
    return std::make_shared<State>(session);
}

// A row is a link of the chain or a moment. A link names its state on each build: empty where that build skips it,
// several where that build passes through several states. Where the
// builds differ, the platform factory makes the state, and may make none, for a link that the build passes by. A moment
// runs when the chain enters the next link's state, after the last one has left, and before the new one's own entry:
// its steps are the rows of Features.cpp and of the features' registrations.
struct Row {
    std::string_view Mobile;
    std::string_view Web;
    MakeState Make = nullptr;
    std::optional<Moment> RunsMoment = std::nullopt;
    // For a moment: its steps, or who is to bring them where it has none yet.
    std::string_view Steps = {};
    bool HasNoStepYet = false;
};

constexpr Row StateRow(std::string_view mobile, std::string_view web, MakeState make) {
    return {mobile, web, make};
}

constexpr Row MomentRow(Moment moment, std::string_view steps, bool hasNoStepYet = false) {
    return {{}, {}, nullptr, moment, steps, hasNoStepYet};
}

constexpr Row Chain[] = {
    // Run by the session's construction, before the first state: nothing exists yet but the window manager.
    MomentRow(Moment::SessionCreated, "hooks of the lower tiers; the social network's manager"),
    StateRow("GDPRAcceptState", "GDPRAcceptState", Make<GDPRAcceptState>),
    StateRow("AnalyticsInitState", "AnalyticsInitState", Make<AnalyticsInitState>),
    // Design data, texts, levels and the save's preload; on the web one after another, and the sounds after them.
    StateRow("ThreadedLoadResourcesState", "ResourcesGameDataLoadingState", Factory::CreateGameDataLoadingState),
    StateRow("", "InitializeSoundsState", Make<InitializeSoundsState>),
    // On its way out the session gets its managers and the save is migrated.
    StateRow("LocalPlayerProgressLoadingState", "RemotePlayerProgressLoadingState",
             Factory::CreatePlayerProgressLoadingState),
    MomentRow(Moment::ProgressReady, "the manifest, the legacy sync and the clans begin"),
    MomentRow(Moment::BundlesCache, "old bundles and those of finished offers go"),
    StateRow("ProcessBundlesCacheState", "ProcessBundlesCacheState", Make<ProcessBundlesCacheState>),
    // The mobile build has its texts already, and only chooses the language.
    StateRow("SetLanguageState", "ResourcesLocalesLoadingState", Factory::CreateLocalesLoadingState),
    StateRow("InitABTestsGameState", "InitABTestsGameState", Make<InitABTestsGameState>),
    // The mobile build loaded the levels with the design data.
    StateRow("", "ResourcesLevelsLoadingState", Factory::CreateLevelsLoadingState),
    MomentRow(Moment::SocialNetwork, "the social network starts, and nobody waits for it"),
    StateRow("InitFacebookState", "WebGLInitFacebookState", Factory::CreateFacebookInitState),
    StateRow("InitialLegacySyncState", "", Make<InitialLegacySyncState>),
    MomentRow(Moment::BeforeTown, "the session's start is reported; the tutorials begin"),
    StateRow("LoadInitialGameState", "LoadInitialGameState", Make<LoadInitialGameState>),
    // It makes the town's core and hands it to the film (Factory::CreateIntroVideoState) or to the town state.
    StateRow("InitialTownLoaderState", "InitialTownLoaderState", Make<InitialTownLoaderState>),
    StateRow("InternalIntroVideoState", "HtmlIntroVideoState", nullptr),
    // Run by the town state itself, from the list that the town keeps.
    MomentRow(Moment::TownEntered, "the list of downloadable content is refreshed"),
    MomentRow(Moment::TownResumed, "the gifts from friends are fetched, on entry too", true),
};

std::string_view StateOf(const Row& row, Build build) {
    return build == Build::Mobile ? row.Mobile : row.Web;
}

bool IsLinkOn(const Row& row, Build build) {
    return !row.RunsMoment && !StateOf(row, build).empty();
}

std::optional<std::size_t> FindLink(std::string_view stateName, Build build) {
    for (std::size_t i = 0; i < std::size(Chain); ++i) {
        if (IsLinkOn(Chain[i], build) && StateOf(Chain[i], build) == stateName) return i;
    }
    return std::nullopt;
}

// Runs the moments that lie before a state of the chain as it is entered.
class ChainMoments : public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit ChainMoments(GameSession& session) : _session(session) { Subscribe(); }

    void OnEvent(const OnGameStateEnterEvent& e) override {
        if (&e.GameState->Session() != &_session) return;
        const std::optional<std::size_t> link = FindLink(e.GameState->Name(), CurrentBuild());
        if (!link) return;

        std::size_t first = *link;
        while (first > 0 && Chain[first - 1].RunsMoment) --first;
        for (std::size_t i = first; i < *link; ++i) {
            if (Chain[i].RunsMoment != Moment::SessionCreated) Features::Run(*Chain[i].RunsMoment, _session);
        }
    }

private:
    GameSession& _session;
};

std::unique_ptr<ChainMoments> moments;

const ResetRegistration reset(ResetPhase::Game, [] { moments.reset(); });

}  // namespace

Build CurrentBuild() {
    return Constants::CurrentPlatformIsFacebook() ? Build::Web : Build::Mobile;
}

std::shared_ptr<GameStateBase> Begin(GameSession& session) {
    moments = std::make_unique<ChainMoments>(session);
    return Make<GDPRAcceptState>(session);
}

void MoveOn(GameStateBase& current) {
    const Build build = CurrentBuild();
    const std::optional<std::size_t> link = FindLink(current.Name(), build);
    if (!link) throw std::logic_error(fmt::format("{} is not a link of the start-up chain", current.Name()));

    for (std::size_t i = *link + 1; i < std::size(Chain); ++i) {
        if (!IsLinkOn(Chain[i], build)) continue;
        if (!Chain[i].Make)
            throw std::logic_error(fmt::format("The state {} of the start-up chain is made by the one before it",
                                               StateOf(Chain[i], build)));
        if (auto next = Chain[i].Make(current.Session())) return current.Session().FSM.SetState(std::move(next));
    }
    throw std::logic_error(fmt::format("{} ends the start-up chain", current.Name()));
}

std::vector<std::string_view> StateNames(Build build) {
    std::vector<std::string_view> names;
    for (const Row& row : Chain) {
        if (!IsLinkOn(row, build)) continue;
        std::string_view states = StateOf(row, build);
        while (!states.empty()) {
            const std::size_t end = std::min(states.find(' '), states.size());
            names.push_back(states.substr(0, end));
            states.remove_prefix(std::min(end + 1, states.size()));
        }
    }
    return names;
}

std::vector<Moment> MomentsWithoutSteps() {
    std::vector<Moment> unused;
    for (const Row& row : Chain) {
        if (row.RunsMoment && row.HasNoStepYet) unused.push_back(*row.RunsMoment);
    }
    return unused;
}

}  // namespace Kavro::StartupChain
