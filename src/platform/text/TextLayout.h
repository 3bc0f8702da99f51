// Shaping, wrapping and rasterising of text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Enum.h"
#include "platform/draw/Sprite.h"

namespace Kavro {

KAVRO_ENUM(HorizontalAlign, Left, Center, Right)
KAVRO_ENUM(VerticalAlign, Top, Middle, Bottom)

struct TextStyle {
    std::string font = "Comfortaa";
    float size = 48;
    bool bold = true, wrap = true, rich = true;
    float lineSpacing = 1;
    HorizontalAlign align = HorizontalAlign::Center;
    float outline = 0;
    Color outlineColor = Color::Black();
    float shadow = 0;  // how far below the text
    Color shadowColor = {0, 0, 0, 0.35f};
};

// Text laid out at a width. Rectangles are measured from the top left corner of the text, so y is 0 or less.
class TextLayout {
public:
    TextLayout(std::string_view text, const TextStyle& style, float width);
    // Text cut to the rectangle of `width` and `height`, its last line ending in an ellipsis where it is cut.
    TextLayout(std::string_view text, const TextStyle& style, float width, float height);

    static bool HasGlyph(char32_t character);
    // Begins reading the system's fonts, which the first text to be laid out waits for: begun early, on the thread that
    // lays out the texts, that is done on a thread of the text library's own while the game starts.
    static void PrepareFonts();
    // Lets go of the glyphs drawn for texts so far, once there are enough of them to be worth it: a few dozen texts.
    // Each text is drawn at a scale of its own, at which the drawing library keeps the glyphs it made, for the last
    // 256 scales: some megabytes that a later text hardly ever uses.
    static void LetGoOfGlyphs();

    Vec2 Size() const { return _size; }
    int CharacterCount() const;
    // Whether some word had to be broken in the middle.
    bool BreaksWord() const;
    // Whether the text was cut to its rectangle, ending in an ellipsis.
    bool IsCut() const { return _cut; }
    Rect CaretRect(int character) const;

    // The area that Rasterize() covers: the text with room for its outline and shadow.
    Rect PictureRect() const;
    // The parts of that area that hold the first characters.
    std::vector<Rect> AreasOfFirst(int characters) const;
    Bitmap Rasterize(float pixelsPerUnit, Color color) const;

private:
    struct Shaped;

    std::shared_ptr<Shaped> _shaped;
    TextStyle _style;
    Vec2 _size{0};
    bool _cut = false;
};

}  // namespace Kavro
