// The clan windows, with the clans, members and chat of the local services' seeded clans.
#include "clans/events/ClanEvents.h"
#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanDetails.h"
#include "clans/ui/ClanMainWindows.h"
#include "platform/draw/Camera.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "progress/items/ItemChangeReason.h"
#include "session/GameSession.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

ClansManager& Clans(GameDriver& game) {
    return game.Session().Managers.Get<ClansManager>();
}

// As if the player had finished enough levels for clans, with the clan profile loaded.
ClansManager& Unlocked(GameDriver& game, bool tutorialDone = true) {
    if (tutorialDone) game.Session().PlayerProgress().TutorialsState.ClansTutorialCompleted = true;
    auto& events = game.Session().PlayerProgress().OffersState.SEsProgressData;
    if (events.empty()) events.push_back({"gallery", 0});
    events[0].Progress = 60;
    GlobalEventManager::Publish(PlayerProgressChangedEvent{});
    ClansManager& clans = Clans(game);
    game.WaitUntil([&] { return clans.IsClansUnlocked() && clans.IsProfileReceived(); }, "the clan profile");
    return clans;
}

void OpenNotJoined(GameDriver& game) {
    ClansManager& clans = Unlocked(game);
    game.Tap("clanIcon/button");
    game.WaitForWindow("ClanNotJoinedMainUI");
    game.WaitUntil([&] { return clans.ClansList.size() >= 4; }, "the clans to join");
    // The list settles before a row is tapped.
    game.Wait(1);
}

// A member of the friendliest seeded clan, whose bots have talked for a day.
ClansManager& Joined(GameDriver& game) {
    OpenNotJoined(game);
    ClansManager& clans = Clans(game);
    // As the row's join button does.
    GlobalEventManager::Publish(ClanJoinEvent{clans.Clans.Get("clan-lanterns")});
    game.WaitForWindow("ClanJoinedMainUI");
    game.Skip(std::chrono::hours(20));
    clans.RefreshClanHistory();
    game.WaitUntil([&] { return clans.ChatHistoryEntries.size() > 3; }, "the clan's chat");
    game.Wait(1.5f);
    return clans;
}

// The player's own clan, which the player leads.
void Founded(GameDriver& game, bool isPrivate = false) {
    OpenNotJoined(game);
    game.Session().PlayerProgress().Items.SetAmount("ruby", 500, {});
    auto clan = std::make_shared<ClanModel>();
    clan->Id = ClansManager::CreatedClanTempId;
    clan->Name = "Fern Hollow";
    clan->Description = "Slow and steady";
    clan->LogoId = 17;
    clan->MinLevel = 35;
    clan->IsPrivate = isPrivate;
    Clans(game).CreateClan(clan);
    game.WaitForWindow("ClanJoinedMainUI");
    game.WaitUntil([&] { return game.Session().PlayerProgress().ClansState.ClanId != ClansManager::CreatedClanTempId; },
                   "the new clan");
}

const GalleryEntry info("ClanInfoUI", [](GameDriver& game) { game.Tap("clanIcon/button"); });

const GalleryEntry join("ClanNotJoinedMainUI", [](GameDriver& game) { OpenNotJoined(game); });

const GalleryEntry create("ClanNotJoinedMainUI-create", [](GameDriver& game) {
    OpenNotJoined(game);
    game.Tap("tab0");
});

const GalleryEntry ratings("ClanNotJoinedMainUI-ratings", [](GameDriver& game) {
    OpenNotJoined(game);
    game.Tap("tab2");
    game.Tap("worldRatings");
    game.Wait(1);
});

const GalleryEntry search("ClanSearchUI", [](GameDriver& game) {
    OpenNotJoined(game);
    game.Tap("search");
    game.WaitForWindow("ClanSearchUI");
    game.Tap("searchField");
    game.Type("water");
    game.Tap("searchButton");
    game.Wait(1);
});

const GalleryEntry details("ClanDetailsUI", [](GameDriver& game) {
    OpenNotJoined(game);
    game.Tap("clanRow/rowButton");
    game.WaitForWindow("ClanDetailsUI");
    game.Wait(1);
});

const GalleryEntry logos("ClanChooseLogoUI", [](GameDriver& game) {
    OpenNotJoined(game);
    game.Tap("tab0");
    game.Tap("changeLogo");
});

const GalleryEntry chat("ClanJoinedMainUI", [](GameDriver& game) { Joined(game); });

// The chat with its rows on the screen, opened on a large wide window that then became a small one and at last took
// the page's size: the rows on the screen take the list's width at each change.
const GalleryEntry chatResized("ClanJoinedMainUI-resized", [](GameDriver& game) {
    const Vec2 size = Screen::Size();
    game.Resize(3440, 1440);
    Joined(game);
    game.Resize(1024, 600);
    game.Wait(0.5f);
    game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
});

const GalleryEntry members("ClanJoinedMainUI-clan", [](GameDriver& game) {
    Joined(game);
    game.Tap("tab1");
});

// The leader's promote and kick over another member's row, opened by a tap on the row.
void ShowMemberActions(GameDriver& game) {
    Joined(game);
    ClansState& state = game.Session().PlayerProgress().ClansState;
    state.ClanModel()->Owner = state.UserId.value_or("");
    game.Tap("tab1");
    game.Wait(0.5f);
    // The second of the others' rows from the top, whose actions open below it, over the rows under it.
    std::vector<const ClanMyClanUserView*> rows;
    for (const ClanMyClanUserView* row :
         UiManager::GetUI<ClanJoinedMainUI>()->GetNode().GetAllInChildren<ClanMyClanUserView>()) {
        if (row->GetNode().IsActiveInHierarchy() && !dynamic_cast<const ClanMyClanOwnUserView*>(row))
            rows.push_back(row);
    }
    std::ranges::sort(rows, std::greater{},
                      [](const ClanMyClanUserView* row) { return ScreenRect(row->GetNode()).min.y; });
    if (rows.size() < 2) throw std::runtime_error("fewer than two other members' rows on the screen");
    const ClanMyClanUserView* row = rows[1];
    game.Tap(ScreenRect(row->GetNode().ById("name")).Center());
}

const GalleryEntry memberActions("ClanJoinedMainUI-memberActions", ShowMemberActions, GalleryEntry::Start::InTown,
                                 0.4f);

const GalleryEntry clanRatings("ClanJoinedMainUI-ratings", [](GameDriver& game) {
    Joined(game);
    game.Tap("tab2");
    game.Wait(1);
});

const GalleryEntry about("ClanJoinedDetailsUI", [](GameDriver& game) {
    Joined(game);
    game.Tap("clanLogo");
});

const GalleryEntry leave("ClanPromptUI", [](GameDriver& game) {
    Joined(game);
    game.Tap("clanLogo");
    game.WaitForWindow("ClanJoinedDetailsUI");
    game.Tap("leaveButton");
});

// The player's private clan a day on, with the join requests of the bots that came to it.
const GalleryEntry requests("ClanJoinedMainUI-requests", [](GameDriver& game) {
    Founded(game, true);
    ClansManager& clans = Clans(game);
    // The bots come hours apart.
    for (int look = 0; look < 6 && clans.ChatHistoryEntries.size() < 4; ++look) {
        game.Skip(std::chrono::hours(7));
        clans.RefreshClanHistory();
        // The services answer in their own time.
        const std::size_t had = clans.ChatHistoryEntries.size();
        for (Rounds rounds(8); clans.ChatHistoryEntries.size() <= had && rounds.Next();) game.Wait(0.25f);
    }
    game.WaitUntil([&] { return clans.ChatHistoryEntries.size() > 3; }, "the join requests");
    game.Wait(1.5f);
});

const GalleryEntry edit("ClanEditUI", [](GameDriver& game) {
    Founded(game);
    game.Tap("clanLogo");
    game.WaitForWindow("ClanJoinedDetailsUI");
    game.Tap("ownerChangeButton");
});

const GalleryEntry tutorial(
    "TutorialClansIconUI",
    [](GameDriver& game) {
        game.Boot({.Prepare = [](GameSession& session) {
            session.PlayerProgress().TutorialsState.ClansTutorialCompleted = false;
        }});
        Unlocked(game, false);
        game.WaitForWindow("TutorialClansIconUI");
    },
    GalleryEntry::Start::NotLaunched);

}  // namespace
}  // namespace Kavro
