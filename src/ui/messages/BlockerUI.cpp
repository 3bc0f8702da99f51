/*
 * Shows the blocker window and counts the requests for it, so that independent callers can
 * overlap. Show opens and configures the window on the first request, and Hide closes it on the
 * last release. A timer closes it when a release fails to come.
 */
#include "ui/messages/BlockerUI.h"

#include "core/log/GameLogger.h"
#include "platform/base/Reset.h"
#include "platform/scene/Routine.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(BlockerUI);

void BlockerUI::Initialize(const std::string& text, bool showSpinner, bool showBlackVeil, Callback<> clicked) {
    InitializeOnlyBlackveil(text, showSpinner, showBlackVeil);
    _screenButton->SetCallback(this, std::move(clicked));
}

void BlockerUI::InitializeOnlyBlackveil(const std::string& text, bool showSpinner, bool showBlackVeil) {
    _label->GetNode().SetActive(!text.empty());
    _label->SetText(text);
    _spinner->SetActive(showSpinner);
    _blackVeil->SetActive(showBlackVeil);
}

namespace BlockerUIHelper {
namespace {

int counter = 0;
Scheduled safeUnlockTimer;
const ResetRegistration reset(ResetPhase::Services, [] { counter = 0; });

void Close() {
    // A forced hide or the timeout gets here with shows outstanding. At zero, their late Hide
    // calls do nothing.
    counter = 0;
    if (BlockerUI* blocker = UiManager::GetUI<BlockerUI>()) blocker->CloseUI();
}

}  // namespace

void Show(const std::string& text, bool showSpinner, bool showBlackVeil, Callback<> clicked) {
    // A game reset closes the window with shows outstanding; those must not keep the next one from appearing.
    if (!UiManager::GetUI<BlockerUI>()) counter = 0;
    // A nested show only raises the count: its callback is dropped along with its text, and the
    // timer runs on.
    if (++counter > 1) {
        return GameLogger::LogWarning("Trying to show multiple BlockerUI. Only first configuration will take affect");
    }

    UiManager::GetOrCreateUi<BlockerUI>(nullptr).Initialize(text, showSpinner, showBlackVeil, std::move(clicked));
    SetSafeUnlockTimer();
}

void Hide(bool hideRightNow) {
    // After two shows the first Hide leaves the blocker up and the second closes it; Hide(true)
    // closes it at once.
    if (counter > 0 && (--counter == 0 || hideRightNow)) Close();
}

void SetSafeUnlockTimer() {
    // Stops a timer left over from an earlier blocker, which would otherwise cut this one short.
    safeUnlockTimer.Stop();
    safeUnlockTimer = RunAfter(Owner::Process(), SafeUnlockTimeoutSeconds, Close);
}

}  // namespace BlockerUIHelper
}  // namespace Kavro
