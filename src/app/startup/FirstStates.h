// The start of the start-up chain: the privacy terms, then analytics. Each state of the chain sets the next one.
#pragma once

#include "core/states/FSM.h"

namespace Kavro {

// Puts up the loading screen. On a first start nothing else happens until the player has accepted the terms.
class GDPRAcceptState : public GameStateBase {
public:
    static constexpr char GdprPrefKey[] = "gdpr_accepted";

    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
    void OnUpdate() override;
    void ShowTerms();
    void OnAcceptGDPRPolicy();

    bool _gdprReadyToContinue = false;
    bool _gameLoadingUIReadyToContinue = false;
};

// Starts the analytics hub, waits for its channels, and reports the launch.
class AnalyticsInitState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

    // "tablet" or "phone".
    static const char* GetDeviceTypeName();
    static float GetScreenDiagonalInches();

private:
    void OnUpdate() override;

    bool _analyticsInitRequested = false;
};

}  // namespace Kavro
