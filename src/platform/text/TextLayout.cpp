#include "platform/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text/RichText.h"

namespace Kavro {
namespace {

// All text is shaped at this size and then scaled, so that it wraps alike at any zoom and in any unit.
constexpr float ShapingSize = 64;
constexpr float MaxPictureSide = 4096;
constexpr const char* FallbackFonts = ",WenQuanYi Micro Hei,Sans";

template <class T, auto Free>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

PangoContext* Context() {
    static PangoContext* const context = [] {
        PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
        const Owned<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(made, options.get());
        pango_context_set_round_glyph_positions(made, false);
        return made;
    }();
    return context;
}

// How many of the fonts that no text holds any more the drawing library keeps, with their glyphs, the oldest going
// first.
constexpr int KeptUnusedFonts = 256;
// Texts drawn since their glyphs were last let go of. A window's texts are each drawn at a scale of their own, and
// rasterised anew at each step of its tween: those of one window come to a megabyte or two, which is let go of once
// there are this many. Making as many fonts as are kept takes a tenth of a millisecond.
constexpr int TextsBeforeLetGo = 32;
int drawnSinceLetGo = 0;

PangoAttribute* AttributeFor(const RichText::Run& run, float baseSize) {
    const auto channel = [](float value) { return static_cast<guint16>(value * 65535); };
    switch (run.kind) {
        case RichText::Run::Kind::Bold: return pango_attr_weight_new(PANGO_WEIGHT_BOLD);
        case RichText::Run::Kind::Italic: return pango_attr_style_new(PANGO_STYLE_ITALIC);
        case RichText::Run::Kind::Strike: return pango_attr_strikethrough_new(TRUE);
        case RichText::Run::Kind::Color:
            return pango_attr_foreground_new(channel(run.color.r), channel(run.color.g), channel(run.color.b));
        case RichText::Run::Kind::Size: break;
    }
    return pango_attr_scale_new(std::clamp(run.size / (run.sizeIsPercent ? 100 : baseSize), 0.1f, 8.0f));
}

// Pango cuts an ellipsized text after whatever letter fits, which can leave the start of a word that reads as another
// word ("a small than..." for "a small thank-you"). Wrapped text that Pango had to cut ends instead on the last whole
// word that fits with the ellipsis, without the stop or comma after it; when not even the first word fits, Pango's cut
// stays.
void EndOnWholeWord(PangoLayout* layout, const std::string& plain) {
    if (!pango_layout_is_ellipsized(layout)) return;
    std::vector<std::size_t> wordEnds;
    const char* const text = plain.c_str();
    for (const char* at = text; *at; at = g_utf8_next_char(at)) {
        const char* next = g_utf8_next_char(at);
        if (*next && !g_unichar_isspace(g_utf8_get_char(at)) && g_unichar_isspace(g_utf8_get_char(next))) {
            // A stop or comma before the ellipsis would read as one dot too many.
            const char* end = next;
            while (end > text) {
                const char* previous = g_utf8_prev_char(end);
                if (!g_unichar_ispunct(g_utf8_get_char(previous))) break;
                end = previous;
            }
            if (end > text) wordEnds.push_back(static_cast<std::size_t>(end - text));
        }
    }
    std::optional<std::string> fitting;
    std::size_t low = 0, high = wordEnds.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        std::string cut = plain.substr(0, wordEnds[middle]) + "\u2026";
        pango_layout_set_text(layout, cut.c_str(), -1);
        if (pango_layout_is_ellipsized(layout)) {
            high = middle;
        } else {
            fitting = std::move(cut);
            low = middle + 1;
        }
    }
    pango_layout_set_text(layout, fitting ? fitting->c_str() : text, -1);
}

void SetSource(cairo_t* cairo, Color color) {
    cairo_set_source_rgba(cairo, color.r, color.g, color.b, color.a);
}

}  // namespace

struct TextLayout::Shaped {
    // From Pango's units, with y down, to the text's.
    Rect ToRect(const PangoRectangle& rect) const {
        return {Vec2(rect.x - origin.x, origin.y - rect.y - rect.height) * unit,
                Vec2(rect.x + rect.width - origin.x, origin.y - rect.y) * unit};
    }

    int ByteOf(int character) const {
        const char* text = pango_layout_get_text(layout.get());
        character = std::clamp(character, 0, pango_layout_get_character_count(layout.get()));
        return static_cast<int>(g_utf8_offset_to_pointer(text, character) - text);
    }

    Owned<PangoLayout, g_object_unref> layout{pango_layout_new(Context())};
    Vec2 origin{0};
    float unit = 1;
    Rect ink;
};

TextLayout::TextLayout(std::string_view text, const TextStyle& style, float width)
    : TextLayout(text, style, width, -1) {}

TextLayout::TextLayout(std::string_view text, const TextStyle& style, float width, float height)
    : _shaped(std::make_shared<Shaped>()), _style(style) {
    PangoLayout* layout = _shaped->layout.get();
    _shaped->unit = style.size / ShapingSize / PANGO_SCALE;

    const Owned<PangoFontDescription, pango_font_description_free> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), (style.font + FallbackFonts).c_str());
    pango_font_description_set_weight(font.get(), style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font.get(), ShapingSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font.get());

    const Owned<gchar, g_free> valid(g_utf8_make_valid(text.empty() ? "" : text.data(), std::ssize(text)));
    const RichText rich = style.rich ? RichText::Parse(valid.get()) : RichText{valid.get()};
    pango_layout_set_text(layout, rich.plain.c_str(), -1);

    const Owned<PangoAttrList, pango_attr_list_unref> attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_insert_hyphens_new(false));
    for (const RichText::Run& run : rich.runs) {
        PangoAttribute* attribute = AttributeFor(run, style.size);
        attribute->start_index = run.start;
        attribute->end_index = std::min(run.end, rich.plain.size());
        pango_attr_list_insert(attributes.get(), attribute);
    }
    pango_layout_set_attributes(layout, attributes.get());

    pango_layout_set_alignment(layout, static_cast<PangoAlignment>(style.align));
    pango_layout_set_spacing(layout, static_cast<int>((style.lineSpacing - 0.92f) * ShapingSize * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // A little slack, so that text given exactly the width it asked for does not wrap.
    const float limit = width / _shaped->unit * 1.002f + PANGO_SCALE / 2;
    if (height >= 0 && limit < 2e7f) {
        pango_layout_set_width(layout, static_cast<int>(limit));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        // Text that keeps to one line is cut on it; wrapped text keeps the lines that the height holds, at least one.
        pango_layout_set_height(layout, style.wrap ? std::max(0, static_cast<int>(height / _shaped->unit)) : -1);
        _cut = pango_layout_is_ellipsized(layout);
        if (style.wrap) EndOnWholeWord(layout, rich.plain);
    } else if (style.wrap && limit < 2e7f) {
        pango_layout_set_width(layout, static_cast<int>(limit));
    }

    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    _shaped->origin = {logical.x, logical.y};
    _shaped->ink = _shaped->ToRect(ink);
    _size = _shaped->ToRect(logical).Size();
}

void TextLayout::PrepareFonts() {
    Context();
}

bool TextLayout::HasGlyph(char32_t character) {
    if (!g_unichar_validate(character) || g_unichar_iscntrl(character)) return false;
    char bytes[6];
    const TextLayout text(std::string_view(bytes, g_unichar_to_utf8(character, bytes)), {.rich = false}, 1e6f);
    return pango_layout_get_unknown_glyphs_count(text._shaped->layout.get()) == 0;
}

int TextLayout::CharacterCount() const {
    return pango_layout_get_character_count(_shaped->layout.get());
}

bool TextLayout::BreaksWord() const {
    PangoLayout* layout = _shaped->layout.get();
    if (!pango_layout_is_wrapped(layout)) return false;

    const char* text = pango_layout_get_text(layout);
    int count = 0;
    const PangoLogAttr* breaks = pango_layout_get_log_attrs_readonly(layout, &count);
    for (int line = 1; line < pango_layout_get_line_count(layout); ++line) {
        const int start = pango_layout_get_line_readonly(layout, line)->start_index;
        if (!breaks[g_utf8_pointer_to_offset(text, text + start)].is_line_break) return true;
    }
    return false;
}

Rect TextLayout::CaretRect(int character) const {
    PangoRectangle caret;
    pango_layout_get_cursor_pos(_shaped->layout.get(), _shaped->ByteOf(character), &caret, nullptr);
    return _shaped->ToRect(caret);
}

Rect TextLayout::PictureRect() const {
    const float rim = _style.outline + _style.size * 0.08f;
    return _shaped->ink.Inset({-rim, -rim, -rim, -rim - _style.shadow});
}

std::vector<Rect> TextLayout::AreasOfFirst(int characters) const {
    const Rect picture = PictureRect();
    if (characters >= CharacterCount()) return {picture};
    if (characters <= 0) return {};

    const Rect caret = CaretRect(characters);
    const bool onFirstLine = caret.max.y > -_style.size / 2;
    const float top = onFirstLine ? picture.max.y : caret.max.y;
    std::vector<Rect> areas{picture.Intersection({{picture.min.x, top}, picture.max}),
                            picture.Intersection({{picture.min.x, caret.min.y}, {caret.min.x, top}})};
    std::erase_if(areas, [](const Rect& area) { return area.IsEmpty(); });
    return areas;
}

void TextLayout::LetGoOfGlyphs() {
    if (drawnSinceLetGo < TextsBeforeLetGo) return;
    drawnSinceLetGo = 0;
    // Fonts of as many scales, made and let go of at once, take the kept ones' places, and hold no glyphs.
    const Owned<cairo_font_face_t, cairo_font_face_destroy> face(
        cairo_toy_font_face_create("Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL));
    const Owned<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
    cairo_matrix_t identity, size;
    cairo_matrix_init_identity(&identity);
    for (int i = 0; i < KeptUnusedFonts; ++i) {
        cairo_matrix_init_scale(&size, 1 + i / 4096.0, 1);
        cairo_scaled_font_destroy(cairo_scaled_font_create(face.get(), &size, &identity, options.get()));
    }
}

Bitmap TextLayout::Rasterize(float pixelsPerUnit, Color color) const {
    ++drawnSinceLetGo;
    const Rect picture = PictureRect();
    const Vec2 pixels = glm::clamp(glm::round(picture.Size() * pixelsPerUnit), Vec2(1), Vec2(MaxPictureSide));
    Bitmap bitmap(static_cast<int>(pixels.x), static_cast<int>(pixels.y));

    const Owned<cairo_surface_t, cairo_surface_destroy> surface(cairo_image_surface_create_for_data(
        &bitmap.pixels.front().r, CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height, bitmap.width * 4));
    const Owned<cairo_t, cairo_destroy> context(cairo_create(surface.get()));
    cairo_t* cairo = context.get();

    const float toText = _shaped->unit * PANGO_SCALE;
    cairo_scale(cairo, pixels.x / picture.Width(), pixels.y / picture.Height());
    cairo_translate(cairo, -picture.min.x, picture.max.y);
    cairo_scale(cairo, toText, toText);
    cairo_translate(cairo, -_shaped->origin.x / PANGO_SCALE, -_shaped->origin.y / PANGO_SCALE);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cairo, 2 * _style.outline / toText);

    const auto silhouette = [&](float down, Color fill) {
        cairo_push_group(cairo);
        SetSource(cairo, fill.WithAlpha(1));
        cairo_move_to(cairo, 0, down / toText);
        pango_cairo_layout_path(cairo, _shaped->layout.get());
        cairo_stroke_preserve(cairo);
        cairo_fill(cairo);
        cairo_pop_group_to_source(cairo);
        cairo_paint_with_alpha(cairo, fill.a);
    };
    if (_style.shadow > 0) silhouette(_style.shadow, _style.shadowColor);
    if (_style.outline > 0) {
        silhouette(0, _style.outlineColor);
        // Letters look thin inside an outline, so they take a little of it back.
        cairo_set_line_width(cairo, std::min(_style.size * 0.04f, _style.outline / 2) / toText);
        silhouette(0, color);
    }
    SetSource(cairo, color);
    cairo_move_to(cairo, 0, 0);
    pango_cairo_show_layout(cairo, _shaped->layout.get());
    cairo_surface_flush(surface.get());

    // Cairo's words are blue first in memory.
    for (Bitmap::Pixel& pixel : bitmap.pixels) std::swap(pixel.r, pixel.b);
    return bitmap;
}

}  // namespace Kavro
