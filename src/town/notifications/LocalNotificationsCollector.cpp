/*
 * Decides which reminders are delivered and when. Candidates from the builder are filtered, cut
 * into one piece per day within waking hours, then placed day by day into evening, morning and
 * midday spans, with a limit set by the player's activity. Windows are delays from now while spans
 * are clock times, and the seconds since midnight convert between them. The days must be handled
 * in order, because a reminder kept on one day is removed from the later ones.
 */
#include "town/notifications/LocalNotificationsCollector.h"

#include <algorithm>
#include <deque>
#include <set>

#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "session/GameSession.h"
#include "social/sessions/SessionsManager.h"
#include "town/notifications/LocalNotificationsBuilder.h"
#include "town/notifications/LocalNotificationsPrefsCache.h"

namespace Kavro {
namespace {

constexpr std::int64_t Hour = TimeHelper::HOUR_IN_S;
constexpr std::int64_t Day = TimeHelper::DAY_IN_S;

// Hours since today's midnight: 8 to 22 today and on each of the next two days.
const RangeData AllowedHours[] = {{8, 22}, {32, 46}, {56, 70}};
// Thresholds must fall, as the first one exceeded decides. Activity 2 allows two reminders,
// exactly 5 allows three, and 0.1 or less allows none.
const std::pair<float, int> ActivityConfigs[] = {{5.f, 4}, {3.f, 3}, {1.f, 2}, {0.1f, 1}};
const RangeData NoSoundRanges[] = {{8 * Hour, 9 * Hour}, {21 * Hour, 22 * Hour}};

using Group = std::vector<RangeData>;

// Evening, morning and midday, each in the order in which its spans are tried, in seconds since midnight.
std::deque<Group> DayPeriods() {
    const std::vector<std::vector<RangeData>> hours = {
        {{17, 21}, {21, 22}}, {{9, 10}, {8, 9}}, {{12, 14}, {14, 17}, {10, 12}}};
    std::deque<Group> groups;
    for (const auto& group : hours) {
        Group& seconds = groups.emplace_back();
        for (const RangeData& span : group) seconds.push_back({span.From * Hour, span.To * Hour});
    }
    return groups;
}

// Keeps a gap of half an hour on both sides of t among the group's spans.
void UpdateDailyRangesWithScheduledRange(Group& group, std::int64_t t) {
    const RangeData gap{t - LocalNotificationsCollector::LOCAL_NOTIFICATION_MIN_INTERVAL_SEC,
                        t + LocalNotificationsCollector::LOCAL_NOTIFICATION_MIN_INTERVAL_SEC};
    std::erase_if(group, [&](const RangeData& span) { return gap.ContainsRange(span); });
    for (RangeData& span : group) {
        // Trims a span that the gap overlaps at one end: with t at 17:00, the span 17 to 21 now
        // starts at 17:30. A span with the whole gap inside is left for the split below.
        if (!span.IntersectWithRange(gap) || span.ContainsRange(gap)) continue;
        if (span.From >= gap.From) span.From = gap.To;
        if (gap.To >= span.To) span.To = gap.From;
    }
    const auto container = std::ranges::find_if(group, [&](const RangeData& span) { return span.ContainsRange(gap); });
    if (container == group.end()) return;
    // The old end is saved before the span is cut. With t at 18:00, 17 to 21 becomes 17 to 17:30
    // and 18:30 to 21.
    const RangeData after{gap.To, container->To};
    container->To = gap.From;
    group.insert(container + 1, after);
}

bool OverlapsAllowedHours(std::int64_t fromHour, std::int64_t toHour) {
    const RangeData hours{fromHour, toHour};
    return std::ranges::any_of(AllowedHours,
                               [&](const RangeData& allowed) { return allowed.IntersectWithRange(hours); });
}

}  // namespace

std::string LocalNotificationSchedule::ToString() const {
    return "Id:" + Model->Id + ", scheduleTime:" + TimeHelper::SecondsToDurationTime(ScheduledTime) +
           ", from:" + TimeHelper::SecondsToDurationTime(TimeRange.From) +
           ",to:" + TimeHelper::SecondsToDurationTime(TimeRange.To);
}

void SchedulePack::AddSchedule(int day, LocalNotificationSchedule schedule) {
    if (auto* list = GetSchedulesForDay(day)) return list->push_back(std::move(schedule));
    _schedules.push_back({day, {std::move(schedule)}});
}

// The pointer holds until AddSchedule opens a new day, which may move the stored lists.
std::vector<LocalNotificationSchedule>* SchedulePack::GetSchedulesForDay(int day) {
    const auto found = std::ranges::find(_schedules, day, &decltype(_schedules)::value_type::first);
    return found == _schedules.end() ? nullptr : &found->second;
}

std::vector<LocalNotificationSchedule> SchedulePack::GetAll() const {
    std::vector<LocalNotificationSchedule> all;
    for (const auto& [day, list] : _schedules) all.insert(all.end(), list.begin(), list.end());
    return all;
}

int LocalNotificationsCollector::LimitForActivity(float activity) {
    for (const auto& [threshold, perDay] : ActivityConfigs) {
        if (activity > threshold) return perDay;
    }
    return 0;
}

std::vector<LocalNotificationSchedule> LocalNotificationsCollector::GetAllNotifications() const {
    // Without a SessionsManager the activity stays zero, so the limit empties the first three days
    // and only pieces on later days remain.
    std::array<float, 3> activity{};
    if (const auto* sessions = _session.Managers.TryGet<SessionsManager>()) {
        activity = sessions->GetActivityByLastThreeDays();
    }
    return Collect(LocalNotificationsBuilder(_session, _cache).BuildAllNotificationsList(), activity);
}

std::vector<LocalNotificationSchedule> LocalNotificationsCollector::Collect(
    std::vector<LocalNotificationModel> candidates, const std::array<float, 3>& activity) const {
    const std::int64_t since = TimeHelper::SecondsSinceCurrentDay();
    const std::int64_t endOfThirdDay = TimeHelper::SecondsLeftToNextDay() + 2 * Day;
    const auto log = [](const LocalNotificationModel& model, std::string_view reason) {
        GameLogger::Log(model.ToString() + std::string(reason), LogTag::LocalNotificationsCollector);
    };

    // 1. Filter.
    std::vector<std::shared_ptr<LocalNotificationModel>> kept;
    for (LocalNotificationModel& model : candidates) {
        RangeData& window = model.range;
        if (window.To != -1 && window.To >= 0 && window.To < FIRST_NOTIFICATION_SHOW_DELAY) {
            log(model, " already finished.");
            continue;
        }
        if (!model.ShowInFirstThreeDays) {
            kept.push_back(std::make_shared<LocalNotificationModel>(std::move(model)));
            continue;
        }
        const std::int64_t end = window.To == -1 ? endOfThirdDay : window.To;
        // Adding since turns delays into hours from today's midnight: at 20:00, a window that
        // opens in 3 hours begins at hour 23.
        if (!OverlapsAllowedHours((since + window.From) / Hour, (since + end) / Hour)) {
            log(model, " not in allowed time");
            continue;
        }
        if (_cache.IsAlreadyShownToday(model.Id)) {
            log(model, " already shown");
            continue;
        }
        if (!model.HasNotificationText()) {
            log(model, " has no localization");
            continue;
        }
        // Open and long windows alike end with the third day, so these reminders get no pieces
        // beyond the days that are distributed below.
        window.To = window.To == -1 ? endOfThirdDay : std::min(window.To, endOfThirdDay);
        kept.push_back(std::make_shared<LocalNotificationModel>(std::move(model)));
    }

    // 2. One piece a day, within 8:00 to 22:00.
    SchedulePack pack;
    for (const auto& model : kept) {
        const RangeData window{model->range.From, model->range.To == -1 ? endOfThirdDay : model->range.To};
        // Rounds down where plain division rounds towards zero, so a moment one second before
        // today's midnight belongs to day -1 and not to day 0.
        const auto floorDiv = [](std::int64_t a, std::int64_t b) {
            return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
        };
        const std::int64_t first = floorDiv(since + window.From, Day);
        const std::int64_t last = floorDiv(since + window.To, Day);
        for (std::int64_t d = first; d <= last; ++d) {
            // Waking hours as delays from now, with the past cut off at 0. At 20:00 today gives 0
            // to 2 hours, and tomorrow gives 12 to 26 hours.
            const RangeData waking{std::max<std::int64_t>(0, d * Day - since + 8 * Hour),
                                   std::max<std::int64_t>(0, d * Day - since + 22 * Hour)};
            if (const auto piece = waking.GetIntersectionWithRange(window)) {
                // The pieces of one reminder share its model. The piece's start serves as its time
                // unless the distribution below sets another.
                pack.AddSchedule(static_cast<int>(d), {model, *piece, piece->From});
            }
        }
    }

    // 3 and 4. Limits and distribution, day by day.
    std::set<std::string> distributed;
    for (int d = 0; d < THREE_DAYS; ++d) {
        const std::int64_t offset = d * Day - since;
        std::deque<Group> groups = DayPeriods();
        auto* pieces = pack.GetSchedulesForDay(d);
        if (!pieces) continue;

        std::erase_if(*pieces,
                      [&](const LocalNotificationSchedule& piece) { return distributed.contains(piece.Model->Id); });
        // The day's list is emptied and refilled with only the pieces that find a span, in order
        // of priority.
        std::vector<LocalNotificationSchedule> sorted = std::move(*pieces);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.Model->Priority < b.Model->Priority; });
        pieces->clear();

        for (LocalNotificationSchedule& piece : sorted) {
            // Each attempt moves the front period to the back and tries it, so three attempts
            // cover all periods. The first piece of a day starts with the evening and, if that
            // fits, the next one starts with the morning. A piece that fits nowhere is left out
            // for this day.
            for (int attempt = 0; attempt < 3; ++attempt) {
                groups.push_back(std::move(groups.front()));
                groups.pop_front();
                Group& group = groups.back();
                const auto span = std::ranges::find_if(group, [&](const RangeData& r) {
                    const RangeData check{std::max<std::int64_t>(0, r.From + offset),
                                          std::max<std::int64_t>(0, r.To + offset)};
                    return check.IntersectWithRange(piece.TimeRange);
                });
                if (span == group.end()) continue;

                // The latest of the span's start, the reminder's own start and the minimum
                // interval from now. At 18:00 the span 17 to 21 has already begun, so a reminder
                // that is due now goes out at 18:30.
                piece.ScheduledTime = std::max({std::max<std::int64_t>(0, span->From + offset), piece.Model->range.From,
                                                LOCAL_NOTIFICATION_MIN_INTERVAL_SEC});
                const std::int64_t t = piece.ScheduledTime - offset;
                // Stored in the shared model, so a reminder tried again on a later day has its
                // sound decided anew.
                piece.Model->HasSound =
                    std::ranges::none_of(NoSoundRanges, [t](const RangeData& silent) { return silent.IsInRange(t); });
                pieces->push_back(piece);
                UpdateDailyRangesWithScheduledRange(group, t);
                break;
            }
        }

        const int limit = LimitForActivity(activity[static_cast<std::size_t>(d)]);
        // The list is in priority order, so the cut drops the least urgent pieces. Their ids don't
        // enter distributed, which lets them compete again on the next day.
        if (static_cast<int>(pieces->size()) > limit) pieces->resize(static_cast<std::size_t>(limit));
        for (const LocalNotificationSchedule& piece : *pieces) distributed.insert(piece.Model->Id);
    }

    // Pieces from the fourth day on, such as the return visits, come through without limits and
    // keep the start of their window as their time.
    return pack.GetAll();
}

}  // namespace Kavro
