// The player's real-money payments, and the payer segments that follow from them.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/Reward.h"
#include "platform/base/Enum.h"

namespace Kavro {

class JsonFields;

KAVRO_ENUM(PayLogStatus, Inited, Completed, CompletedWithoutInit, CompletedFromSync)
KAVRO_ENUM(PayerTypeByLastPaymentTime, NonPayer, AveragePayer, HighPayer)
// How a payment was checked on the device and by the store's server; only payments carried over from the older
// client's save have a value.
KAVRO_ENUM(PayLogValidationStatus, Migrated = 3)

/// One attempt at a purchase.
struct PayLog {
    PayLog() = default;
    PayLog(std::optional<std::string> productId, std::optional<std::string> storeProductId, float usd,
           std::int64_t timestamp, PayLogStatus logStatus);

    bool IsCompleted() const { return LogStatus != PayLogStatus::Inited; }

    void Describe(JsonFields& fields);

    /// Absent for a payment that the older client's server reported.
    std::optional<std::string> ProductId;
    float Usd = 0;
    std::int64_t Timestamp = 0;
    std::optional<std::string> StoreProductId;
    std::optional<std::string> TransactionId;
    PayLogStatus LogStatus = PayLogStatus::Inited;
    std::optional<PayLogValidationStatus> LocalValidationStatus;
    std::optional<PayLogValidationStatus> ServerValidationStatus;
    std::optional<std::vector<Reward>> Rewards;
    /// The offer that sold the product; absent for the bank.
    std::optional<std::string> Referrer;
};

/// Periods are in seconds back from now, and only completed logs count in them.
class PaymentsState {
public:
    static constexpr std::string_view ExtraWhalePayerType = "paying_extra_whale";
    static constexpr std::string_view WhalePayerType = "paying_whale";
    static constexpr std::string_view DolphinePayerType = "paying_dolphine";
    static constexpr std::string_view MinnowPayerType = "paying_minnow";
    static constexpr std::string_view NonePayingType = "non_paying";

    PayLog& AddPayLog(PayLog payLog) { return PayLogs.emplace_back(std::move(payLog)); }
    /// Removes that very log, not an equal one.
    void RemovePayLog(const PayLog& payLog);

    std::vector<const PayLog*> GetCompletedPayLogs() const { return SelectLogs(true); }
    std::vector<const PayLog*> GetNotCompletedPayLogs() const { return SelectLogs(false); }
    /// The latest that matches, or null.
    PayLog* GetPayLogByProductId(std::string_view productId, bool completed);
    const PayLog* GetPayLogByTransactionId(std::string_view transactionId) const;

    int GetPaymentCount(std::int64_t period) const { return Summarize(period).count; }
    float GetSumPaymentPeriod(std::int64_t period) const { return static_cast<float>(Summarize(period).sum); }
    float GetPaymentMax(std::int64_t period) const { return Summarize(period).max; }
    float GetAveragePaymentPeriod(std::int64_t period) const;
    float GetAverageRealSpent() const;
    float GetAverageRealSpentByPayerType() const;
    /// -1 for a player who never paid.
    std::int64_t GetSecondsSinceLastPayment() const;

    /// The segment, by the dollars of the last 180 days.
    std::string_view GetPayerType() const;
    /// 0 to 4, by the dollars of the last 30 days.
    int GetPayerCohort() const;
    PayerTypeByLastPaymentTime GetPayerTypeByLastPaymentTime() const;

    void Describe(JsonFields& fields);

    float RealSpentSum = 0;
    std::int64_t RealSpentDate = 0;
    std::int64_t RealSpentInGameTime = 0;
    float RealSpentLast = 0;
    float RealSpentMax = 0;
    int RealSpentCount = 0;
    /// Oldest first. A list, so that a log stays where it is while others come and go.
    std::list<PayLog> PayLogs;

private:
    struct Summary {
        int count = 0;
        double sum = 0;
        float max = 0;
    };

    Summary Summarize(std::int64_t period) const;
    std::vector<const PayLog*> SelectLogs(bool completed) const;
};

}  // namespace Kavro
