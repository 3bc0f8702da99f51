// A channel of the analytics hub: one service that events and user properties can go to.
#pragma once

#include <string>
#include <string_view>

#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "core/utils/EnumUtils.h"
#include "platform/base/Owner.h"

namespace Kavro {

class BaseAnalyticsApi : public virtual Owner {
public:
    virtual ~BaseAnalyticsApi() = default;

    AnalyticsApiTypes Type() const { return _type; }
    bool Inited() const { return _inited; }
    bool SupportsUserProperties() const { return FlagsHelper::IsSet(AnalyticsApiTypes::AllUserProps, _type); }

    virtual void Initialize() = 0;
    virtual void OnPause(bool /*paused*/) {}
    // Throws to refuse the event.
    virtual void ValidateEvent(const AnalyticEventData& /*event*/) {}
    virtual void SendEvent(const AnalyticEventData& event) = 0;
    virtual void SetUserProperty(const std::string& /*key*/, const AnalyticValue& /*value*/) {}

protected:
    BaseAnalyticsApi(AnalyticsApiTypes type, std::string name) : _type(type), _name(std::move(name)) {}

    void LogInternal(const std::string& description) const {
        GameLogger::LogWarning(_name + ": " + description, LogTag::AnalyticsAPI);
    }

    bool _inited = false;

private:
    AnalyticsApiTypes _type;
    std::string _name;
};

}  // namespace Kavro
