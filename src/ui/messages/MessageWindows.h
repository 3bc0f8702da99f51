// The general popups of the whole game: a message, a yes-or-no question, and two notices.
#pragma once

#include <optional>

#include "ui/windows/UIPopupBase.h"

namespace Kavro {

// Callbacks run at once, while the popup is still on its way out. Empty ones are skipped.
struct MessageOptions {
    bool CloseButton = true;
    bool MainButton = true;
    // "OK" when there is none.
    std::optional<UILocalizedTextData> MainButtonText = {};
    Callback<> MainButtonCallback = {};
    Callback<> CloseButtonCallback = {};
    // Whether a tap on the veil closes the popup.
    bool BackgroundEnabled = true;
};

class MessagePopup : public UIPopupBase {
protected:
    void Present(const UILocalizedTextData& mainText, MessageOptions options);

    MessageOptions _options;

private:
    void CloseWith(Callback<> callback);

    Ref<LocalizedText> _message{this, "message"};
    Ref<UniversalButton> _mainButton{this, "mainButton"};
};

class CommonMessageUI : public MessagePopup {
public:
    void Initialize(const UILocalizedTextData& mainText, MessageOptions options = {});
};

// Tells of a restored save or of a client that is too old, above every other window. It has no close button.
class ProgressSyncMessageUI : public MessagePopup {
public:
    // The order counts among the windows that lie above all ordinary ones.
    void Initialize(const UILocalizedTextData& mainText, MessageOptions options, int orderInLayer = 0);
    // Forgets both callbacks.
    void Dispose() { _options = {}; }

private:
    void HandleDeviceExitButton() override { _blackVeil->HandleClick(); }
};

KAVRO_ENUM(PromptButtonType, Blue, Red)

// Callbacks run when the popup has left the screen, just before it closes.
class PromptUI : public UIPopupBase {
public:
    void Initialize(const UILocalizedTextData& mainText, bool closeBtnExists, Callback<> okCallback,
                    Callback<> cancelCallback = {}, PromptButtonType okButtonType = PromptButtonType::Blue);

private:
    Ref<LocalizedText> _message{this, "message"};
    Ref<UniversalButton> _mainButtonBlue{this, "blueButton"};
    Ref<UniversalButton> _mainButtonRed{this, "redButton"};
    Ref<UniversalButton> _cancelButton{this, "cancelButton"};
};

class NoConnectionUI : public UIPopupBase {
public:
    void Initialize(Callback<> completed = {});

private:
    Ref<UniversalButton> _mainButton{this, "mainButton"};
};

}  // namespace Kavro
