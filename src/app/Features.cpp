#include "app/Features.h"

#include <algorithm>

#include "analytics/AnalyticsManager.h"
#include "cutscenes/CutsceneManager.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/LegacySyncManager.h"
#include "legacy/OldSaveFiles.h"
#include "progress/levels/LevelsManager.h"
#include "progress/levels/M3WinsManager.h"
#include "progress/save/PlayerProgressSaveLocalManager.h"
#include "session/GameSession.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "shop/purchases/PurchaseFlow.h"
#include "social/account/MobileFacebookManager.h"
#include "social/profile/AvatarsManager.h"
#include "social/profile/ProfileSettingsUI.h"
#include "social/sessions/SessionsManager.h"
#include "town/collections/CollectionsManager.h"
#include "town/map/TownScenery.h"
#include "town/quests/QuestManager.h"
#include "town/returnvisit/ReturnVisitManager.h"
#include "town/screen/TownLoading.h"
#include "tutorials/TutorialManager.h"
#include "tutorials/level/Match3MechanicTutorialManager.h"
#include "ui/messages/CommonStateHandlers.h"
#include "ui/windows/DeviceButtonsManager.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro::Features {
namespace {

using Step = void (*)(GameSession&);

// Makes a T from what it needs of the session, and registers it under Key.
template <class T, class Key = T>
void Manager(GameSession& session) {
    if (session.Managers.Has<Key>()) return;

    std::unique_ptr<T> manager;
    if constexpr (std::constructible_from<T, GameSession&>) {
        manager = std::make_unique<T>(session);
    } else if constexpr (std::constructible_from<T, GameData&, PlayerProgress&>) {
        manager = std::make_unique<T>(session.GameData, session.PlayerProgress());
    } else if constexpr (std::constructible_from<T, GameData&>) {
        manager = std::make_unique<T>(session.GameData);
    } else {
        manager = std::make_unique<T>();
    }

    [[maybe_unused]] T& made = *manager;
    session.Managers.Add<Key>(std::move(manager));
    if constexpr (std::derived_from<T, IDecoratorProvider>)
        session.Managers.Get<UIDecorator>().AddDecoratorProvider(made);
}

struct ManagerRow {
    int place;
    Step create;
};

// A manager may look up the earlier ones while it is made, and they are disposed in the same order. The gaps in the
// places are kept for features that are not built.
constexpr ManagerRow Managers[] = {
    {1, Manager<PlayerProgressSaveLocalManager, IPlayerProgressSaveManager>},
    {2, Manager<LegacySyncManager, IPendingSyncData>},

    {3, Manager<InAppPurchaseGameManager>},
    {4, Manager<ReturnVisitManager>},
    {5, Manager<SessionsManager>},

    {8, Manager<UIDecorator>},
    {9, Manager<CollectionsManager>},

    {12, Manager<QuestManager>},
    {13, Manager<CutsceneManager>},
    {13, Manager<PlayerNamePrompt, IPlayerNamePrompt>},
    {14, Manager<LevelsManager>},
    {15, Manager<AvatarsManager>},

    {42, Manager<M3WinsManager>},

    {46, Manager<DeviceButtonsManager>},
    {47, Manager<TownCacheManager>},
};
static_assert(std::ranges::is_sorted(Managers, {}, &ManagerRow::place));

template <class Handlers>
std::unique_ptr<SubscriberBase> MakeHandlers(GameSession& session) {
    return std::make_unique<Handlers>(session);
}

// What every game state handles while it is current.
void ShareStateHandlers(GameSession&) {
    GameStateBase::Hooks().SharedHandlers = {MakeHandlers<CommonStateHandlers>, MakeHandlers<PurchaseFlow>};
}

void CreateSocialNetwork(GameSession& session) {
    Manager<MobileFacebookManager, IFacebookManager>(session);
    AnalyticsManager::Instance().SetSocialNetwork(session.Managers.TryGet<IAnalyticsSocialNetwork>());
}

// A player who was logged in before is logged in again, unnoticed.
void StartSocialNetwork(GameSession& session) {
    auto& account = session.Managers.Get<IFacebookManager>();
    account.Initialize({&account, [&account](bool) {
                            if (account.IsAuthenticated()) account.LoginAndLoadUserData(false);
                        }});
}

struct StepRow {
    Moment moment;
    Step run;
};

// Within a moment they run from the top down.
constexpr StepRow Steps[] = {
    {Moment::SessionCreated, [](GameSession&) { TownScenery::PrefetchGround(); }},
    {Moment::SessionCreated, [](GameSession&) { AnalyticsManager::Prepare(); }},
    {Moment::SessionCreated, ShareStateHandlers},
    {Moment::SessionCreated, CreateSocialNetwork},
    {Moment::SessionCreated, [](GameSession&) { Match3MechanicTutorialManager::PlugIn(); }},
    {Moment::ProgressReady, [](GameSession& session) { session.Managers.Get<LegacySyncManager>().Initialize(); }},
    {Moment::SocialNetwork, StartSocialNetwork},
    {Moment::BeforeTown, [](GameSession& session) { TutorialManager::Instance().Initialize(session); }},
};

}  // namespace

void Run(Moment moment, GameSession& session) {
    for (const StepRow& step : Steps) {
        if (step.moment == moment) Guarded([&] { step.run(session); });
    }
}

void CreateManagers(GameSession& session) {
    for (const ManagerRow& row : Managers) row.create(session);
}

OlderClientSave OlderClient() {
    return {AirLocalStateFileUtils::AirFileExists, [](const GameData& gameData) {
                const std::optional<std::string> text = AirToVelqorMigrateHelper::LoadAirStateFile(gameData);
                if (!text || text->empty()) return std::string();
                return AirToVelqorMigrateHelper::ConvertStateAirToVelqor(*text, gameData).value_or("");
            }};
}

}  // namespace Kavro::Features
