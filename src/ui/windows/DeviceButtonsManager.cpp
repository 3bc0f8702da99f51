/*
 * On each update while IsActive holds, looks for a press of the back key and lets the active
 * window react before the event is published.
 */
#include "ui/windows/DeviceButtonsManager.h"

#include "core/scheduling/MonoGameHelper.h"
#include "gamedata/GameData.h"
#include "platform/input/Input.h"
#include "session/GameSession.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

DeviceButtonsManager::DeviceButtonsManager(GameSession& gameSession)
    : IsActive(gameSession.GameData.Templates().IsGameFeatureAvailable(GameFeatures::DeviceExitButton)) {
    // IsActive is read on each update, so changing it takes effect without registering again.
    MonoGameHelper::AddOnUpdateListener(&_listening, [this] {
        if (IsActive && IsDeviceExitButtonPressed())
            GlobalEventManager::Publish(DeviceExitButtonEvent{PassButtonToActiveUI()});
    });
}

bool DeviceButtonsManager::IsDeviceExitButtonPressed() {
    return Input::WasPressed(Key::Back);
}

bool DeviceButtonsManager::PassButtonToActiveUI() {
    UiBase* active = UiManager::ActiveUI();
    if (active) active->OnDeviceButton();
    // The pointer is only compared here, not followed, because the window may have closed itself
    // in OnDeviceButton.
    return active != nullptr;
}

}  // namespace Kavro
