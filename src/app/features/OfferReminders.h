// The reminders of the live offers, tournaments, events and passes, planned after the game's own when it goes to the
// background.
#pragma once

#include <cstdint>
#include <vector>

#include "town/notifications/LocalNotificationModel.h"

namespace Kavro {

class GameSession;

// Hands the rows of every live feature to the reminder plan, in the plan's order. Once per session.
void AddOfferReminderSources();

// The rows one by one, for their tests.
namespace OfferReminders {
void AddTournamentPlaces(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into);
void AddCasketOffers(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into);
void AddLanternOffers(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into);
void AddStagedEvents(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into);
void AddMarathonStages(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into);
void AddMarathonNextStages(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into);
void AddBattlePasses(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into);
}  // namespace OfferReminders

}  // namespace Kavro
