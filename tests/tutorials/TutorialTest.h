// The fixture of the tutorials' tests: the whole game, with a record of what it tells analytics.
#pragma once

#include <gmock/gmock.h>

#include "app/GameTest.h"
#include "core/analytics/IAnalyticsManager.h"
#include "playtest/LevelDriver.h"
#include "playtest/TutorialDriver.h"

namespace Kavro {

class FunnelRecord : public IAnalyticsManager {
public:
    using IAnalyticsManager::PlugIn;

    // The numbered events only.
    std::vector<std::string> Events;

private:
    void Dispatch(AnalyticEventData& event, AnalyticsApiTypes) override {
        if (std::isdigit(event.EventId().front())) Events.push_back(event.EventId());
    }
};

class TutorialTest : public GameTest {
protected:
    TutorialsState& Flags() { return Progress().TutorialsState; }

    void PlayUntilOpen(std::string_view window) { TutorialDriver::PlayUntilOpen(game, window); }
    void PlayUntilSet(bool TutorialsState::*flag) {
        TutorialDriver::PlayUntil(
            game, [&] { return Flags().*flag; }, "its flag");
    }

    FunnelRecord funnel;
};

}  // namespace Kavro
