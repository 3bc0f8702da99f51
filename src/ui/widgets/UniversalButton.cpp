/*
 * Turns pointer events into sounds, callbacks and clicks, and shows the state in the face, the
 * check mark and the caption. HandleClick leads to SelectToggle if there is a check mark and to
 * Press if not. Buttons of a group find each other through one list shared by all windows, and the
 * time of the last accepted press is shared as well. ShowFace and ShowSelected redraw from the
 * stored state, so they follow each change to it.
 */
#include "ui/widgets/UniversalButton.h"

#include <limits>
#include <stdexcept>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/sound/SoundManager.h"
#include "platform/base/Clock.h"
#include "platform/base/Reset.h"

namespace Kavro {
namespace {

// The lowest double, so that the first press passes the threshold even at time zero.
constexpr double Never = std::numeric_limits<double>::lowest();

// Every button that has a group name, across all windows.
std::vector<Handle<UniversalButton>> groupedButtons;
double lastClickTimestamp = Never;

const ResetRegistration reset(ResetPhase::Services, [] {
    groupedButtons.clear();
    lastClickTimestamp = Never;
});

}  // namespace

KAVRO_COMPONENT(UniversalButton);

void UniversalButton::Configure(const TemplateElement& element) {
    Button::Configure(element);
    element.Read("clickSound", _clickSound);
    element.Read("greyWhenDisabled", _greyWhenDisabled);
    element.Read("selected", _selected);
    element.Read("group", _groupName);
    element.Read("selectOnAwake", _callSelectActionOnAwake);

    if (std::string textId; element.Read("checkedTextId", textId)) CheckedTextData.emplace(textId);
    if (std::string textId; element.Read("uncheckedTextId", textId)) UncheckedTextData.emplace(textId);
}

void UniversalButton::Awake() {
    // Repeats the state that the template gave, to add the grey look and the face that go with it.
    if (!Enabled()) SetButtonEnabled(false);
    if (_icon && !_icon->GetSprite()) SetIconVisibility(false);

    if (!_groupName.empty()) {
        // Handles whose button is gone test false. They are dropped whenever a new button joins,
        // which keeps the list from growing with each window.
        std::erase_if(groupedButtons, std::logical_not());
        groupedButtons.emplace_back(this);
        // The field starts as true, and SelectToggle ignores a selected button of a group, so
        // without this the button could not be chosen.
        _selected = false;
    }
    if (_callSelectActionOnAwake) SelectToggle(_selected, true);
}

void UniversalButton::OnPointerDown(const PointerEvent& event) {
    Button::OnPointerDown(event);
    ShowFace();
    if (!event.dragging && _clickSound) SoundManager::Instance().Play(SoundIds::Click);
    _mouseDownCallback();
}

void UniversalButton::OnPointerUp(const PointerEvent& event) {
    Button::OnPointerUp(event);
    ShowFace();
    _mouseUpCallback();
}

void UniversalButton::HandleClick() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    IsToggleButton() ? SelectToggle(!_selected, true) : Press();
}

void UniversalButton::Press() {
    if (Time.time > lastClickTimestamp + CLICK_THRESHOLD) {
        lastClickTimestamp = Time.time;
        _onClickCallback();
    }
    OnClickEvent(*this);
}

void UniversalButton::SetButtonEnabled(bool enabled) {
    SetInteractable(enabled);
    if (_greyWhenDisabled) GetNode().SetGrey(!enabled);
    ShowFace();
}

void UniversalButton::SelectToggle(bool value, bool forceNotify) {
    if (!IsToggleButton() || (_selected && !_groupName.empty())) return;

    // Listeners already read the new state from this button, but the rest of its group is
    // deselected only after they have run.
    ShowSelected(value);
    if (forceNotify) OnClickEvent(*this);

    if (_groupName.empty()) return;
    // Goes over a copy, so that changes to the list during the loop cannot invalidate it.
    for (const auto& other : std::vector(groupedButtons)) {
        if (other && other.Get() != this && other->_groupName == _groupName) other->ShowSelected(false);
    }
}

void UniversalButton::ShowSelected(bool selected) {
    _selected = selected;
    if (_checkMark) _checkMark->SetActive(selected);
    // A state without a text of its own leaves the caption as it was.
    if (_label && GetActualTextData()) _label->Initialize(*GetActualTextData());
}

void UniversalButton::SetLocalizedText(std::string_view textId) {
    if (!_label) throw std::logic_error("Localized label object not set!");
    if (textId.empty()) throw std::invalid_argument("Localized text id is null or empty");
    _label->Initialize(textId);
}

void UniversalButton::SetLocalizedText(const UILocalizedTextData& data) {
    // Falls back on a localized text found below the button; the other two overloads insist on the
    // "label" id.
    LocalizedText* label = _label ? _label.Get() : GetNode().GetInChildren<LocalizedText>();
    if (!label) throw std::logic_error("Localized text not Exist!");
    label->Initialize(data);
}

void UniversalButton::SetLocalizedText(std::vector<TextDataBase> parts) {
    if (!_label) throw std::logic_error("Localized text not Exist!");
    _label->Initialize(std::move(parts));
}

Label* UniversalButton::FindTextLabel() const {
    return _label ? _label.Get() : GetNode().GetInChildren<Label>();
}

Label& UniversalButton::TextLabel() const {
    Label* label = FindTextLabel();
    if (!label) throw std::logic_error("UI Text not Exist!");
    return *label;
}

bool UniversalButton::LabelVisibility() const {
    const Label* label = FindTextLabel();
    return label && label->GetNode().IsActiveSelf();
}

void UniversalButton::SetIcon(Sprite sprite) {
    if (!_icon) throw std::logic_error("Icon image not setted!");
    // Comes before the move, after which the sprite could no longer be tested.
    SetIconVisibility(static_cast<bool>(sprite));
    _icon->SetSprite(std::move(sprite));
}

void UniversalButton::SetIcon(std::string_view spriteName) {
    SetIcon(ResourcesHelper::LoadSprite(spriteName, Constants::IconsAtlasPath));
}

void UniversalButton::SetIconWithNativeSize(Sprite sprite) {
    SetIcon(std::move(sprite));
    _icon->SetNativeSize();
}

void UniversalButton::SetIconVisibility(bool visible) {
    if (_icon) _icon->GetNode().SetActive(visible);
}

void UniversalButton::SetStates(Sprite normal, Sprite pressed, Sprite disabled) {
    // The template's picture is read from the image on the first call only, since later the image
    // may show one of the other faces.
    const Sprite initial = _faces ? _faces->initial : GetNode().Require<Image>().GetSprite();
    _faces = {initial, normal ? normal : initial, std::move(pressed), std::move(disabled)};
    ShowFace();
}

void UniversalButton::ShowFace() {
    if (!_faces) return;

    // Disabled wins over held, and a state without a sprite shows the normal face.
    const Sprite& face = !Enabled() ? _faces->disabled : IsHeld() ? _faces->pressed : _faces->normal;
    GetImage()->SetSprite(face ? face : _faces->normal);
}

}  // namespace Kavro
