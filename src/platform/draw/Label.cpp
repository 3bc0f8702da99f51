/*
 * Lays a text out to fit its node's rectangle, turns the layout into a picture and paints that. A
 * change of text or style drops the cached layout; Fitted builds it again on demand, also after
 * the node's size has changed, and marks the picture stale. Draw therefore calls Fitted before
 * RefreshPicture. Layout coordinates start at the text's top left corner, which TextRect places in
 * the node.
 */
#include "platform/draw/Label.h"

#include "platform/templates/Template.h"
#include "platform/text/RichText.h"

namespace Kavro {
namespace {

constexpr float ShrinkStep = 0.93f;

// A broken word counts as not fitting, so the text shrinks before a word is split. The half
// percent of slack lets a text 200.9 wide pass in a room of 200.
bool Fits(const TextLayout& layout, Vec2 room) {
    return !layout.BreaksWord() && layout.Size().x <= room.x * 1.005f && layout.Size().y <= room.y * 1.005f;
}

}  // namespace

KAVRO_COMPONENT(Label);

std::string Label::Literal(std::string_view text) {
    return RichText::Literal(text);
}

void Label::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Invalidate();
}

void Label::SetStyle(TextStyle style) {
    _style = std::move(style);
    Invalidate();
}

void Label::SetFontSize(float size) {
    if (size != std::exchange(_style.size, size)) Invalidate();
}

// The picture needs no mark here: with the layout gone, the next call of Fitted sets it stale.
void Label::Invalidate() {
    _fitted.reset();
    GetNode().InvalidateLayout();
}

void Label::Configure(const TemplateElement& element) {
    Graphic::Configure(element);
    element.Read("text", _text);
    element.Read("font", _style.font);
    element.Read("fontSize", _style.size);
    element.Read("minFontSize", _minFontSize);
    element.Read("bold", _style.bold);
    element.Read("outline", _style.outline);
    element.Read("outlineColor", _style.outlineColor);
    element.Read("shadow", _style.shadow);
    element.Read("shadowColor", _style.shadowColor);
    element.Read("align", _style.align);
    element.Read("valign", _verticalAlign);
    element.Read("wrap", _style.wrap);
    element.Read("rich", _style.rich);
    element.Read("lineSpacing", _style.lineSpacing);
    if (_style.size <= 0) element.Fail("fontSize must be above 0");
    Invalidate();
}

int Label::CharacterCount() const {
    return Fitted().CharacterCount();
}

Vec2 Label::PreferredSize(float width) const {
    const Vec2 size = TextLayout(_text, _style, width).Size();
    return {std::min(size.x, width), size.y};
}

const TextLayout& Label::Fitted() const {
    const Vec2 room = GetNode().Size();
    if (_fitted && room == _fittedTo) return *_fitted;

    // A twentieth of the size is the floor under a minFontSize of 0 or less, so that the loop ends
    // at a size above zero.
    const float smallest = std::max(_minFontSize.value_or(_style.size / 2), _style.size / 20);
    TextStyle style = _style;
    // The layout is built before the other conditions are tested, so _fitted is set even for an
    // empty text. Size 20 with a minimum of 10 tries 20, 18.6, 17.3 and so on to 10.4, then 10.
    while (!Fits(_fitted.emplace(_text, style, room.x), room) && style.size > smallest && !_text.empty()) {
        const float shrink = std::max(ShrinkStep, smallest / style.size);
        style.size = std::max(style.size * ShrinkStep, smallest);
        style.outline *= shrink;
        style.shadow *= shrink;
    }
    // Text that is still too large at the smallest size is cut to the rectangle and ends in an ellipsis, rather than
    // running out over its neighbours. A label that takes its size from its text has no rectangle to keep to yet.
    if (!_text.empty() && room.x > 0 && room.y > 0 && !Fits(*_fitted, room))
        _fitted.emplace(_text, style, room.x, room.y);
    _fittedTo = room;
    _pictureIsStale = true;
    return *_fitted;
}

bool Label::Overflows() const {
    return !_text.empty() && !Fits(Fitted(), GetNode().Size());
}

bool Label::IsCut() const {
    return !_text.empty() && Fitted().IsCut();
}

Rect Label::TextRect() const {
    const Vec2 size = Fitted().Size();
    // Alignment values 0, 1 and 2 become 0, 0.5 and 1 across; for the height they are turned
    // round, as y grows upwards and 1 is the top.
    const Vec2 along(static_cast<int>(_style.align) / 2.0f, 1 - static_cast<int>(_verticalAlign) / 2.0f);
    const Vec2 min = GetNode().LocalRect().At(along) - size * along;
    return {min, min + size};
}

Rect Label::CaretRect(int character) const {
    const Rect caret = Fitted().CaretRect(character);
    const Vec2 topLeft = TextRect().At({0, 1});
    return {caret.min + topLeft, caret.max + topLeft};
}

// Text is rasterised at the size it is shown at, but not anew for every frame of a tween that scales it.
void Label::RefreshPicture(float pixelsPerUnit) {
    // Alpha is left out, so a fade reuses the picture.
    const Color color = GetColor().WithAlpha(1);
    // The scale is stored before the early return, so that each call compares with the one before.
    // A tween from 1 to 1.4 stretches the old picture until two calls in a row agree within 0.1%;
    // growth past 1.5 does not wait.
    const bool steady = std::abs(pixelsPerUnit / std::exchange(_lastScale, pixelsPerUnit) - 1) < 1e-3f;
    const float mismatch = pixelsPerUnit / _pictureScale;
    const bool wrongScale = mismatch > 1.5f || (steady && std::abs(mismatch - 1) > 0.02f);
    if (!_pictureIsStale && color == _pictureColor && !wrongScale) return;

    _picture = Sprite::FromBitmap(Fitted().Rasterize(pixelsPerUnit, color));
    _pictureColor = color;
    _pictureScale = pixelsPerUnit;
    _pictureIsStale = false;
}

std::optional<Rect> Label::Reach() const {
    const Rect rect = GetNode().LocalRect();
    if (_text.empty()) return rect;
    const Rect picture = Fitted().PictureRect();
    const Vec2 topLeft = TextRect().At({0, 1});
    return Rect{glm::min(rect.min, picture.min + topLeft), glm::max(rect.max, picture.max + topLeft)};
}

void Label::Draw(Painter& painter) {
    if (_text.empty()) return;
    const TextLayout& layout = Fitted();
    RefreshPicture(painter.PixelsPerUnit());

    const Rect picture = layout.PictureRect();
    const Vec2 topLeft = TextRect().At({0, 1});
    // One picture holds the whole text, and revealing more characters changes just the areas cut
    // from it.
    for (const Rect& area : layout.AreasOfFirst(_visibleCharacters.value_or(layout.CharacterCount()))) {
        painter.Quad(_picture, {area.min + topLeft, area.max + topLeft},
                     {(area.min - picture.min) / picture.Size(), (area.max - picture.min) / picture.Size()});
    }
}

}  // namespace Kavro
