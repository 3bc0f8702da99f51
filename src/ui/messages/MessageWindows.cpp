/*
 * Sets up the general popups and ties their buttons to the way they close. The message popups go
 * through Present and run a callback as soon as the way out has begun. The prompt and the
 * no-connection window use LeaveWith, which waits for the tween to end before it runs the callback
 * and closes.
 */
#include "ui/messages/MessageWindows.h"

#include "core/analytics/IAnalyticsManager.h"
#include "platform/templates/Template.h"
#include "ui/texts/CommonTextIds.h"

namespace Kavro {
namespace {

constexpr int OverlayLayerOrder = 10000;

// Sends the popup out, runs the callback and closes the popup, even when the callback throws.
Action LeaveWith(UIPopupBase& popup, Callback<> callback) {
    // The callback is copied into the action, so one action can serve several buttons. The popup
    // is held by reference and must still exist when the tween ends.
    return [&popup, callback] {
        popup.TweenOut([&popup, callback] {
            Guarded(callback);
            popup.CloseUI();
        });
    };
}

}  // namespace

KAVRO_COMPONENT(CommonMessageUI);
KAVRO_COMPONENT(ProgressSyncMessageUI);
KAVRO_COMPONENT(PromptUI);
KAVRO_COMPONENT(NoConnectionUI);

void MessagePopup::Present(const UILocalizedTextData& mainText, MessageOptions options) {
    _options = std::move(options);
    // Reads the callback from _options at the time of the click, so clearing the options also
    // disarms a popup that is already open.
    SetCloseAction([this] { CloseWith(_options.CloseButtonCallback); });
    _closeBtn->SetShown(_options.CloseButton);
    _blackVeil->SetEnabled(_options.BackgroundEnabled);

    _mainButton->SetShown(_options.MainButton);
    _mainButton->SetLocalizedText(_options.MainButtonText.value_or(UILocalizedTextData(TextId::ButtonOk)));
    _mainButton->SetCallback(this, [this] { CloseWith(_options.MainButtonCallback); });

    _message->Initialize(mainText);
    TweenIn();
}

// Taken by value: the callback may replace or clear _options while it runs, and must not destroy
// itself by that.
void MessagePopup::CloseWith(Callback<> callback) {
    TweenOutAndClose();
    callback();
}

void CommonMessageUI::Initialize(const UILocalizedTextData& mainText, MessageOptions options) {
    Present(mainText, std::move(options));
}

void ProgressSyncMessageUI::Initialize(const UILocalizedTextData& mainText, MessageOptions options, int orderInLayer) {
    // An orderInLayer of 2 gives 10002.
    ChangeSortOrder(OverlayLayerOrder + orderInLayer);
    // Overrides whatever the caller has asked for.
    options.CloseButton = false;
    Present(mainText, std::move(options));
    Analytics().SendEvent({"RestartAlertShow"}, AnalyticsApiTypes::Standard);
}

void PromptUI::Initialize(const UILocalizedTextData& mainText, bool closeBtnExists, Callback<> okCallback,
                          Callback<> cancelCallback, PromptButtonType okButtonType) {
    // The close action and the cancel button share this, so both ways out run the cancel callback.
    const Action cancel = LeaveWith(*this, std::move(cancelCallback));
    SetCloseAction(cancel);
    _closeBtn->SetShown(closeBtnExists);
    _cancelButton->SetCallback(this, cancel);

    const bool isBlue = okButtonType == PromptButtonType::Blue;
    _mainButtonBlue->SetShown(isBlue);
    // Just one of the two buttons is visible, and only that one receives the callback.
    _mainButtonRed->SetShown(!isBlue);
    (isBlue ? _mainButtonBlue : _mainButtonRed)->SetCallback(this, LeaveWith(*this, std::move(okCallback)));

    _message->Initialize(mainText);
    TweenIn();
}

void NoConnectionUI::Initialize(Callback<> completed) {
    // There is no separate cancel: the button and the close action both run the completed
    // callback.
    const Action close = LeaveWith(*this, std::move(completed));
    SetCloseAction(close);
    _mainButton->SetCallback(this, close);
    TweenIn();
}

}  // namespace Kavro
