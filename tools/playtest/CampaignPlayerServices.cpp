/*
 * Counts what the player meets around the game itself: reminders, the rating prompt, reports and
 * achievements. Leave ends a sitting by sending the game to the background and noting when each
 * pending notification falls due. The first Look afterwards, which needs the clock already moved
 * past the time away, settles those notes, and both end in the same reading of progress. The
 * number of reports is not kept here but read from the services' database when the JSON is
 * written.
 */
#include "playtest/CampaignPlayerServices.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Constants.h"
#include "core/time/TimeHelper.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/scene/Stage.h"
#include "platform/social/GameServices.h"
#include "playtest/GameDriver.h"
#include "services/Database.h"
#include "session/GameSession.h"
#include "town/settings/SettingsPanel.h"

namespace Kavro {

void PlayerServicesTally::Look(GameDriver& game) {
    if (!game.Session().HasPlayerProgress()) return;

    // What was planned on leaving is delivered while the player is away; the game cancels the rest on its return.
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    // With due times 100 and 500 and the clock at 300, one reminder counts as delivered. The list
    // is then emptied, so later looks in the same sitting add nothing.
    _delivered += static_cast<int>(std::ranges::count_if(_awaiting, [now](std::int64_t due) { return due <= now; }));
    _awaiting.clear();
    Observe(game);
}

void PlayerServicesTally::Observe(GameDriver& game) {
    const RateUsState& rateUs = game.Session().PlayerProgress().RateUsState;
    // The maximum keeps the highest count seen, even if a later progress holds a lower one.
    _rateShown = std::max(_rateShown, rateUs.AppRatePopupShownCount);
    _rated = _rated || rateUs.AppRated;
    const auto kept = LocalGameServices::Kept();
    _achievements = static_cast<int>(std::ranges::count_if(kept, [](const auto& a) { return a.completed; }));
}

void PlayerServicesTally::Leave(GameDriver& game, bool report) {
    if (!game.Session().HasPlayerProgress()) return;
    if (auto* reporter = game.Session().Managers.TryGet<IProblemReporter>();
        report && reporter && reporter->Enabled()) {
        reporter->ReportProblem();
        // The web build's page shows a support form of its own.
        if (!Constants::CurrentPlatformIsFacebook()) {
            game.WaitForWindow("PromptUI");
            game.Tap("blueButton");
            game.WaitForWindow("CommonMessageUI");
            game.Tap("CommonMessageUI/mainButton");
        }
        game.Wait(1);
    }

    // The same evening the player connects the game services, which keep the login from then on.
    if (auto* services = game.Session().Managers.TryGet<IGameServices>();
        report && services && services->AllowsManualLogin() && !services->IsLoggedIn()) {
        services->Login();
        // The pause below must not cut the login short, so it is waited for first.
        game.WaitUntil([services] { return services->IsLoggedIn(); }, "a login to the game services");
        game.Wait(0.5f);
    }

    Stage::SetFocused(false);
    Stage::SetPaused(true);
    // The game plans its reminders on leaving, so it gets a moment before they are read.
    game.Wait(0.1f);
    ++_trips;
    for (const auto& planned : LocalNotifications::Pending()) {
        ++_planned;
        _awaiting.push_back(planned.dueAt);
    }
    Observe(game);
}

std::string PlayerServicesTally::ToJson(const std::filesystem::path& dataFolder) const {
    std::int64_t reports = 0;
    const auto file = dataFolder / "services" / "services.sqlite";
    // Without a database the count stays 0.
    if (std::filesystem::exists(file)) {
        Services::Database db(file);
        for (const auto& row : db.Query("SELECT COUNT(*) FROM reports")) reports = Services::Integer(row[0]);
    }
    return fmt::format(
        R"("notifications":{{"trips_away":{},"planned":{},"delivered":{}}},"rate_us":{{"shown":{},"rated":{}}},)"
        R"("reports":{},"achievements":{})",
        _trips, _planned, _delivered, _rateShown, _rated, reports, _achievements);
}

}  // namespace Kavro
