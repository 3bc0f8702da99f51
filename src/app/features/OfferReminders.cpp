/*
 * Turns the running models of each live feature into local notification rows, one source function
 * per kind of reminder. Each source fetches its manager's models through Models, skips those with
 * nothing to remind of, and appends the rest to the caller's list. Times reach Reminder as seconds
 * counted from the now that was passed in, not as moments of the clock. The sources change no
 * model and share no state, so what they add depends on the session and now alone.
 * AddOfferReminderSources hands them to LocalNotificationsBuilder.
 */
#include "app/features/OfferReminders.h"

#include <algorithm>

#include "battlepass/BPManager.h"
#include "battlepass/BPTextId.h"
#include "core/time/TimeHelper.h"
#include "events/Marathon.h"
#include "events/SEManager.h"
#include "offers/casket/MCOManager.h"
#include "offers/cryptex/COManager.h"
#include "offers/lantern/LOManager.h"
#include "offers/strongbox/SBOManager.h"
#include "offers/strongbox/SBOOffer.h"
#include "session/GameSession.h"
#include "tournaments/TOManager.h"
#include "town/notifications/LocalNotificationsBuilder.h"
#include "ui/texts/TextId.h"

namespace Kavro::OfferReminders {
namespace {

using Builder = LocalNotificationsBuilder;

// Stands as the To of a window that has no closing time. It must not pass through AtLeastZero,
// which would turn it into 0, a window that closes at once.
constexpr std::int64_t Open = -1;
constexpr std::int64_t Week = 7 * TimeHelper::DAY_IN_S;

// Keeps a moment that has already passed from giving a negative delay: 300 seconds ago becomes 0,
// that is, now.
std::int64_t AtLeastZero(std::int64_t value) {
    return std::max<std::int64_t>(0, value);
}

// The reminder whose id is its title's text id.
LocalNotificationModel Reminder(const std::string& title, RangeData window, int priority, std::string description) {
    // The title is passed twice, first as the id and then as the text. Rows built with the same
    // title therefore carry the same id, whichever model they came from.
    return Builder::CreateLocalNotification(title, window.From, window.To, priority, title, std::move(description),
                                            LocalNotificationType::Offer);
}

// Gives a pointer to the manager's own list rather than a copy, or null when the session has no
// such manager. Callers must test it before they loop.
template <class Manager>
const auto* Models(GameSession& session) {
    const Manager* manager = session.Managers.TryGet<Manager>();
    return manager ? &manager->AllModels() : nullptr;
}

// The seconds left of a marathon's current stage.
std::int64_t StageLeft(const SEStateMarathon& state, const SEMarathonConfig& config, std::int64_t now) {
    // A stage number outside the list, a negative one included since the cast makes it huge,
    // counts as lasting 0 seconds instead of reading past the end. For a stage begun at 1000 that
    // lasts 600, now = 1400 leaves 200; now = 1700 gives -100, which is raised to 0.
    const auto stage = static_cast<std::size_t>(state.CurrentStage);
    const std::int64_t duration = stage < config.MarathonStages.size() ? config.MarathonStages[stage].DurationSec : 0;
    return AtLeastZero(state.CurrentStageStartTime + duration - now);
}

}  // namespace

// Reminds of the place the player holds, with texts chosen by that place. The window is reckoned
// to the start of the results, not to the offer's expiry as for the other offers.
void AddTournamentPlaces(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into) {
    const auto* models = Models<TOManager>(session);
    if (!models) return;
    for (const auto& model : *models) {
        // An empty variant means the place has no text of its own, so the tournament is passed
        // over. The variant must be tested before it is dereferenced below.
        const auto variant = Builder::PlaceVariant(model->GetPlayerLeaderboardPlace());
        if (!variant) continue;
        into.push_back(Reminder(TextId::GetTONotificationTitle(*variant),
                                Builder::EndWindow(model->ResultStateStartTimestamp() - now), 2,
                                TextId::GetTONotificationDescription(*variant)));
    }
}

void AddStrongboxOffers(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into) {
    const auto* models = Models<SBOManager>(session);
    if (!models) return;
    for (const auto& model : *models) {
        // The check goes by the offer's id and the player's progress. A result other than Ok drops
        // the reminder, as does a state that is already finished.
        const bool canBuy =
            RequirementChecks::CheckSBOEnoughRubiesCollected(session.PlayerProgress(), session.Managers,
                                                             model->OfferId()) == RequirementCheckResult::Ok;
        if (!canBuy || model->State->IsFinished()) continue;
        into.push_back(Reminder(TextId::SBONotificationTitle, Builder::EndWindow(model->State->GetExpireTime() - now),
                                4, TextId::SBONotificationDescription));
    }
}

void AddCryptexOffers(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into) {
    const auto* models = Models<COManager>(session);
    if (!models) return;
    for (const auto& model : *models) {
        const COConfig& config = *model->TypedConfig();
        // Without this test the index below would be -1 for an offer with no stages.
        if (config.Stages() == 0) continue;
        // The level of the last stage is taken as the full length of the offer, so progress is
        // measured against the whole of it and not against the current stage. The test for zero or
        // less guards the division.
        const int lastLevel = config.GetStage(config.Stages() - 1).Level();
        if (lastLevel <= 0) continue;
        const float progress =
            std::min(static_cast<float>(model->TypedState()->LevelProgress) / static_cast<float>(lastLevel), 1.0f);
        // Only players who are well under way are reminded. With a last level of 20, progress 3
        // gives 0.15 and is skipped, while 4 gives 0.2 and passes.
        if (progress <= 0.15f) continue;
        into.push_back(Reminder(TextId::CONotificationTitle, Builder::EndWindow(model->State->GetExpireTime() - now), 3,
                                TextId::CONotificationDescription));
    }
}

void AddCasketOffers(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into) {
    const auto* models = Models<MCOManager>(session);
    if (!models) return;
    for (const auto& model : *models) {
        const auto& attempts = model->TypedState()->LevelsAttempts;
        // At least one level must have fewer than 3 attempts. Attempts of 3, 3, 2 give a reminder
        // and 3, 4 give none; an empty list gives none either, since none_of holds for it.
        if (std::ranges::none_of(attempts, [](const auto& level) { return level.Attempts < 3; })) continue;
        into.push_back(Reminder(TextId::MCONotificationTitle, Builder::EndWindow(model->State->GetExpireTime() - now),
                                3, TextId::MCONotificationDescription));
    }
}

// Unlike the other offers this one sets no condition on progress: each model in the list gets a
// reminder until its expiry.
void AddLanternOffers(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into) {
    const auto* models = Models<LOManager>(session);
    if (!models) return;
    for (const auto& model : *models)
        into.push_back(Reminder(TextId::LONotificationTitle, Builder::EndWindow(model->State->GetExpireTime() - now), 3,
                                TextId::LONotificationDescription));
}

void AddStagedEvents(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into) {
    const auto* models = Models<SEManager>(session);
    if (!models) return;
    for (const auto& model : *models) {
        const auto state = model->SEState();
        // SEManager holds events of several kinds. The others are left out here, and marathons
        // have sources of their own below.
        if (state->GetSEType() != SEType::staged_default) continue;
        const int total = model->SEConfigBase()->GetTotalLevelsCount();
        if (total <= 0) continue;
        // Both counts are cast before the division, as whole numbers would give 0 for any
        // unfinished event. 6 levels of 24 give 0.25.
        const float share = static_cast<float>(state->LevelsComplete) / static_cast<float>(total);
        // The table and the share decide the window within the time left. An empty result means no
        // reminder for this share, so the test must come before *window.
        const auto window =
            Builder::ProgressWindow(Builder::SeProgressToRangeList, share, state->GetExpireTime() - now);
        if (!window) continue;
        // The event's texts come with its bundle, and are keyed by the bundle's id.
        const std::string& id = model->BundleId();
        into.push_back(
            Reminder(TextId::GetSENotificationTitle(id), *window, 2, TextId::GetSENotificationDescription(id)));
    }
}

void AddMarathonStages(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into) {
    const auto* models = Models<SEManager>(session);
    if (!models) return;
    for (const auto& model : *models) {
        // Both casts give null for an event of another kind, which is how the marathons are picked
        // out of the shared list.
        const auto state = std::dynamic_pointer_cast<SEStateMarathon>(model->SEState());
        const auto config = std::dynamic_pointer_cast<SEMarathonConfig>(model->SEConfigBase());
        if (!state || !config) continue;
        const auto stage = static_cast<std::size_t>(state->CurrentStage);
        // The index is checked here before the stage is read, so StageLeft below does not fall
        // back on its zero duration.
        if (stage >= config->MarathonStages.size()) continue;
        const int levels = config->MarathonStages[stage].GetLevelsCount();
        if (levels <= 0) continue;
        // The share is that of the current stage, not of the whole marathon: 3 of the stage's 12
        // levels give 0.25 however many stages came before.
        const float share =
            static_cast<float>(state->GetStageCompletedLevels(state->CurrentStage)) / static_cast<float>(levels);
        const auto window =
            Builder::ProgressWindow(Builder::MarProgressToRangeList, share, StageLeft(*state, *config, now));
        if (!window) continue;
        // The event's texts come with its bundle, and are keyed by the bundle's id.
        const std::string& id = model->BundleId();
        into.push_back(Reminder(TextId::GetMarathonStageNotificationTitle(id), *window, 2,
                                TextId::GetMarathonStageNotificationDescription(id)));
    }
}

void AddMarathonNextStages(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into) {
    const auto* models = Models<SEManager>(session);
    if (!models) return;
    for (const auto& model : *models) {
        const auto marathon = std::dynamic_pointer_cast<SEMarathonModel>(model);
        // The last stage has no next one to announce. The null test must stay first, since the
        // second test calls through the pointer.
        if (!marathon || marathon->IsCurrentStageLast()) continue;
        // The event's texts come with its bundle, and are keyed by the bundle's id.
        const std::string& id = model->BundleId();
        // The next stage begins when the current one runs out, so the time left becomes the start
        // of the window. With 200 seconds left the window is {200, -1}: it opens in 200 seconds
        // and stays open.
        const RangeData window{StageLeft(*marathon->MarathonState(), *marathon->MarathonConfig(), now), Open};
        into.push_back(Reminder(TextId::GetMarathonNextStageNotificationTitle(id), window, 1,
                                TextId::GetMarathonNextStageNotificationDescription(id)));
    }
}

void AddBattlePasses(GameSession& session, std::int64_t now, std::vector<LocalNotificationModel>& into) {
    const auto* models = Models<BPManager>(session);
    if (!models) return;
    for (const auto& model : *models) {
        const std::string& id = model->OfferId();
        const BPStateData& state = *model->TypedState();
        const BPConfig& config = *model->TypedConfig();
        // The days, weeks and sales below are all counted from this start, and results closes the
        // season for the reminders.
        const std::int64_t start = state.Manifest.From();
        const std::int64_t results = model->ResultStateStartTimestamp();
        const auto text = [&id](std::string_view key) { return BPTextId::Build(key, id); };
        // Takes moments of the clock and turns them into seconds from now, raising past ones to 0.
        // Callers must not subtract now themselves. The title and description are keys, which text
        // joins with the pass's id.
        const auto add = [&](std::string_view title, std::int64_t from, std::int64_t to, int priority,
                             std::string_view description) {
            into.push_back(
                Reminder(text(title), {AtLeastZero(from - now), AtLeastZero(to - now)}, priority, text(description)));
        };

        // Day is counted from 0, so the next day begins Day + 1 days after the start: with Day = 4
        // that is start plus 5 days. A day that would begin at or after the results gets no
        // reminder.
        if (const std::int64_t day = start + (state.Day + 1) * TimeHelper::DAY_IN_S; day < results) {
            add(BPTextId::NotificationDailyTitle, day, day + TimeHelper::DAY_IN_S, 3,
                BPTextId::NotificationDailyDescription);
        }
        // Works as the daily one does, by weeks: Week = 1 gives a window from 14 to 21 days after
        // the start.
        if (const std::int64_t week = start + (state.Week + 1) * Week; week < results) {
            add(BPTextId::NotificationWeeklyTitle, week, week + Week, 3, BPTextId::NotificationWeeklyDescription);
        }
        // Added for every pass, whatever its score: the last two days before the results.
        add(BPTextId::NotificationEndTitle, results - 2 * TimeHelper::DAY_IN_S, results, 2,
            BPTextId::NotificationEndDescription);
        const double maxScore = config.MaxScore();
        // A player past 40% of the highest score also gets a window over the last five days. With
        // a highest score of 1000, 400 is not enough and 401 is. The row has the same title as the
        // one above, and so the same id.
        if (state.Score > 0.4 * maxScore) {
            add(BPTextId::NotificationEndTitle, results - 5 * TimeHelper::DAY_IN_S, results, 2,
                BPTextId::NotificationEndDescription);
        }
        // The rest is about buying the gold pass, so its owners stop here. A reminder meant for
        // all players has to go above this line.
        if (state.GoldPassPurchased) continue;
        if (state.Score > 0.15 * maxScore) {
            // Offers gold at 7, 14 and 21 days after the start, leaving out the moments already
            // past. Ten days into the season only the second and third are added, and each window
            // runs on to the results.
            for (int k = 1; k <= 3; ++k) {
                const std::int64_t gold = start + k * Week;
                if (now < gold) {
                    add(BPTextId::NotificationGoldTitle, gold, results, 2, BPTextId::NotificationGoldDescription);
                }
            }
        }
        // The pass keeps its sales as seconds from the season's start.
        for (const BPTimeInterval& sale : config.GetFutureDiscounts(now - start)) {
            // The start is added back because add expects moments of the clock. For a sale from
            // 100 to 400 and now 50 seconds into the season, the window comes out as {50, 350}.
            add(BPTextId::NotificationDiscountTitle, start + sale.Since, start + sale.Till, 2,
                BPTextId::NotificationDiscountDescription);
        }
    }
}

}  // namespace Kavro::OfferReminders

namespace Kavro {

// Registers plain functions that receive the session with each call, so no source holds on to a
// session that has ended. A new kind of reminder is planned only once it is added here.
void AddOfferReminderSources() {
    using namespace OfferReminders;
    LocalNotificationsBuilder::AddOfferSource(AddTournamentPlaces);
    LocalNotificationsBuilder::AddOfferSource(AddStrongboxOffers);
    LocalNotificationsBuilder::AddOfferSource(AddCryptexOffers);
    LocalNotificationsBuilder::AddOfferSource(AddCasketOffers);
    LocalNotificationsBuilder::AddOfferSource(AddLanternOffers);
    LocalNotificationsBuilder::AddOfferSource(AddStagedEvents);
    LocalNotificationsBuilder::AddOfferSource(AddMarathonStages);
    LocalNotificationsBuilder::AddOfferSource(AddMarathonNextStages);
    LocalNotificationsBuilder::AddOfferSource(AddBattlePasses);
}

}  // namespace Kavro
