// The player sets the device's clock by hours, days and weeks, forward and back, while the live content runs; the
// servers keep the true time.
#include <gmock/gmock.h>

#include "app/GameHolder.h"
#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "platform/storage/Files.h"
#include "playtest/Campaign.h"
#include "playtest/GameDriver.h"
#include "playtest/ServicesHost.h"
#include "progress/PlayerProgress.h"
#include "progress/items/ItemEvents.h"
#include "services/Services.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

using namespace std::chrono_literals;

// Counts what the player's items were given for; it hears the bus of each new game.
class Grants final : public ISubscriber<RewardsAppliedEvent> {
public:
    void Follow() {
        if (std::exchange(_session, GameHolder::SessionsBegun()) == GameHolder::SessionsBegun()) return;
        Unsubscribe();
        Subscribe();
    }
    void OnEvent(const RewardsAppliedEvent& e) override { ++_byReason[e.Reason.Reason]; }
    int Of(ItemChangeReasonType reason) const { return _byReason.contains(reason) ? _byReason.at(reason) : 0; }

private:
    int _session = -1;
    std::map<ItemChangeReasonType, int> _byReason;
};

TEST(ClockJumps, NothingIsGrantedTwiceAndNothingIsLostWhileThePlayerMovesTheDeviceClock) {
    const auto folder = Files::DataFolder() / "player";
    CampaignTotals totals;
    Grants grants;
    const auto watch = [&](GameDriver&) { grants.Follow(); };
    PlayCampaign(folder, {.Levels = 2, .Watch = watch}, totals);

    // Support sends a gift, which the next start fetches: it comes once, whatever the clock says.
    const auto save = folder / std::filesystem::path(Constants::GetPlayerProgressPath()).filename();
    const std::string user = PlayerProgress::Deserialize(Files::Read(save, 64 << 20).value())->UserID;
    Services::AddCharge(folder / "services", user, "Item=ruby=25");
    std::chrono::milliseconds ahead = 0ms;
    std::uint32_t seed = 2;
    for (const std::chrono::seconds jump : {3h, 48h, -24h, 168h, -168h, -3h, 720h, -720h}) {
        SCOPED_TRACE(jump.count());
        ahead += jump;
        ServicesHost::SetDeviceClockAhead(ahead);
        const int before = totals.LevelsWon;
        PlayCampaign(folder,
                     {.Levels = 1,
                      .Seed = seed++,
                      .Watch =
                          [&, jump, jumped = false](GameDriver& game) mutable {
                              if (!std::exchange(jumped, true)) game.Skip(jump);
                              watch(game);
                          }},
                     totals);
        EXPECT_EQ(totals.LevelsWon, before + 1);
    }
    ServicesHost::SetDeviceClockAhead(0ms);
    EXPECT_EQ(grants.Of(ItemChangeReasonType::Charger), 1);
}

}  // namespace
}  // namespace Kavro
