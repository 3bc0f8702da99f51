/*
 * Assembles what the game itself and its live features contribute, as rows of data, and turns them
 * into managers, start-up steps and entries in the lists of other subsystems. The game's own rows
 * are written here and the features' rows come from the functions in LiveFeatures, which are
 * called again whenever a list is needed. Creating a session runs the SessionCreated steps, the
 * last of the game's own being RegisterLiveFeatures, so a feature's own steps of that moment find
 * its rows handed over. Managers are made in the order of one fixed list of names, wherever their
 * rows were declared.
 */
#include "app/Features.h"
#include "app/features/LiveFeatures.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "analytics/AnalyticsManager.h"
#include "app/PlatformSpecificFactoryHelper.h"
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/web/FBJSHelper.h"
#include "cutscenes/CutsceneManager.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/OldSaveFiles.h"
#include "match3/engine/level/LevelCheck.h"
#include "match3/screens/common/PlugIntoTown.h"
#include "platform/base/Reset.h"
#include "platform/web/LocalWebPage.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/levels/LevelsManager.h"
#include "progress/levels/M3WinsManager.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "shop/purchases/PurchaseFlow.h"
#include "social/profile/AvatarsManager.h"
#include "social/profile/ProfileSettingsUI.h"
#include "social/sessions/SessionsManager.h"
#include "town/collections/CollectionsManager.h"
#include "town/news/NewsGiftItems.h"
#include "town/quests/QuestManager.h"
#include "town/returnvisit/ReturnVisitManager.h"
#include "town/screen/TownLoading.h"
#include "town/screen/TownSeams.h"
#include "tutorials/level/Match3MechanicTutorialManager.h"
#include "tutorials/overlay/TutorialWindows.h"
#include "ui/messages/CommonStateHandlers.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/DeviceButtonsManager.h"
#include "ui/windows/UiManager.h"

namespace Kavro::Features {
namespace {

// The live features, each by the function of its file under app/features/. A feature adds one line here.
constexpr FeatureRegistration (*LiveFeatures[])() = {
    RegisterContentDelivery, RegisterLegacySync,     RegisterClans,       RegisterGifts,
    RegisterPlayerServices,  RegisterOffers,         RegisterUniquePack,  RegisterNewsMessages,
    RegisterRegularOffer,    RegisterSegmentedOffer, RegisterCasketOffer, RegisterLanternOffer,
    RegisterNewTownOffer,    RegisterSpecialEvents,  RegisterTournaments, RegisterBattlePass,
    RegisterFollowingOffer,  RegisterPioneerOffer,   RegisterBlackFriday, RegisterTrainRace,
    RegisterCryptexOffer,    RegisterStrongboxOffer};

// Calls each feature's function afresh, so callers own the result and may move rows out of it. It
// runs for each moment, each manager table and each registration, so a feature's function should
// only build rows; work with lasting effects belongs in the callbacks inside them.
std::vector<FeatureRegistration> Registrations() {
    std::vector<FeatureRegistration> all;
    for (const auto registration : LiveFeatures) all.push_back(registration());
    return all;
}

// A new manager row needs its name here, spelled exactly as in the row, or PlaceOf throws while
// the table is built. The reverse is allowed: a name without a row is simply not used. Put a name
// after those of the managers that it looks up while it is made.
constexpr std::string_view Order[] = {
    "IPlayerProgressSaveManager",
    "LegacySyncManager",
    "InAppPurchaseGameManager",
    "ReturnVisitManager",
    "SessionsManager",
    "RateUsManager",
    "IAchievementsManager",
    "UIDecorator",
    "CollectionsManager",
    "ClansManager",
    "GiftsManager",
    "QuestManager",
    "CutsceneManager",
    // Ours: what asks a player for a name before the first change of the profile.
    "IPlayerNamePrompt",
    "LevelsManager",
    "AvatarsManager",
    "ManifestManager",
    "LoadableContentManager",
    "OfferPackManager",
    "UPManager",
    "SOManager",
    "SEManager",
    // Ours: the marathon's building in the town, and the way into a marathon from the town.
    "ITownMarathon",
    "TOManager",
    "TOMManager",
    "TOAManager",
    "COManager",
    // Ours: what takes over the tap on a restored building, to tell a story before its briefing.
    "IBuildingTapInterceptor",
    "ROManager",
    "SBOManager",
    "BFManager",
    "NMManager",
    "MCOManager",
    "LOManager",
    "BPManager",
    "NTManager",
    "TROManager",
    "POManager",
    "FOManager",
    "AllOffersManager",
    // Ours: the running event that pays a mate, for the mate window.
    "SEMateSource",
    "ChargeManager",
    // Not on the web build.
    "PlayerProgressSaviourManager",
    "NotificationsManager",
    "BugReporterManager",
    "M3WinsManager",
    "GameDataUpdateManager",
    "LevelsUpdateManager",
    "LocalesUpdateManager",
    "DeviceButtonsManager",
    "TownCacheManager",
};

// Local, or on the web build remote.
void CreateProgressSaveManager(GameSession& session) {
    // A save manager that was registered beforehand stays in use.
    if (!session.Managers.Has<IPlayerProgressSaveManager>())
        session.Managers.Add(PlatformSpecificFactoryHelper::CreatePlayerProgressSaveManager(session));
}

// The position of a row in this list doesn't matter, since ManagerTable sorts by Order. The save
// manager's row is written by hand because its class is chosen by platform at run time, while
// ManagerRow::Of makes one class fixed at compile time. Where two types are given, the first is
// the class made and the second the interface it is registered under.
std::vector<ManagerRow> GameManagers() {
    return {
        {"IPlayerProgressSaveManager", &typeid(IPlayerProgressSaveManager), {}, CreateProgressSaveManager},
        ManagerRow::Of<InAppPurchaseGameManager>("InAppPurchaseGameManager"),
        ManagerRow::Of<ReturnVisitManager>("ReturnVisitManager"),
        ManagerRow::Of<SessionsManager>("SessionsManager"),
        ManagerRow::Of<UIDecorator>("UIDecorator"),
        ManagerRow::Of<CollectionsManager>("CollectionsManager"),
        ManagerRow::Of<QuestManager>("QuestManager"),
        ManagerRow::Of<CutsceneManager>("CutsceneManager"),
        ManagerRow::Of<PlayerNamePrompt, IPlayerNamePrompt>("IPlayerNamePrompt"),
        ManagerRow::Of<LevelsManager>("LevelsManager"),
        ManagerRow::Of<AvatarsManager>("AvatarsManager"),
        ManagerRow::Of<M3WinsManager>("M3WinsManager"),
        ManagerRow::Of<DeviceButtonsManager>("DeviceButtonsManager"),
        ManagerRow::Of<TownCacheManager>("TownCacheManager"),
    };
}

// Counts from 0: "IPlayerProgressSaveManager" gives 0 and "UIDecorator" gives 7. An unknown name
// throws instead of going to the end, where its manager could be made after one that looks it up.
std::size_t PlaceOf(std::string_view name) {
    const auto found = std::ranges::find(Order, name);
    if (found == std::end(Order))
        throw std::invalid_argument(fmt::format("{} has no place in the manager order (Features.cpp)", name));
    return static_cast<std::size_t>(found - std::begin(Order));
}

// Gives handler classes of different types one common signature, so that they can stand side by
// side in the SharedHandlers list.
template <class Handlers>
std::unique_ptr<SubscriberBase> MakeHandlers(GameSession& session) {
    return std::make_unique<Handlers>(session);
}

// What every game state handles while it is current.
void ShareStateHandlers(GameSession&) {
    // Assigns the whole list instead of adding to it, so running the step for a second session
    // doesn't double the handlers.
    GameStateBase::Hooks().SharedHandlers = {MakeHandlers<CommonStateHandlers>, MakeHandlers<PurchaseFlow>};
}

// The web build has its player from the page, which is the desktop's stand-in unless a test has given its own.
void CreateSocialNetwork(GameSession& session) {
    // The page has to be set before the manager below is created, because the web build's manager
    // takes its player from it. A page that is already there is kept.
    if (Constants::CurrentPlatformIsFacebook() && !FBJSHelper::HasPage())
        FBJSHelper::SetPage(std::make_unique<LocalWebPage>());
    if (!session.Managers.Has<IFacebookManager>())
        session.Managers.Add(PlatformSpecificFactoryHelper::CreateFacebookManager(session));
    // Done whether or not the manager was made here, so analytics also follow one that was
    // registered earlier. TryGet is used because the session may have no such network.
    AnalyticsManager::Instance().SetSocialNetwork(session.Managers.TryGet<IAnalyticsSocialNetwork>());
}

// A player who was logged in before is logged in again, unnoticed. The web build's own state logs in.
void StartSocialNetwork(GameSession& session) {
    if (Constants::CurrentPlatformIsFacebook()) return;
    auto& account = session.Managers.Get<IFacebookManager>();
    // The login waits for the initialization to call back. The callback ignores its argument and
    // asks the account itself; a player who isn't authenticated is left alone, with no login
    // started.
    account.Initialize({&account, [&account](bool) {
                            if (account.IsAuthenticated()) account.LoginAndLoadUserData(false);
                        }});
}

// Within a moment they run from the top down, ahead of the live features' steps.
std::vector<MomentStep> GameSteps() {
    // The order within a moment matters. Analytics are prepared before the social network step
    // hands them a network, and the live features are registered last, so that what the earlier
    // steps plug in is already there.
    return {
        {Moment::SessionCreated, "level screens", [](GameSession&) { PlugScreensIntoTown(); }},
        {Moment::SessionCreated, "level checks",
         [](GameSession&) { Match3LevelData::BoardCheck() = Match3::CheckLevelBuilds; }},
        {Moment::SessionCreated, "analytics", [](GameSession&) { AnalyticsManager::Prepare(); }},
        {Moment::SessionCreated, "state handlers", ShareStateHandlers},
        {Moment::SessionCreated, "social network", CreateSocialNetwork},
        {Moment::SessionCreated, "mechanic tutorials", [](GameSession&) { Match3MechanicTutorialManager::PlugIn(); }},
        {Moment::SessionCreated, "full lives",
         [](GameSession&) {
             // The inner session is the one passed when the window is asked for, not the one for
             // which this step ran.
             NewsGiftItem::ShowFullLivesWith() = [](GameSession& session) {
                 UiManager::GetOrCreateUi<TutorialFullLivesUI>(session).Initialize();
             };
         }},
        {Moment::SessionCreated, "live features", RegisterLiveFeatures},
        {Moment::SocialNetwork, "social network", StartSocialNetwork},
        {Moment::BeforeTown, "session start",
         [](GameSession& session) { AnalyticsHelper::OnSessionStart(session.GameData, session.PlayerProgress()); }},
        {Moment::BeforeTown, "tutorials",
         [](GameSession& session) { TutorialManager::Instance().Initialize(session); }},
    };
}

// Names what the analytics call the screen while a feature's state is current.
class ScreenContexts : public ISubscriber<OnGameStateEnterEvent> {
public:
    // Takes the rows before subscribing, so they are in place when the first event arrives.
    explicit ScreenContexts(std::vector<ScreenContextRow> rows) : _rows(std::move(rows)) { Subscribe(); }

    // Compares the exact class of the state, so a class derived from a row's state doesn't match.
    // With two rows for one state the later one wins, and a state without a row leaves the
    // variable as it was. The event must carry a state, since typeid of a null one throws.
    void OnEvent(const OnGameStateEnterEvent& e) override {
        for (const ScreenContextRow& row : _rows) {
            if (typeid(*e.GameState) == *row.State) Analytics().SetVar(AnalyticsVar::Screen, row.Screen);
        }
    }

private:
    std::vector<ScreenContextRow> _rows;
};

// Kept per process and not per session: a second session without a reset in between finds it true
// and registers nothing again.
bool registered = false;
std::unique_ptr<ScreenContexts> screenContexts;

// Both are cleared together, so the next SessionCreated hands over the rows again and makes a new
// ScreenContexts.
const ResetRegistration reset(ResetPhase::Game, [] {
    registered = false;
    screenContexts.reset();
});

}  // namespace

// Steps of other moments are passed over without changing the order of the rest. Each step is
// guarded separately, so one failure doesn't end the loop.
void Run(Moment moment, GameSession& session) {
    for (const MomentStep& step : MomentSteps()) {
        if (step.When == moment) Guarded([&] { step.Run(session); });
    }
}

std::span<const std::string_view> ManagerOrder() {
    return Order;
}

// Joins the rows, rejects duplicate names and sorts by place. The place in Order alone decides;
// the Needs of a row are not consulted here, so a change to them moves nothing.
std::vector<ManagerRow> ManagerTable() {
    std::vector<ManagerRow> rows = GameManagers();
    for (FeatureRegistration& feature : Registrations()) std::ranges::move(feature.Managers, std::back_inserter(rows));

    for (const ManagerRow& row : rows) {
        // Each row also counts itself, so 1 is the normal result; a feature that reuses the name
        // "QuestManager" makes it 2 and throws.
        if (std::ranges::count(rows, row.Name, &ManagerRow::Name) > 1)
            throw std::invalid_argument(fmt::format("Two manager rows are called {}", row.Name));
    }
    // A feature's row for "LegacySyncManager" is appended after all the game's own rows, yet its
    // place 1 moves it between the save manager at 0 and "InAppPurchaseGameManager" at 2.
    std::ranges::stable_sort(rows, {}, [](const ManagerRow& row) { return PlaceOf(row.Name); });
    return rows;
}

// Unlike the steps in Run, nothing is caught here: an exception from one manager leaves the later
// ones unmade and reaches the caller. Rows built by ManagerRow::Of skip a key that the session
// already has, so a manager added beforehand takes the place of the usual one.
void CreateManagers(GameSession& session) {
    for (const ManagerRow& row : ManagerTable()) row.Make(session);
}

std::vector<MomentStep> MomentSteps() {
    std::vector<MomentStep> steps = GameSteps();
    // Features follow in the order of LiveFeatures, and the steps of one feature in the order it
    // added them.
    for (FeatureRegistration& feature : Registrations())
        std::ranges::move(feature.MomentSteps, std::back_inserter(steps));
    return steps;
}

void RegisterLiveFeatures(GameSession& session) {
    // Sets the flag and tests its old value in one step: the first call sees false and goes on,
    // later ones see true and return.
    if (std::exchange(registered, true)) return;

    std::vector<ScreenContextRow> screens;
    for (FeatureRegistration& feature : Registrations()) {
        for (SavedSubStateSlot& slot : feature.SavedStates) PlayerProgress::RegisterSubState(std::move(slot));
        std::ranges::move(feature.Sales, std::back_inserter(ShopHooks::Instance().SaleHandlers));
        // The panel calls its sources with the panel alone, so the session is bound in here. The
        // row's function is moved into the callback because the row itself is gone when this
        // method ends.
        for (TownIconRow& icon : feature.TownIcons) {
            TownOffersPanel::AddSource(icon.Kind, {&session, [&session, refresh = std::move(icon.Refresh)](
                                                                 TownOffersPanel& panel) { refresh(session, panel); }});
        }
        for (const QueueStateRow& row : feature.QueueStates) AddQueueState(*row.Queue, *row.State);
        for (TutorialRow& row : feature.Tutorials) TutorialManager::AddTutorial(row.Name, std::move(row.Make));
        for (MigrationStep& step : feature.MigrationSteps) MigrateCommand::AddStep(std::move(step));
        for (const OldOfferRow& row : feature.OldOffers)
            AirToVelqorMigrateHelper::RegisterOfferConverter(row.OldType, row.Convert);
        for (LevelResultStep& step : feature.LevelResultSteps)
            LevelResultSteps::Add(step.Stage, std::move(step.Name), std::move(step.Apply));
        // Gathered over all features first, since one ScreenContexts object serves them all.
        std::ranges::move(feature.ScreenContexts, std::back_inserter(screens));
        for (PassTaskRow& row : feature.PassTasks) BPTaskFactory::AddType(row.Type, std::move(row.Make));
    }
    screenContexts = std::make_unique<ScreenContexts>(std::move(screens));

    // The town runs the steps of its own moments itself.
    for (MomentStep& step : MomentSteps()) {
        // The flag tells the two moments apart: a TownResumed step is added with true, a
        // TownEntered step with false. Steps of other moments stay with Run.
        if (step.When == Moment::TownEntered || step.When == Moment::TownResumed)
            AddTownVisitStep({step.Name, step.When == Moment::TownResumed, std::move(step.Run)});
    }
}

// The three functions are given by position: Exists, Load, Convert. Load and Convert turn a
// missing result into an empty text, which is how OlderClientSave reports failure.
OlderClientSave OlderClient() {
    return {AirLocalStateFileUtils::AirFileExists,
            [](const GameData& gameData) { return AirToVelqorMigrateHelper::LoadAirStateFile(gameData).value_or(""); },
            [](const std::string& text, const GameData& gameData) {
                return AirToVelqorMigrateHelper::ConvertStateAirToVelqor(text, gameData).value_or("");
            }};
}

}  // namespace Kavro::Features
