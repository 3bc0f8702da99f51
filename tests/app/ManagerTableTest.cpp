// The manager table is made from the top down, and a manager may use only those of earlier rows while it is made.

#include <gmock/gmock.h>

#include <map>
#include <type_traits>
#include <typeindex>

#include "app/Features.h"
#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "gamedata/ShippedGameData.h"
#include "offers/OfferPacks.h"
#include "offers/news/ShowSEClickedEvent.h"
#include "platform/base/TypeName.h"
#include "progress/levels/LevelsManager.h"
#include "server/client/GameServer.h"
#include "session/GameSession.h"
#include "shop/ShopEvents.h"
#include "social/account/MobileFacebookManager.h"
#include "support/TestEnvironment.h"
#include "ui/windows/UIEvents.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// A session with design data and a new player, as the start-up has it when the managers are made: only the social
// network's manager exists.
struct BareSession {
    BareSession() {
        // Nothing here answers the web client, which asks the save service for grants as the table is made.
        Constants::ChargesEnabled = false;
        UiManager::Initilize();
        GameServer::Instance().Initialize(ServerDataType::Production);
        session.GameData = ShippedGameData();
        session.SetPlayerProgress(std::make_unique<PlayerProgress>("u7"));
        session.SetCommandProcessor();
        session.Managers.Add<IFacebookManager>(std::make_unique<MobileFacebookManager>(session));
    }
    ~BareSession() {
        session.Dispose();
        UiManager::Dispose();
        Constants::ChargesEnabled = true;
    }

    GameSession session;
};

// Makes the rows in order, and tells each look-up of another row's manager that is not of an earlier row named in the
// looking row's needs: "row -> looked-up row".
std::vector<std::string> LookupsOutOfOrder(const std::vector<ManagerRow>& rows, GameSession& session) {
    std::map<std::type_index, std::string_view> rowOfKey;
    for (const ManagerRow& row : rows) rowOfKey.emplace(*row.Key, row.Name);

    std::vector<std::string> faults;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ManagerRow& row = rows[i];
        for (const std::string_view need : row.Needs) {
            const auto earlier = std::ranges::find(rows.begin(), rows.begin() + i, need, &ManagerRow::Name);
            if (earlier == rows.begin() + i) faults.push_back(fmt::format("{} needs {}", row.Name, need));
        }

        session.Managers.LookupObserver = [&](const std::type_info& key) {
            const auto other = rowOfKey.find(key);
            if (other == rowOfKey.end() || other->second == row.Name) return;
            if (std::ranges::find(row.Needs, other->second) == row.Needs.end())
                faults.push_back(fmt::format("{} -> {}", row.Name, other->second));
        };
        row.Make(session);
        session.Managers.LookupObserver = nullptr;
    }
    return faults;
}

struct Earlier : IManager {};
struct Later : IManager {};

TEST(ManagerTable, EachRowLooksUpOnlyTheEarlierRowsThatItNeeds) {
    BareSession bare;
    const std::vector<ManagerRow> rows = Features::ManagerTable();

    EXPECT_THAT(LookupsOutOfOrder(rows, bare.session), IsEmpty());
    EXPECT_TRUE(bare.session.Managers.Has<UIDecorator>());
    EXPECT_TRUE(bare.session.Managers.Has<LevelsManager>());
}

// Each row has its place in the fixed order and keeps it, and, since every feature is built here, each place has its
// row: a feature whose registration is left out of the list leaves its place empty.
TEST(ManagerTable, KeepsTheFixedOrder) {
    std::vector<std::string_view> names;
    for (const ManagerRow& row : Features::ManagerTable()) names.push_back(row.Name);

    EXPECT_THAT(names, ElementsAreArray(Features::ManagerOrder()));
}

// The check itself: a row that uses a later one, or one it does not name, is caught.
TEST(ManagerTable, ALookUpOfALaterOrUnnamedRowIsCaught) {
    BareSession bare;
    const auto lookUp = [](GameSession& session) { session.Managers.TryGet<Later>(); };
    const auto add = [](auto manager) {
        return [](GameSession& session) { session.Managers.Add(std::make_unique<decltype(manager)>()); };
    };

    EXPECT_THAT(
        LookupsOutOfOrder({{"Earlier", &typeid(Earlier), {}, lookUp}, {"Later", &typeid(Later), {}, add(Later())}},
                          bare.session),
        ElementsAre("Earlier -> Later"));
    BareSession another;
    EXPECT_THAT(LookupsOutOfOrder({{"Earlier", &typeid(Earlier), {"Later"}, add(Earlier())},
                                   {"Later", &typeid(Later), {}, add(Later())}},
                                  another.session),
                ElementsAre("Earlier needs Later"));
}

// A kind of a kind, as a test or a later feature may make one: its own handler comes after both bases.
struct PacksHeard {};
class ListeningPacks : public OfferPackManager, public ISubscriber<PacksHeard> {
public:
    using OfferPackManager::OfferPackManager;
    void OnEvent(const PacksHeard&) override {}
};

template <class... Events>
struct EventList {};

// Each event that an offer manager of the table handles, of its base or of its kind, reaches it once: not missed
// because the base subscribed before the kind's handlers were there, nor twice because the kind subscribed again.
TEST(ManagerTable, EachOfferManagerHearsEachOfItsEventsOnce) {
    BareSession bare;
    for (const ManagerRow& row : Features::ManagerTable()) row.Make(bare.session);
    bare.session.Managers.Add(std::make_unique<ListeningPacks>(bare.session));
    const std::vector<OfferManagerBase*> managers = OfferManagerBase::ManagersOf(bare.session);
    ASSERT_GT(managers.size(), 15u);

    std::map<std::pair<const SubscriberBase*, std::type_index>, int> heard;
    // Only counted: the events carry nothing for the handlers to read.
    GlobalEventManager::DeliveryObserver = [&](const SubscriberBase& subscriber, const std::type_info& event) {
        ++heard[{&subscriber, std::type_index(event)}];
        return false;
    };
    const auto expectHeardOnce = [&]<class Event>(std::type_identity<Event>) {
        for (OfferManagerBase* manager : managers) {
            const int times = heard[{static_cast<const SubscriberBase*>(manager), std::type_index(typeid(Event))}];
            EXPECT_EQ(times, dynamic_cast<ISubscriber<Event>*>(manager) ? 1 : 0)
                << TypeName(typeid(*manager)) << " hearing " << TypeName(typeid(Event));
        }
    };
    const auto publishEach = [&]<class... Events>(EventList<Events...>) {
        (GlobalEventManager::Publish(Events{}), ...);
        (expectHeardOnce(std::type_identity<Events>()), ...);
    };
    publishEach(EventList<BundleLoadedEvent, OnGameStateEnterEvent, OfferSpawnedEvent, OfferStartedEvent,
                          OfferFinishedEvent, ManifestLoadedEvent, SettingsUiViewStateShangedEvent, ShowOPClickedEvent,
                          BankUIShownEvent, InAppPurchaseFinishedEvent, UIClosedEvent, UIHideEvent, UIShowEvent,
                          ShowSEClickedEvent, PacksHeard>());
    GlobalEventManager::DeliveryObserver = nullptr;
}

}  // namespace
}  // namespace Kavro
