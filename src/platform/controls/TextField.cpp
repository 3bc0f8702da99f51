/*
 * Edits one line of text kept as code points, with a caret and an anchor as indices into it; the
 * selection is what lies between them. Typing, pasting and deleting go through Insert and Erase,
 * which raise Changed, while SetText doesn't. Refresh must follow a change to these fields, since
 * it rewrites the label from them, and Update then places the caret and the selection while the
 * field is focused. Text still being composed is shown at the caret but kept apart from the text.
 */
#include "platform/controls/TextField.h"

#include "platform/base/Clock.h"
#include "platform/device/Clipboard.h"
#include "platform/device/Unicode.h"
#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {
constexpr double BlinkPeriod = 1.0;
// Clicks closer than this in time and place count as one double or triple click, as the desktop's do.
constexpr double MultiClickSeconds = 0.5;
constexpr float MultiClickPixels = 8;
constexpr Color SelectionColor = Color::Rgb(0x6a4fa3, 0.35f);
}  // namespace

KAVRO_COMPONENT(TextField);

void TextField::Configure(const TemplateElement& element) {
    element.Read("limit", _limit);
}

void TextField::Awake() {
    TextStyle style = _label->Style();
    // The selection is drawn as a single band, which a wrapped text would not fit.
    style.rich = style.wrap = false;
    _label->SetStyle(style);

    // The caret and the selection are children of the label because they are placed by its
    // CaretRect.
    _caretNode = Node::Create("caret", &_label->GetNode());
    Image& caret = _caretNode->Add<Image>();
    caret.SetColor(_label->GetColor());
    caret.SetHitTarget(false);

    _selectionNode = Node::Create("selection", &_label->GetNode());
    Image& selection = _selectionNode->Add<Image>();
    selection.SetColor(SelectionColor);
    selection.SetHitTarget(false);

    if (!GetNode().Get<Graphic>()) GetNode().Add<HitArea>();
    Refresh();
}

std::string TextField::Text() const {
    return Unicode::Encode(_text);
}

void TextField::SetText(std::string_view text) {
    _text = Unicode::Decode(text);
    if (_limit > 0 && std::ssize(_text) > _limit) _text.resize(_limit);
    _caret = _anchor = static_cast<int>(_text.size());
    Refresh();
}

void TextField::Focus() {
    // Clicks on a focused field come here too, and must not register the receivers again.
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
    // All that Focus registers is tied to _keyboard. A receiver added there must be as well, since
    // nothing else is released here.
    _keyboard.Renew();
    _composition.clear();
    _anchor = _caret;
    Refresh();
    // Raised last, when the field is settled, so a handler can read it or focus it again.
    EndedEditing(Text());
}

void TextField::OnPointerClick(const PointerEvent& event) {
    if (!GetNode().IsInteractable()) return;
    const float x = ScreenToLocal(_label->GetNode(), event.position).x;
    const auto middleAfter = [&](int index) {
        return (_label->CaretRect(index).min.x + _label->CaretRect(index + 1).min.x) / 2;
    };
    // Steps past each character whose middle is left of the click, which leaves the caret at the
    // nearest gap. With gaps at 0, 10 and 20, a click at 14 is past the middle at 5 but not the
    // one at 15, so the caret is 1.
    for (_caret = 0; _caret < std::ssize(_text) && middleAfter(_caret) < x;) ++_caret;
    _anchor = _caret;

    const bool inARow = Time.unscaledTime - _lastClickTime < MultiClickSeconds &&
                        glm::distance(event.position, _lastClickAt) < MultiClickPixels;
    // A fourth click in a row begins again.
    _clicks = inARow && _clicks < 3 ? _clicks + 1 : 1;
    _lastClickTime = Time.unscaledTime;
    _lastClickAt = event.position;
    // The third click selects everything. The second is only counted, and places the caret as the
    // first does.
    if (_clicks == 3) {
        _anchor = 0;
        _caret = static_cast<int>(_text.size());
    }
    Focus();
    Refresh();
}

std::u32string_view TextField::Selected() const {
    const auto [from, to] = std::minmax(_anchor, _caret);
    return std::u32string_view(_text).substr(from, to - from);
}

bool TextField::EraseSelection() {
    if (_anchor == _caret) return false;
    // minmax returns references, so from and to are the two fields themselves: neither may be
    // assigned before the text is erased.
    const auto [from, to] = std::minmax(_anchor, _caret);
    _text.erase(from, to - from);
    _caret = _anchor = from;
    return true;
}

void TextField::MoveCaret(int to) {
    // The text's length is a valid place too, the one after the last character. Setting both
    // fields drops the selection.
    _caret = _anchor = std::clamp(to, 0, static_cast<int>(_text.size()));
}

void TextField::Insert(std::string_view text) {
    // Compared at the end, so that Changed stays silent when each character was refused or the
    // selection was replaced by the same text.
    const std::u32string before = _text;
    // Comes before the limit is checked, so the selected characters make room for the new ones.
    EraseSelection();
    for (const char32_t character : Unicode::Decode(text)) {
        // A paste that is too long is cut: with a limit of 5 and "abc" in the field, "xyz" adds
        // only "xy".
        if (_limit > 0 && std::ssize(_text) >= _limit) break;
        // A refused character is skipped and the rest still goes in. The filter sees the text with
        // the characters accepted so far.
        if (TextLayout::HasGlyph(character) && (!_filter || _filter(_text, _caret, character))) {
            _text.insert(_caret++, 1, character);
        }
    }
    _anchor = _caret;
    _composition.clear();
    Refresh();
    if (_text != before) Changed(Text());
}

void TextField::Erase(int index) {
    // A selection is erased whatever the index. Without one, Backspace at the start passes -1 and
    // Delete at the end passes the length; both do nothing and raise no Changed.
    if (!EraseSelection()) {
        if (index < 0 || index >= std::ssize(_text)) return;
        _text.erase(index, 1);
        _caret = _anchor = index;
    }
    Refresh();
    Changed(Text());
}

void TextField::OnKey(Key key) {
    const int length = static_cast<int>(_text.size());
    switch (key) {
        case Key::Back: return Unfocus();
        // Losing the focus first means that EndedEditing is raised before Submitted.
        case Key::Enter: Unfocus(); return Submitted(Text());
        case Key::Backspace: return Erase(_caret - 1);
        case Key::Delete: return Erase(_caret);
        case Key::Paste: return Insert(Clipboard::GetText());
        case Key::Copy:
        case Key::Cut:
            if (_anchor == _caret) return;
            Clipboard::SetText(Unicode::Encode(std::u32string(Selected())));
            // The selection is not empty here, so the index is ignored.
            if (key == Key::Cut) Erase(_caret);
            return;
        case Key::SelectAll:
            _anchor = 0;
            _caret = length;
            break;
        // With a selection, the arrows go to its ends.
        case Key::Left: MoveCaret(_anchor != _caret ? std::min(_anchor, _caret) : _caret - 1); break;
        case Key::Right: MoveCaret(_anchor != _caret ? std::max(_anchor, _caret) : _caret + 1); break;
        case Key::Home: MoveCaret(0); break;
        case Key::End: MoveCaret(length); break;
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
    // The composition goes into a copy, so Text() and the limit don't count it.
    _label->SetText(Unicode::Encode(std::u32string(_text).insert(_caret, _composition)));
    if (_placeholder) _placeholder->SetActive(_label->Text().empty() && !_focused);
    // SetText may run before Awake has created the two nodes.
    if (_caretNode) _caretNode->SetActive(_focused);
    // The anchor and the caret are indices into the text without the composition, so they don't
    // match the label while one is shown.
    if (_selectionNode) _selectionNode->SetActive(_focused && _anchor != _caret && _composition.empty());
    // Restarts the blinking, so the caret is visible right after each key or click.
    _blinkStart = Time.unscaledTime;
}

void TextField::Update() {
    if (!_focused) return;
    // The caret stands behind the composed characters, which the label shows from _caret on.
    const Rect caret = _label->CaretRect(_caret + static_cast<int>(_composition.size()));
    _caretNode->SetSize({caret.Height() / 14, caret.Height()});
    _caretNode->SetLocalPosition({caret.Center(), 0});
    // Visible for the first half of each period: 1.3 s after the last change it is 0.3 s into the
    // second one, so it shows; at 1.7 s it is hidden.
    _caretNode->SetAlpha(std::fmod(Time.unscaledTime - _blinkStart, BlinkPeriod) < BlinkPeriod / 2 ? 1 : 0);

    if (!_selectionNode->IsActiveSelf()) return;
    const auto [from, to] = std::minmax(_anchor, _caret);
    const Rect start = _label->CaretRect(from), end = _label->CaretRect(to);
    // From the left edge of the first caret place to that of the last, and high enough for both.
    const Rect band{{start.min.x, std::min(start.min.y, end.min.y)}, {end.min.x, std::max(start.max.y, end.max.y)}};
    _selectionNode->SetSize(band.Size());
    _selectionNode->SetLocalPosition({band.Center(), 0});
}

}  // namespace Kavro
