// A line of text that the player edits.
#pragma once

#include <functional>
#include <string>

#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/input/Input.h"

namespace Kavro {

// Shows its text in the label "text", and the node "placeholder", if it has one, while it is empty. Characters that
// no font can draw are refused. Attribute: limit, in code points. Ctrl+A or a triple click selects the whole text,
// which what is typed or pasted then replaces, and Ctrl+C and Ctrl+X copy it to the clipboard.
class TextField : public Component, public IPressHandler {
public:
    std::string Text() const;
    // Tells no listener.
    void SetText(std::string_view text);
    void SetCharacterLimit(int limit) { _limit = limit; }
    // The font family of the text.
    void SetFont(std::string family);
    // Is asked about each character that is typed or pasted, with the text so far and the caret's place in it.
    using Filter = std::function<bool(std::u32string_view text, int index, char32_t character)>;
    void SetFilter(Filter filter) { _filter = std::move(filter); }

    bool IsFocused() const { return _focused; }
    void Focus();
    void Unfocus();

    Signal<const std::string&> Changed;
    // When the field loses the keyboard: by Enter, the back key or a press elsewhere.
    Signal<const std::string&> EndedEditing;
    // By Enter, after EndedEditing.
    Signal<const std::string&> Submitted;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Configure(const TemplateElement& element) override;
    void Awake() override;
    void OnDisable() override { Unfocus(); }

private:
    void Update() override;
    void Insert(std::string_view text);
    void Erase(int index);
    // False when nothing is selected.
    bool EraseSelection();
    std::u32string_view Selected() const;
    void MoveCaret(int to);
    void OnKey(Key key);
    void Refresh();

    Ref<Label> _label{this, "text"};
    Ref<Node> _placeholder{this, "placeholder", RefNeed::Optional};
    Handle<Node> _caretNode, _selectionNode;
    Owner _keyboard;
    std::u32string _text, _composition;
    Filter _filter;
    // The selection runs from the anchor to the caret, either way.
    int _caret = 0, _anchor = 0, _limit = 0;
    double _blinkStart = 0;
    // Of the clicks in a row that may make a triple click.
    double _lastClickTime = -1;
    Vec2 _lastClickAt{0};
    int _clicks = 0;
    bool _focused = false;
};

}  // namespace Kavro
