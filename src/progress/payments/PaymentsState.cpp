/*
 * Keeps the log of payments and sorts the player into payer groups by it. Sums, averages and
 * maxima over a period are recomputed from the completed logs on each call, against the current
 * clock, so a group can change with time alone. The RealSpent fields are saved totals beside the
 * logs, and the type by last payment rests on them instead.
 */
#include "progress/payments/PaymentsState.h"

#include <algorithm>
#include <ranges>

#include "core/Constants.h"
#include "core/json/JsonFields.h"
#include "core/time/TimeHelper.h"

namespace Kavro {

namespace {

constexpr std::int64_t SegmentPeriod = 180 * TimeHelper::DAY_IN_S;
constexpr std::int64_t CohortPeriod = 30 * TimeHelper::DAY_IN_S;

std::int64_t EvaluationPeriodOf(PayerTypeByLastPaymentTime type) {
    switch (type) {
        case PayerTypeByLastPaymentTime::HighPayer: return Constants::HIGH_PAYER_EVALUATION_PERIOD;
        case PayerTypeByLastPaymentTime::AveragePayer: return Constants::AVERAGE_PAYER_EVALUATION_PERIOD;
        // Also covers NonPayer.
        default: return Constants::NON_PAYER_EVALUATION_PERIOD;
    }
}

}  // namespace

// The transaction id, validation statuses, rewards and referrer are not taken here and keep their
// defaults until set separately.
PayLog::PayLog(std::optional<std::string> productId, std::optional<std::string> storeProductId, float usd,
               std::int64_t timestamp, PayLogStatus logStatus)
    : ProductId(std::move(productId)),
      Usd(usd),
      Timestamp(timestamp),
      StoreProductId(std::move(storeProductId)),
      LogStatus(logStatus) {}

void PayLog::Describe(JsonFields& fields) {
    fields.Add("ProductId", ProductId);
    fields.Add("Usd", Usd);
    fields.Add("Timestamp", Timestamp);
    fields.Add("StoreProductId", StoreProductId);
    fields.Add("TransactionId", TransactionId);
    fields.Add("LogStatus", LogStatus);
    fields.Add("LocalValidationStatus", LocalValidationStatus);
    fields.Add("ServerValidationStatus", ServerValidationStatus);
    fields.Add("Rewards", Rewards);
    fields.Add("Referrer", Referrer);
}

void PaymentsState::RemovePayLog(const PayLog& payLog) {
    // Matches by address, not by content, so the argument must be the element inside PayLogs; a
    // copy of it removes nothing. Afterwards the caller's reference is dead.
    PayLogs.remove_if([target = &payLog](const PayLog& log) { return &log == target; });
}

// The pointers lead into PayLogs itself and hold until the log in question is removed.
std::vector<const PayLog*> PaymentsState::SelectLogs(bool completed) const {
    std::vector<const PayLog*> logs;
    for (const PayLog& log : PayLogs) {
        if (log.IsCompleted() == completed) logs.push_back(&log);
    }
    return logs;
}

PayLog* PaymentsState::GetPayLogByProductId(std::string_view productId, bool completed) {
    // Goes from the back, so of several logs for one product the last in the list is found. A log
    // without a product id matches nothing.
    for (PayLog& log : std::views::reverse(PayLogs)) {
        if (log.IsCompleted() == completed && log.ProductId == productId) return &log;
    }
    return nullptr;
}

// Unlike the search by product, this takes the first match from the front, whether completed or
// not.
const PayLog* PaymentsState::GetPayLogByTransactionId(std::string_view transactionId) const {
    for (const PayLog& log : PayLogs) {
        if (log.TransactionId == transactionId) return &log;
    }
    return nullptr;
}

PaymentsState::Summary PaymentsState::Summarize(std::int64_t period) const {
    const std::int64_t now = TimeHelper::NowTotalSeconds();

    Summary summary;
    for (const PayLog& log : PayLogs) {
        // The bound is strict: a payment exactly one period old no longer counts, while one
        // stamped ahead of the clock does.
        if (!log.IsCompleted() || now - log.Timestamp >= period) continue;
        ++summary.count;
        summary.sum += log.Usd;
        summary.max = std::max(summary.max, log.Usd);
    }
    return summary;
}

float PaymentsState::GetAveragePaymentPeriod(std::int64_t period) const {
    const Summary summary = Summarize(period);
    // The check keeps a period without payments from dividing by zero.
    return summary.count > 0 ? static_cast<float>(summary.sum / summary.count) : 0;
}

float PaymentsState::GetAverageRealSpent() const {
    // Works from the saved totals, so removing a log does not change it.
    return RealSpentCount > 0 ? RealSpentSum / static_cast<float>(RealSpentCount) : 0;
}

float PaymentsState::GetAverageRealSpentByPayerType() const {
    // Two sources meet here: RealSpentDate picks the type and thereby the period, then the logs
    // within that period give the average.
    return GetAveragePaymentPeriod(EvaluationPeriodOf(GetPayerTypeByLastPaymentTime()));
}

std::int64_t PaymentsState::GetSecondsSinceLastPayment() const {
    const std::vector<const PayLog*> logs = GetCompletedPayLogs();
    // Tested first because the maximum of an empty range is undefined. The -1 sets "never paid"
    // apart from 0, a payment made this second.
    if (logs.empty()) return -1;
    // Searches for the latest timestamp rather than trusting the list to be in order of time.
    return TimeHelper::NowTotalSeconds() - std::ranges::max(logs, {}, &PayLog::Timestamp)->Timestamp;
}

std::string_view PaymentsState::GetPayerType() const {
    const float usd = GetSumPaymentPeriod(SegmentPeriod);
    // The tests run from the top down and each bound belongs to the lower group: exactly 100 is
    // still DolphinePayerType, and 100.5 is WhalePayerType.
    if (usd > 1000) return ExtraWhalePayerType;
    if (usd > 100) return WhalePayerType;
    if (usd > 10) return DolphinePayerType;
    return usd > 0 ? MinnowPayerType : NonePayingType;
}

int PaymentsState::GetPayerCohort() const {
    const float usd = GetSumPaymentPeriod(CohortPeriod);
    // Here the tests run upwards: 5 falls in cohort 1, 5.5 in 2, 30 in 3 and anything above in 4.
    // Sums under 0.1 count as no payment.
    if (usd < 0.1f) return 0;
    if (usd <= 5) return 1;
    if (usd <= 20) return 2;
    return usd <= 30 ? 3 : 4;
}

PayerTypeByLastPaymentTime PaymentsState::GetPayerTypeByLastPaymentTime() const {
    const std::int64_t age = TimeHelper::NowTotalSeconds() - RealSpentDate;
    // The shorter period must come first, so that AveragePayer takes only the ages that HighPayer
    // leaves over.
    if (age < Constants::HIGH_PAYER_VALIDATION_PERIOD) return PayerTypeByLastPaymentTime::HighPayer;
    if (age < Constants::AVERAGE_PAYER_VALIDATION_PERIOD) return PayerTypeByLastPaymentTime::AveragePayer;
    return PayerTypeByLastPaymentTime::NonPayer;
}

void PaymentsState::Describe(JsonFields& fields) {
    fields.Add("RealSpentSum", RealSpentSum);
    fields.Add("RealSpentDate", RealSpentDate);
    fields.Add("RealSpentInGameTime", RealSpentInGameTime);
    fields.Add("RealSpentLast", RealSpentLast);
    fields.Add("RealSpentMax", RealSpentMax);
    fields.Add("RealSpentCount", RealSpentCount);
    fields.Add("PayLogs", PayLogs);
}

}  // namespace Kavro
