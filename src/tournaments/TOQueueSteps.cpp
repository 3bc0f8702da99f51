/*
 * Holds the parts of the tournament queue steps that need no template parameter: the connection
 * check before a board, the error for a league result without a window, and the profile page.
 */
#include "tournaments/TOQueueSteps.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "core/network/NetUtils.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "social/profile/ProfileSettingsUI.h"
#include "tournaments/TOCommands.h"

namespace Kavro::TOQueueSteps {

bool BoardCanOpen(const std::shared_ptr<LeaderBoardData>& data) {
    // A board already held opens offline too; the connection is checked only when there is none.
    if (data || NetUtils::CheckInternetAvailableNow()) return true;
    GlobalEventManager::Publish(NoInternetEvent{});
    return false;
}

void ThrowUnknownLeagueAction(TOResultLeagueAction action, const std::string& toId) {
    throw std::logic_error(
        fmt::format("Can't handle league result action: {} for offer id: {}", EnumName(action), toId));
}

void OpenProfileSettings(GameSession& session, const std::string& toId, Callback<> then) {
    // Stored before the window opens, so the mark does not depend on how the player leaves the
    // page.
    session.CommandProcessor().Execute(TOSetProfileSeenCommand(toId));
    UiManager::GetOrCreateUi<ProfileSettingsUI>(session).Initialize(false, std::move(then));
}

bool IsProfileSettings(const UIClosedEvent& e) {
    return e.As<ProfileSettingsUI>();
}

}  // namespace Kavro::TOQueueSteps
