// Text in a node's rectangle.
#pragma once

#include <memory>
#include <string>

#include "platform/draw/Graphic.h"
#include "platform/text/TextLayout.h"

namespace Kavro {

// Attributes: text, font, fontSize, minFontSize, bold, color, outline, outlineColor, shadow, shadowColor, align,
// valign, wrap, rich, lineSpacing. Sizes are in the node's units.
//
// With no size it takes the text's, wrapped at the width on offer. Text that is too large for its rectangle shrinks,
// as far as minFontSize (half of fontSize unless given).
class Label : public Graphic {
public:
    // Rich text knows <b>, <i>, <color=#rrggbb>, <size=N>, <br> and <noparse>; any other "<" is shown as it is.
    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    // Wraps text, such as a player's name, so that nothing in it acts as markup.
    static std::string Literal(std::string_view text);

    const TextStyle& Style() const { return _style; }
    void SetStyle(TextStyle style);
    void SetFontSize(float size);

    // Code points, without the tags.
    int CharacterCount() const;
    // Shows only the first characters, laid out as in the whole text; none shows all.
    void SetVisibleCharacters(std::optional<int> count) { _visibleCharacters = count; }
    std::optional<int> VisibleCharacters() const { return _visibleCharacters; }

    // The size of the text on as few lines as `width` allows.
    Vec2 PreferredSize(float width = 1e6f) const;
    // Whether the text is larger than its rectangle even at the smallest size.
    bool Overflows() const;
    // Whether the text is shown cut short, ending in an ellipsis, being too large for its rectangle even at the
    // smallest size. A text is cut on purpose where the rest is a tap away, as in a folded preview; anywhere else a
    // cut text is a fault of the layout.
    bool IsCut() const;
    void SetCutOnPurpose(bool onPurpose) { _cutOnPurpose = onPurpose; }
    bool IsCutOnPurpose() const { return _cutOnPurpose; }
    // Where a caret before that character stands, in the node's coordinates.
    Rect CaretRect(int character) const;

    void Draw(Painter& painter) override;
    std::optional<Rect> Reach() const override;
    Color Tint() const override { return Color::White().WithAlpha(GetColor().a); }

protected:
    void Configure(const TemplateElement& element) override;
    std::optional<Vec2> Measure(float width) override { return PreferredSize(width); }

private:
    void Invalidate();
    const TextLayout& Fitted() const;
    Rect TextRect() const;
    void RefreshPicture(float pixelsPerUnit);

    std::string _text;
    TextStyle _style;
    std::optional<float> _minFontSize;
    std::optional<int> _visibleCharacters;
    VerticalAlign _verticalAlign = VerticalAlign::Middle;
    bool _cutOnPurpose = false;

    mutable std::optional<TextLayout> _fitted;
    mutable Vec2 _fittedTo{0};
    Sprite _picture;
    Color _pictureColor;
    float _pictureScale = 0, _lastScale = 0;
    mutable bool _pictureIsStale = true;
};

}  // namespace Kavro
