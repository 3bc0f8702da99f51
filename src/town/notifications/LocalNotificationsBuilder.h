// Lists every reminder that could be useful when the game goes to the background, each with its window of delivery
// delays from now, its priority and its texts. The scheduler then picks among them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "town/notifications/LocalNotificationModel.h"

namespace Kavro {

class GameSession;
class LocalNotificationsPrefsCache;

// A completed share and the span of hours before an end in which to remind of it.
struct RangeByProgress {
    float progress = 0;
    RangeData range;
};

// Offers, tournaments, events and passes add their reminders here, after the game's own; a row is asked only while
// the content manifest is loaded. Rows last until the game is reset.
using OfferNotificationsSource =
    std::function<void(GameSession&, std::int64_t now, std::vector<LocalNotificationModel>& into)>;

class LocalNotificationsBuilder {
public:
    static constexpr std::int64_t MinDelay = 10;
    static constexpr int DailyGiftVariationsAmount = 5;

    LocalNotificationsBuilder(GameSession& session, const LocalNotificationsPrefsCache& cache)
        : _session(session), _cache(cache) {}

    std::vector<LocalNotificationModel> BuildAllNotificationsList() const;

    static void AddOfferSource(OfferNotificationsSource source);

    // The shared rules of the offers' rows, for their sources.
    static LocalNotificationModel CreateLocalNotification(std::string id, std::int64_t from, std::int64_t to,
                                                          int priority, std::string titleId, std::string descriptionId,
                                                          LocalNotificationType type);
    // From 15 hours to 4 hours before an end that lies `secondsLeft` ahead.
    static RangeData EndWindow(std::int64_t secondsLeft);
    // The text variant of a leaderboard place; none beyond the tenth place.
    static std::optional<int> PlaceVariant(int place);
    // The window of the first entry whose threshold the share exceeds, before an end `secondsLeft` ahead.
    static std::optional<RangeData> ProgressWindow(const std::vector<RangeByProgress>& table, float share,
                                                   std::int64_t secondsLeft);

    static const std::vector<std::pair<int, int>> ToPlaceToNotificationIdList;
    static const std::vector<RangeByProgress> SeProgressToRangeList;
    static const std::vector<RangeByProgress> MarProgressToRangeList;

private:
    void AddLivesRestored(std::vector<LocalNotificationModel>& list, int level) const;
    void AddReturnVisits(std::vector<LocalNotificationModel>& list) const;
    void AddTutorial(std::vector<LocalNotificationModel>& list) const;
    void AddDailyGift(std::vector<LocalNotificationModel>& list, int level) const;
    void AddBuildingToRestore(std::vector<LocalNotificationModel>& list, int level) const;

    GameSession& _session;
    const LocalNotificationsPrefsCache& _cache;
};

}  // namespace Kavro
