#include "platform/controls/TextField.h"

#include "platform/base/Clock.h"
#include "platform/device/Clipboard.h"
#include "platform/device/Unicode.h"
#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {
constexpr double BlinkPeriod = 1.0;
}

KAVRO_COMPONENT(TextField);

void TextField::Configure(const TemplateElement& element) {
    element.Read("limit", _limit);
}

void TextField::Awake() {
    TextStyle style = _label->Style();
    style.rich = style.wrap = false;
    _label->SetStyle(style);

    _caretNode = Node::Create("caret", &_label->GetNode());
    Image& caret = _caretNode->Add<Image>();
    caret.SetColor(_label->GetColor());
    caret.SetHitTarget(false);

    if (!GetNode().Get<Graphic>()) GetNode().Add<HitArea>();
    Refresh();
}

std::string TextField::Text() const {
    return Unicode::Encode(_text);
}

void TextField::SetText(std::string_view text) {
    _text = Unicode::Decode(text);
    if (_limit > 0 && std::ssize(_text) > _limit) _text.resize(_limit);
    _caret = static_cast<int>(_text.size());
    Refresh();
}

void TextField::Focus() {
    if (std::exchange(_focused, true)) return;

    const auto compose = [this](const std::string& text) {
        _composition = Unicode::Decode(text);
        Refresh();
    };
    Input::SetTextReceiver({.typed = {&_keyboard, [this](const std::string& text) { Insert(text); }},
                            .composing = {&_keyboard, compose},
                            .keyPressed = {&_keyboard, [this](Key key) { OnKey(key); }},
                            .area = ScreenRect(GetNode())});
    Input::Pressed().Add(&_keyboard, [this](const PointerEvent& event) {
        if (!ScreenRect(GetNode()).Contains(event.position)) Unfocus();
    });
    Refresh();
}

void TextField::Unfocus() {
    if (!std::exchange(_focused, false)) return;
    _keyboard.Renew();
    _composition.clear();
    Refresh();
    EndedEditing(Text());
}

void TextField::OnPointerClick(const PointerEvent& event) {
    if (!GetNode().IsInteractable()) return;
    const float x = ScreenToLocal(_label->GetNode(), event.position).x;
    const auto middleAfter = [&](int index) {
        return (_label->CaretRect(index).min.x + _label->CaretRect(index + 1).min.x) / 2;
    };
    for (_caret = 0; _caret < std::ssize(_text) && middleAfter(_caret) < x;) ++_caret;
    Focus();
    Refresh();
}

void TextField::Insert(std::string_view text) {
    const size_t length = _text.size();
    for (const char32_t character : Unicode::Decode(text)) {
        if (_limit > 0 && std::ssize(_text) >= _limit) break;
        if (TextLayout::HasGlyph(character) && (!_filter || _filter(_text, _caret, character))) {
            _text.insert(_caret++, 1, character);
        }
    }
    _composition.clear();
    Refresh();
    if (_text.size() != length) Changed(Text());
}

void TextField::Erase(int index) {
    if (index < 0 || index >= std::ssize(_text)) return;
    _text.erase(index, 1);
    _caret = index;
    Refresh();
    Changed(Text());
}

void TextField::OnKey(Key key) {
    const int length = static_cast<int>(_text.size());
    switch (key) {
        case Key::Back: return Unfocus();
        case Key::Enter: Unfocus(); return Submitted(Text());
        case Key::Backspace: return Erase(_caret - 1);
        case Key::Delete: return Erase(_caret);
        case Key::Paste: return Insert(Clipboard::GetText());
        case Key::Left: _caret = std::max(_caret - 1, 0); break;
        case Key::Right: _caret = std::min(_caret + 1, length); break;
        case Key::Home: _caret = 0; break;
        case Key::End: _caret = length; break;
        // A blank and the letters arrive as typed text.
        default: return;
    }
    Refresh();
}

void TextField::SetFont(std::string family) {
    TextStyle style = _label->Style();
    style.font = std::move(family);
    _label->SetStyle(std::move(style));
}

void TextField::Refresh() {
    _label->SetText(Unicode::Encode(std::u32string(_text).insert(_caret, _composition)));
    if (_placeholder) _placeholder->SetActive(_label->Text().empty() && !_focused);
    if (_caretNode) _caretNode->SetActive(_focused);
    _blinkStart = Time.unscaledTime;
}

void TextField::Update() {
    if (!_focused) return;
    const Rect caret = _label->CaretRect(_caret + static_cast<int>(_composition.size()));
    _caretNode->SetSize({caret.Height() / 14, caret.Height()});
    _caretNode->SetLocalPosition({caret.Center(), 0});
    _caretNode->SetAlpha(std::fmod(Time.unscaledTime - _blinkStart, BlinkPeriod) < BlinkPeriod / 2 ? 1 : 0);
}

}  // namespace Kavro
