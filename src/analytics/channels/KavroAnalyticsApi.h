// The channel to our own analytics service, which gets every event and user property as a flat record.
#pragma once

#include <memory>
#include <string>

#include "analytics/channels/BaseAnalyticsApi.h"
#include "analytics/channels/KavroAnalyticRequest.h"

namespace Kavro {

class KavroAnalyticsApi final : public BaseAnalyticsApi {
public:
    KavroAnalyticsApi() : BaseAnalyticsApi(AnalyticsApiTypes::Kavro, "Kavro") {}

    void Initialize() override;
    void OnPause(bool paused) override;
    void ValidateEvent(const AnalyticEventData& event) override;
    void SendEvent(const AnalyticEventData& event) override;
    void SetUserProperty(const std::string& key, const AnalyticValue& value) override;

private:
    std::unique_ptr<KavroAnalyticRequest> _request;
    bool _isPaused = true;
    bool _hadSession = false;
};

}  // namespace Kavro
