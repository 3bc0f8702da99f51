// A window in front of everything that swallows taps while the game waits for something.
#pragma once

#include <string>

#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

class BlockerUI : public UiBase {
public:
    // The text is shown as it is; it is no key.
    void Initialize(const std::string& text, bool showSpinner, bool showBlackVeil, Callback<> clicked);
    // Leaves the tap callback alone.
    void InitializeOnlyBlackveil(const std::string& text, bool showSpinner, bool showBlackVeil);

private:
    Ref<Node> _blackVeil{this, "veil"};
    Ref<Label> _label{this, "message"};
    Ref<Node> _spinner{this, "spinner"};
    Ref<UniversalButton> _screenButton{this, "screenButton"};
};

// Shows nest: the blocker keeps the looks of the first, and stays until the last is released or its time runs out.
namespace BlockerUIHelper {

inline constexpr float SafeUnlockTimeoutSeconds = 30;

void Show(const std::string& text, bool showSpinner, bool showBlackVeil, Callback<> clicked = {});
inline void ShowSpinner() {
    Show({}, true, true);
}
inline void ShowTextOrSpinner(const std::string& text) {
    Show(text, text.empty(), true);
}
inline void ShowOnlyBlackveil() {
    Show({}, false, true);
}
inline void ShowInvisibleBlocker(Callback<> clicked = {}) {
    Show({}, false, false, std::move(clicked));
}

// Releases one show, or all of them.
void Hide(bool hideRightNow = false);
// Starts the time again.
void SetSafeUnlockTimer();

}  // namespace BlockerUIHelper
}  // namespace Kavro
