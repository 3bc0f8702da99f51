/*
 * Turns the player's progress into a list of candidate reminders, each with a window in seconds
 * from now. The game's own reminders come first, each added only if its condition holds, and then
 * the registered offer sources append theirs to the same list. Nothing is limited or placed here;
 * the collector does that with the result. The static helpers give the offer sources common
 * windows and text variants.
 */
#include "town/notifications/LocalNotificationsBuilder.h"

#include <algorithm>

#include "core/TownLevels.h"
#include "core/time/TimeHelper.h"
#include "platform/base/Reset.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "town/dailybonus/DailyBonus.h"
#include "town/notifications/LocalNotificationsPrefsCache.h"
#include "ui/texts/TextId.h"

namespace Kavro {
namespace {

// Counted with today as day 1. Values above 3 fall outside the first three days, the ones in which
// the collector applies its daily limits.
constexpr int ReturnDays[] = {5, 10, 21, 30, 60};
constexpr std::int64_t Open = -1;

// Shared by all builders; the sources run in the order in which they were added.
std::vector<OfferNotificationsSource> offerSources;

const ResetRegistration reset(ResetPhase::Game, [] { offerSources.clear(); });

}  // namespace

// Upper bounds of places in rising order, each with its text variant; the first bound that reaches
// the place decides.
const std::vector<std::pair<int, int>> LocalNotificationsBuilder::ToPlaceToNotificationIdList = {{1, 1}, {3, 2}};
const std::vector<RangeByProgress> LocalNotificationsBuilder::SeProgressToRangeList = {
    {0.9f, {2, 4}}, {0.5f, {4, 8}}, {0.2f, {12, 16}}};
const std::vector<RangeByProgress> LocalNotificationsBuilder::MarProgressToRangeList = {{0.5f, {4, 8}},
                                                                                        {0.2f, {12, 16}}};

void LocalNotificationsBuilder::AddOfferSource(OfferNotificationsSource source) {
    offerSources.push_back(std::move(source));
}

LocalNotificationModel LocalNotificationsBuilder::CreateLocalNotification(std::string id, std::int64_t from,
                                                                          std::int64_t to, int priority,
                                                                          std::string titleId,
                                                                          std::string descriptionId,
                                                                          LocalNotificationType type) {
    LocalNotificationModel model(std::move(id), type, RangeData{from, to}, priority);
    model.SetTitle(std::move(titleId));
    model.SetDescription(std::move(descriptionId));
    return model;
}

RangeData LocalNotificationsBuilder::EndWindow(std::int64_t secondsLeft) {
    // With 20 hours left the window runs from 5 to 16 hours from now; with less than 4 hours left
    // it shrinks to {0, 0}.
    return {std::max<std::int64_t>(0, secondsLeft - 54000), std::max<std::int64_t>(0, secondsLeft - 14400)};
}

std::optional<int> LocalNotificationsBuilder::PlaceVariant(int place) {
    // Place 1 gives variant 1, places 2 and 3 give 2, and places 4 to 10 give 3.
    if (place < 1 || place > 10) return std::nullopt;
    for (const auto& [bound, variant] : ToPlaceToNotificationIdList) {
        if (bound >= place) return variant;
    }
    return 3;
}

std::optional<RangeData> LocalNotificationsBuilder::ProgressWindow(const std::vector<RangeByProgress>& table,
                                                                   float share, std::int64_t secondsLeft) {
    for (const RangeByProgress& entry : table) {
        // The hours count back from the end, so the entry's To gives the window's start. A share
        // of 0.6 in SeProgressToRangeList takes {4, 8}, and with 10 hours left the window is 2 to
        // 6 hours from now. A share of exactly 0.5 falls to the next row.
        if (share > entry.progress) {
            return RangeData{std::max<std::int64_t>(0, secondsLeft - entry.range.To * TimeHelper::HOUR_IN_S),
                             std::max<std::int64_t>(0, secondsLeft - entry.range.From * TimeHelper::HOUR_IN_S)};
        }
    }
    return std::nullopt;
}

std::vector<LocalNotificationModel> LocalNotificationsBuilder::BuildAllNotificationsList() const {
    std::vector<LocalNotificationModel> list;
    const int level = _session.PlayerProgress().Match3Levels.NextLevelId;

    // The order decides between equal priorities: the collector sorts stably, so what is added
    // earlier is placed earlier.
    AddLivesRestored(list, level);
    AddReturnVisits(list);
    AddTutorial(list);
    AddDailyGift(list, level);
    AddBuildingToRestore(list, level);

    if (_session.GameData.Templates().IsGameFeatureAvailable(GameFeatures::ManifestLoading)) {
        const std::int64_t now = TimeHelper::NowTotalSeconds();
        for (const OfferNotificationsSource& source : offerSources) source(_session, now, list);
    }
    return list;
}

void LocalNotificationsBuilder::AddLivesRestored(std::vector<LocalNotificationModel>& list, int level) const {
    const std::int64_t refill = _session.PlayerProgress().LivesState.GetSecondsToRefillAllLives();
    // A refill due within MinDelay gives no reminder. Otherwise the window opens at the refill and
    // lasts a day.
    if (refill <= MinDelay) return;
    list.push_back(CreateLocalNotification(TextId::LiveRestoredNotificationTitle, refill, refill + TimeHelper::DAY_IN_S,
                                           level < 45 ? 1 : 4, TextId::LiveRestoredNotificationTitle,
                                           TextId::LiveRestoredNotificationDescription,
                                           LocalNotificationType::LiveRestored));
}

void LocalNotificationsBuilder::AddReturnVisits(std::vector<LocalNotificationModel>& list) const {
    const std::int64_t since = TimeHelper::SecondsSinceCurrentDay();
    for (const int day : ReturnDays) {
        // The delay to the midnight that begins the day, to which 64800 and 68400 add 18 and 19
        // hours. At 10:00, day 5 gives a window that opens in 104 hours, at 18:00 four days later.
        const std::int64_t start = (day - 1) * TimeHelper::DAY_IN_S - since;
        const std::string title = TextId::GetReturnNotificationTitle(day);
        LocalNotificationModel model =
            CreateLocalNotification(title, start + 64800, start + 68400, 1, title,
                                    TextId::GetReturnNotificationDescription(day), LocalNotificationType::ReturnInGame);
        model.ShowInFirstThreeDays = false;
        list.push_back(std::move(model));
    }
}

void LocalNotificationsBuilder::AddTutorial(std::vector<LocalNotificationModel>& list) const {
    if (_session.PlayerProgress().TutorialsState.IntroTutorialCompleted) return;
    // The window is open from now on; the collector closes it at the end of the third day.
    list.push_back(CreateLocalNotification(TextId::TutorialNotificationTitle, 0, Open, 1,
                                           TextId::TutorialNotificationTitle, TextId::TutorialNotificationDescription,
                                           LocalNotificationType::Tutorial));
}

void LocalNotificationsBuilder::AddDailyGift(std::vector<LocalNotificationModel>& list, int level) const {
    if (!_session.CommandProcessor().CheckFast(UpdateDailyBonusStateCommand())) return;

    const bool isTakenToday = TimeHelper::NowTotalDays() < _session.PlayerProgress().DailyBonusState.NextDailyBonusDay;
    // Once today's gift is taken, the window opens at the next midnight instead of now.
    const std::int64_t from = isTakenToday ? TimeHelper::SecondsLeftToNextDay() : 0;
    // The texts rotate with the show count: 7 gives variant 2. The second modulo keeps a negative
    // count in range, so -1 gives 4. The id is the same for all variants, so they share one count.
    const int variant = ((_cache.GetShowAmount(TextId::DailyBonusNotificationId) % DailyGiftVariationsAmount) +
                         DailyGiftVariationsAmount) %
                        DailyGiftVariationsAmount;
    list.push_back(CreateLocalNotification(TextId::DailyBonusNotificationId, from, Open, level < 30 ? 2 : 4,
                                           TextId::GetDailyGiftNotificationTitle(variant),
                                           TextId::GetDailyGiftNotificationDescription(variant),
                                           LocalNotificationType::DailyGift));
}

void LocalNotificationsBuilder::AddBuildingToRestore(std::vector<LocalNotificationModel>& list, int level) const {
    if (BuildingsHelper::GetBuildingsOfState(_session.PlayerProgress(), BuildingsEnchantState::Enchanted).empty()) {
        return;
    }
    // Urgent while the player is below the level in FirstLevels[1]; from there on the priority
    // number rises from 2 to 4, which places it later.
    list.push_back(CreateLocalNotification(
        TextId::HouseDisenchantNotificationTitle, 0, Open, level < TownLevels::FirstLevels[1] ? 2 : 4,
        TextId::HouseDisenchantNotificationTitle, TextId::HouseDisenchantNotificationDescription,
        LocalNotificationType::HouseDisenchanted));
}

}  // namespace Kavro
