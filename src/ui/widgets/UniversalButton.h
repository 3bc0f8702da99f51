// The one button of the game: plain, a toggle, or one of a radio group.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "platform/controls/Button.h"
#include "platform/draw/Image.h"
#include "ui/texts/LocalizedText.h"

namespace Kavro {

// What the listeners of a click can do with the button.
class IUniversalButton {
public:
    virtual bool Selected() const = 0;
    virtual bool IsToggleButton() const = 0;
    virtual bool Enabled() const = 0;
    // A disabled button turns grey. (Component::SetEnabled is something else: it switches the component off.)
    virtual void SetButtonEnabled(bool enabled) = 0;
    virtual const std::any& GetData() const = 0;
    virtual void SelectToggle(bool value, bool forceNotify = false) = 0;

    // These throw when the button lacks the caption or the icon.
    virtual void SetLocalizedText(std::string_view textId) = 0;
    virtual void SetLocalizedText(const UILocalizedTextData& data) = 0;
    virtual void SetLocalizedText(std::vector<TextDataBase> parts) = 0;
    virtual void SetLabel(std::string text) = 0;
    // An empty or missing sprite hides the icon. A name is looked up among the icons of items.
    virtual void SetIcon(Sprite sprite) = 0;
    virtual void SetIcon(std::string_view spriteName) = 0;

protected:
    ~IUniversalButton() = default;
};

using OnButtonClick = Signal<IUniversalButton&>;

// Uses the ids "label", "icon" and "checkMark" below it, if they are there; a check mark makes it a toggle.
// Attributes: those of <Pressable>, clickSound, greyWhenDisabled, selected, group, selectOnAwake, checkedTextId,
// uncheckedTextId.
class UniversalButton : public Button, public IUniversalButton {
public:
    // After a press has run its callback, no button runs one for this many seconds.
    static constexpr float CLICK_THRESHOLD = 0.1f;

    // Not called for a toggle: listen to OnClickEvent.
    void SetCallback(const Owner* owner, Action action) { _onClickCallback = {owner, std::move(action)}; }
    void SetMouseDownCallBack(const Owner* owner, Action action) { _mouseDownCallback = {owner, std::move(action)}; }
    void SetMouseUpCallBack(const Owner* owner, Action action) { _mouseUpCallback = {owner, std::move(action)}; }
    OnButtonClick OnClickEvent;

    // Clicks as a tap would, if a tap could.
    void HandleClick();

    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    void SetShown(bool shown) { GetNode().SetActive(shown); }
    bool IsShown() const { return GetNode().IsActiveSelf(); }

    bool Enabled() const override { return IsInteractableSelf(); }
    void SetButtonEnabled(bool enabled) override;
    // Hides Component::SetEnabled, which nobody means on a button.
    void SetEnabled(bool enabled) { SetButtonEnabled(enabled); }

    bool Selected() const override { return _selected; }
    bool IsToggleButton() const override { return static_cast<bool>(_checkMark); }
    // Does nothing to the selected button of a group.
    void SelectToggle(bool value, bool forceNotify = false) override;
    const std::optional<UILocalizedTextData>& GetActualTextData() const {
        return _selected ? CheckedTextData : UncheckedTextData;
    }
    std::optional<UILocalizedTextData> CheckedTextData, UncheckedTextData;

    LocalizedText* GetLabel() const { return _label.Get(); }
    void SetLocalizedText(std::string_view textId) override;
    void SetLocalizedText(const UILocalizedTextData& data) override;
    void SetLocalizedText(std::vector<TextDataBase> parts) override;
    void SetLabel(std::string text) override { TextLabel().SetText(std::move(text)); }
    void SetLabelColor(Color color) { TextLabel().SetColor(color); }
    bool LabelVisibility() const;

    void SetIcon(Sprite sprite) override;
    void SetIcon(std::string_view spriteName) override;
    void SetIconWithNativeSize(Sprite sprite);
    bool IconVisibility() const { return _icon && _icon->GetNode().IsActiveSelf(); }
    void SetIconVisibility(bool visible);

    // The face; null for a button that is only an area.
    Image* GetImage() const { return GetNode().Get<Image>(); }
    void SetColor(Color color) { GetNode().Require<Image>().SetColor(color); }
    // The faces for each state. An empty normal one is the template's; the other two fall back on the normal one.
    void SetStates(Sprite normal, Sprite pressed = {}, Sprite disabled = {});

    void SetData(std::any data) { _data = std::move(data); }
    const std::any& GetData() const override { return _data; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent&) override {
        if (TakeClick()) HandleClick();
    }

protected:
    void Configure(const TemplateElement& element) override;
    void Awake() override;

private:
    struct Faces {
        Sprite initial, normal, pressed, disabled;
    };

    void Press();
    void ShowSelected(bool selected);
    void ShowFace();
    Label* FindTextLabel() const;
    Label& TextLabel() const;

    Ref<LocalizedText> _label{this, "label", RefNeed::Optional};
    Ref<Image> _icon{this, "icon", RefNeed::Optional};
    Ref<Node> _checkMark{this, "checkMark", RefNeed::Optional};

    Callback<> _onClickCallback, _mouseDownCallback, _mouseUpCallback;
    std::optional<Faces> _faces;
    std::any _data;
    std::string _groupName;
    bool _selected = true, _callSelectActionOnAwake = true, _clickSound = true, _greyWhenDisabled = true;
};

}  // namespace Kavro
