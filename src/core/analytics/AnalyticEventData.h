// One analytics event: an id, and parameters in the order they were added.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/utils/OrderedMap.h"

namespace Kavro {

// A number, a truth value or a text. Made from an empty optional it is missing, which events report and leave out.
class AnalyticValue {
public:
    using Storage = std::variant<std::monostate, std::int64_t, float, double, bool, std::string>;

    AnalyticValue() = default;
    AnalyticValue(int value) : _value(std::int64_t{value}) {}
    AnalyticValue(std::int64_t value) : _value(value) {}
    AnalyticValue(float value) : _value(value) {}
    AnalyticValue(double value) : _value(value) {}
    AnalyticValue(bool value) : _value(value) {}
    AnalyticValue(std::string value) : _value(std::move(value)) {}
    AnalyticValue(std::string_view value) : _value(std::string(value)) {}
    AnalyticValue(const char* value) : _value(std::string(value)) {}
    template <class T>
    AnalyticValue(const std::optional<T>& value) : AnalyticValue(value ? AnalyticValue(*value) : AnalyticValue()) {}

    bool IsMissing() const { return _value.index() == 0; }
    const Storage& Get() const { return _value; }
    // "True" and "False", and the shortest digits that give the number back.
    std::string ToString() const;

private:
    Storage _value;
};

using AnalyticParams = OrderedMap<std::string, AnalyticValue>;

class AnalyticEventData {
public:
    // Throws for an empty id.
    AnalyticEventData(std::string eventId, const AnalyticParams& parameters = {});
    virtual ~AnalyticEventData() = default;

    const std::string& EventId() const { return _eventId; }
    const AnalyticParams& Params() const { return _parameters; }

    // An empty key or a missing value is logged and left out. A key that is there already throws.
    AnalyticEventData& AddParam(std::string key, AnalyticValue value);
    AnalyticEventData& AddParams(const AnalyticParams& parameters);

    // For the log, so without a purchase's secrets.
    std::string ToString() const;
    static bool IsSecret(std::string_view key) { return key == "reciept" || key == "signature"; }

private:
    std::string _eventId;
    AnalyticParams _parameters;
};

// A completed store purchase. The outside channels report it in their own purchase forms.
class AnalyticEventTransationData final : public AnalyticEventData {
public:
    // `payTime` is a file time.
    AnalyticEventTransationData(std::string productId, std::string currency, float price, std::int64_t payTime,
                                std::string transactionId, const std::string& recieptData, const std::string& signature,
                                const std::string& source, const std::string& category,
                                const std::string& categoryName);

    const std::string ProductId;
    const std::string Currency;
    const float Price;
    const std::string TransactionId;
};

// Now, in units of 100 ns since the start of 1601 in UTC, which is how the analytics service counts time.
std::int64_t NowAsFileTime();

}  // namespace Kavro
