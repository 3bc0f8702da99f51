// Hands the device's back key to the active window, and announces each press.
#pragma once

#include "core/managers/ManagersHub.h"

namespace Kavro {

class GameSession;

class DeviceButtonsManager : public IManager {
public:
    explicit DeviceButtonsManager(GameSession& gameSession);

    void Dispose() override { _listening.Renew(); }

    static bool IsDeviceExitButtonPressed();
    // Whether there was an active window, even one that did nothing.
    static bool PassButtonToActiveUI();

    bool IsActive;

private:
    Owner _listening;
};

}  // namespace Kavro
