// The offers that an event's level counts, in the whole game: a level of the harvest fair won from its briefing puts
// the strongbox's rubies into the box, as a level of the town does.
#include "events/EventGameTest.h"
#include "match3/engine/level/M3Core.h"
#include "offers/strongbox/SBOManager.h"
#include "platform/storage/Files.h"
#include "playtest/LevelDriver.h"
#include "playtest/ServicesHost.h"
#include "playtest/gallery/Strongbox.h"

namespace Kavro {
namespace {

// Only the strongbox and the harvest fair in the calendar, both running from before the game's clock begins.
class StrongboxAndFair {
protected:
    // Writes the calendar into the data folder and points the services at it. Both events start at
    // the beginning of 2026 and last 3650 days, so neither runs out while the test waits for it.
    StrongboxAndFair() {
        const auto calendar = Files::DataFolder() / "calendars" / "strongbox_and_fair.json";
        std::filesystem::create_directories(calendar.parent_path());
        Files::WriteAtomic(calendar, R"({"entries": [
            {"type": "strongbox_offer", "id": "sbo_box", "bundle": "sbo_strongbox", "version": 3,
             "distribution": "fixed", "active": true,
             "schedule": {"first_start": "2026-01-01T00:00:00Z", "duration": "3650d"}},
            {"type": "special_event_staged_default", "id": "se_fair", "bundle": "se_harvest", "version": 8,
             "distribution": "float", "active": true, "lifetime": "5d",
             "schedule": {"first_start": "2026-01-01T00:00:00Z", "duration": "3650d"}}]})");
        ServicesHost::UseCalendarFile(calendar);
    }
    // An empty path takes the calendar file away again, so that later tests do not inherit it.
    ~StrongboxAndFair() { ServicesHost::UseCalendarFile({}); }
};

// The order of the bases matters: the calendar is set before the game's fixture is constructed,
// and withdrawn only after that fixture is destroyed.
class EventLevelOffers : private StrongboxAndFair, public EventGameTest {};

TEST_F(EventLevelOffers, AWonLevelOfAnEventFillsTheStrongbox) {
    BootPastTheFirstLevels();
    const auto box = GalleryStrongbox::WaitForBox(game, 0);
    ASSERT_TRUE(box);
    // The fair is the only staged event in this calendar, so being active is enough to pick it
    // out.
    const auto fair = AwaitEvent<SEModel>([](const SEModel& event) { return event.State->IsActive(); }, "the fair");
    ASSERT_TRUE(fair);
    ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(StartOfferCommand(fair->OfferId())));

    Enter(fair->OfferId(), SENoLevel);
    // Enter leaves a briefing open if one came by itself; level 1 is tapped only when none did.
    if (!UiManager::GetUI<SEBriefingUI>()) game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 1", 10);
    game.Tap("SEBriefingUI/playButton");
    LevelDriver::WaitForBoard(game);
    const auto& context = Match3::Core().Context;
    // The level must run in the event's context, as that is what decides which offers count below.
    ASSERT_TRUE(dynamic_cast<const Match3::SEM3Context*>(context.get()));
    for (const OfferType counted : {OfferType::TO, OfferType::TOM, OfferType::TRO, OfferType::SBO, OfferType::BP})
        EXPECT_TRUE(context->IsOfferActiveInMatch3Context(counted)) << EnumName(counted);
    for (const OfferType other : {OfferType::LO, OfferType::CO, OfferType::MCO, OfferType::TOA, OfferType::RO})
        EXPECT_FALSE(context->IsOfferActiveInMatch3Context(other)) << EnumName(other);

    LevelDriver::WinAtOnce(game);
    // The rubies arrive some time after the win, so the test waits for the count to leave zero.
    game.WaitUntil([&] { return box->TypedState()->CollectedCount > 0; }, "the box's rubies", 30);
    const SBOCohortOfferData* cohort = box->TypedConfig()->GetCohort(box->TypedState()->CohortId);
    ASSERT_TRUE(cohort);
    // Either amount of the player's cohort will do, since the test does not fix whether the level
    // is an easy or a hard one.
    EXPECT_THAT(box->TypedState()->CollectedCount,
                testing::AnyOf(cohort->EasyLevelRubies(), cohort->HardLevelRubies()));
}

}  // namespace
}  // namespace Kavro
