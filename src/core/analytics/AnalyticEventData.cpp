/*
 * Builds analytics events, each an id with an ordered set of typed parameters, and turns them into
 * text for the log. The constructor checks the id and sends its parameters through AddParams() to
 * AddParam(), which decides what is kept, logged or refused. The purchase event fills the same set
 * with fixed keys and also keeps four of the values as typed fields.
 */
#include "core/analytics/AnalyticEventData.h"

#include <fmt/format.h>
#include <stdexcept>

#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Strings.h"

namespace Kavro {

std::string AnalyticValue::ToString() const {
    // std::visit needs an answer for each alternative of Storage, so a type added there needs an
    // overload here.
    struct Printer {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool value) const { return std::string(Strings::FromBool(value)); }
        std::string operator()(std::int64_t value) const { return fmt::to_string(value); }
        // Formatted as a float and not widened first, so 0.1f gives "0.1" and not
        // "0.10000000149011612".
        std::string operator()(float value) const { return fmt::to_string(value); }
        std::string operator()(double value) const { return fmt::to_string(value); }
        std::string operator()(const std::string& value) const { return value; }
    };
    return std::visit(Printer(), _value);
}

AnalyticEventData::AnalyticEventData(std::string eventId, const AnalyticParams& parameters)
    : _eventId(std::move(eventId)) {
    // Tests the member because the argument has already been moved from.
    if (_eventId.empty()) throw std::invalid_argument("Event ID is null oe empty!");
    AddParams(parameters);
}

AnalyticEventData& AnalyticEventData::AddParam(std::string key, AnalyticValue value) {
    if (key.empty()) {
        GameLogger::LogError(fmt::format("event {} param key is null!", _eventId), LogTag::AnalyticsEventData);
    } else if (value.IsMissing()) {
        GameLogger::LogError(fmt::format("event {} param value of '{}' is null!", _eventId, key),
                             LogTag::AnalyticsEventData);
    } else if (!_parameters.emplace(key, std::move(value)).second) {
        throw std::invalid_argument(fmt::format("event {} already has the param '{}'", _eventId, key));
    }
    return *this;
}

AnalyticEventData& AnalyticEventData::AddParams(const AnalyticParams& parameters) {
    // Not all or nothing: when a duplicate key makes AddParam() throw, the parameters before it
    // stay in the event.
    for (const auto& [key, value] : parameters) AddParam(key, value);
    return *this;
}

std::string AnalyticEventData::ToString() const {
    std::string text = "EventId: " + _eventId + (_parameters.empty() ? "\nNo params" : "\nParams:\n");
    for (const auto& [key, value] : _parameters)
        text += fmt::format("{}: {}\n", key, IsSecret(key) ? "***" : value.ToString());
    return text;
}

// The base is built before the fields, so its list copies the texts while the arguments still hold
// them, and the moves come afterwards. An empty text does not count as missing, so all ten keys
// are present even if the signature is empty.
AnalyticEventTransationData::AnalyticEventTransationData(std::string productId, std::string currency, float price,
                                                         std::int64_t payTime, std::string transactionId,
                                                         const std::string& recieptData, const std::string& signature,
                                                         const std::string& source, const std::string& category,
                                                         const std::string& categoryName)
    : AnalyticEventData("purchaseComplete", {{"product_id", productId},
                                             {"currency", currency},
                                             {"price", price},
                                             {"pay_time", payTime},
                                             {"transaction_id", transactionId},
                                             {"reciept", recieptData},
                                             {"signature", signature},
                                             {"source", source},
                                             {"category", category},
                                             {"category_name", categoryName}}),
      ProductId(std::move(productId)),
      Currency(std::move(currency)),
      Price(price),
      TransactionId(std::move(transactionId)) {}

// Ticks count from the year 1, so taking away those of 1601 moves the starting point. One second
// adds 10,000,000.
std::int64_t NowAsFileTime() {
    return TimeHelper::UtcNow().Ticks() - DateTime(1601, 1, 1).Ticks();
}

}  // namespace Kavro
