#include "tutorials/overlay/BaseTutorialUI.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "core/Constants.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "platform/controls/ScrollView.h"
#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

BaseTutorialPointerUI& TutorialOverlayUI::InitializeArrow(Node& target, Vec2 offset, float rotation) {
    auto& arrow = Template::Load(Constants::PREF_TutorialArrowUI).Instantiate<TutorialArrowUI>(&*_arrowContainer);
    arrow.GetNode().SetRotation(rotation);
    arrow.Initialize(target, offset);
    return arrow;
}

TutorialMessageUI& TutorialOverlayUI::InitializeMessage(std::string_view textId, bool animatedFadeIn,
                                                        std::string_view bust) {
    auto& message =
        Template::Load(Constants::PREF_TutorialMessageUI).Instantiate<TutorialMessageUI>(&*_messageContainer);
    message.GetNode().SetAsFirstSibling();
    message.Initialize(UILocalizedTextData(textId), animatedFadeIn, bust);
    return message;
}

void TutorialOverlayUI::OnClick() {
    if (_closeOnTap) CloseUI();
}

void TutorialOverlayUI::Configure(const TemplateElement& element) {
    UiBase::Configure(element);
    element.Read("closeOnTap", _closeOnTap);
}

void TutorialOverlayUI::Start() {
    if (_screenButton) _screenButton->SetCallback(this, [this] { OnClick(); });

    // The back key may just have asked whether to leave. Under the veil that question could not be answered, and it
    // would cover what the player has to touch.
    if (auto* question = UiManager::GetUI<DontGiveUpUI>()) question->CloseUI();
    if (auto* question = UiManager::GetUI<PromptUI>()) question->CloseUI();
}

void BaseTutorialUI::Configure(const TemplateElement& element) {
    TutorialOverlayUI::Configure(element);

    element.Read("maskSize", _maskSize);
    element.Read("maskOffset", _maskOffset);
    element.Read("maskPadding", _maskPadding);
    element.Read("maskRadius", _maskRadius);
    element.Read("arrowOffset", _arrowOffset);
    element.Read("arrowRotation", _arrowRotation);
    element.Read("arrowAtMask", _arrowAtMask);
    element.Read("messageHeight", _messageHeight);
    element.Read("messageAcross", _messageAcross);
    element.Read("messageScale", _messageScale);
    element.Read("fadeIn", _fadeIn);
}

void BaseTutorialUI::Initialize(const TutorialCue& cue) {
    if (!cue.Text.empty()) InitializeMessage(cue.Text, _fadeIn, cue.Bust);

    Node* pointerTarget = _arrowAtMask ? &*_arrowOrigin : cue.PointerTarget;
    if (pointerTarget) _pointer = InitializeArrow(*pointerTarget, _arrowOffset, _arrowRotation);

    KeepReadable(cue.Readable);
    InitializeMask(cue.Target ? std::vector{cue.Target} : std::vector<Node*>());
}

float BaseTutorialUI::WidenedMaskScale() {
    constexpr float Widened = 1.6f;
    const Vec2 screen = Screen::Size();
    return std::max(1.0f, Widened * (Screen::IsLandscape() ? screen.x / screen.y : 1.0f));
}

void BaseTutorialUI::InitializeMask(const std::vector<Node*>& targets) {
    _targets.assign(targets.begin(), targets.end());
    _cutOuts.assign(targets.size(), Rect());
    CollectReadable();
    PlaceMask();
}

void BaseTutorialUI::LateUpdate() {
    PlaceMask();
}

// What the player sees of `rect` around a target: a list that runs on under the edge of its scrolling view shows
// only the part inside the view, and the light falls on that part alone.
Rect BaseTutorialUI::ShownPart(const Node& target, Rect rect) {
    for (const Node* node = target.Parent(); node; node = node->Parent()) {
        if (!node->Get<ScrollView>()) continue;
        const Rect shown = rect.Intersection(ScreenRect(*node));
        if (!shown.IsEmpty()) rect = shown;
    }
    return rect;
}

void BaseTutorialUI::PlaceMask() {
    const float unit = GetNode().Require<Canvas>().ScaleFactor();
    const Affine toVeil = LocalToScreen(_blackVeil->GetNode()).Inverse();

    std::vector<Veil::Hole> holes;
    for (size_t i = 0; i < _targets.size(); ++i) {
        if (_targets[i]) {
            const Rect target = ShownPart(*_targets[i], ScreenRect(*_targets[i]));
            const Vec2 size = glm::max(target.Size() + 2 * _maskPadding * unit, _maskSize * unit);
            _cutOuts[i] = ShownPart(*_targets[i], Rect::FromCenter(target.Center() + _maskOffset * unit, size));
        }
        const Rect grown = Rect::FromCenter(_cutOuts[i].Center(), _cutOuts[i].Size() * _maskScale);
        holes.push_back({toVeil(grown), _maskRadius * _maskScale});
    }
    _blackVeil->SetHoles(std::move(holes));

    PlaceArrowOrigin();
    KeepMessageOffMask();
}

// On the side of the cut-out that the arrow comes from.
void BaseTutorialUI::PlaceArrowOrigin() {
    if (_pointer) _pointer->GetNode().SetRotation(_arrowRotation);

    const Vec2 side = Affine::From(Vec2(0), _arrowRotation, Vec2(1)).y;
    SetScreenPosition(*_arrowOrigin, CutOut().At((side + 1.0f) / 2.0f));
}

namespace {

float OverlapArea(const Rect& a, const Rect& b) {
    const Rect common = a.Intersection(b);
    return common.IsEmpty() ? 0 : common.Width() * common.Height();
}

// Where the bubble may stand, as fractions of the screen, after the place that the window asks for; and, where no
// place leaves clear what it must, how far it may shrink, largest first.
constexpr float Heights[] = {0.5f, 0.3f, 0.7f, 0.12f, 0.88f};
constexpr float Acrosses[] = {0.5f, 0.27f, 0.73f};
constexpr float Shrinks[] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
// Between the bubble and what it stands beside.
constexpr float Gap = 8;
// Between the bubble, with its tap line, and the screen's edges, in the window's units.
constexpr float EdgeMargin = 16;
// A bubble shrunk further than this can no longer be read comfortably. It shrinks that far only where no larger one
// leaves clear what it must, as on a landscape screen whose board leaves a corner at most.
constexpr float LeastShrink = 0.5f;

// The board under a target in the world: a cell around each of the pieces that stand beside it, as large as the
// target, which is a cell or a piece. Returns their bounds.
Rect AddBoardAround(const Node& target, std::vector<Rect>& cells) {
    const Vec2 size = ScreenRect(target).Size();
    std::optional<Rect> bounds;
    for (const Node* node : target.Parent()->Children()) {
        if (!node->IsActiveInHierarchy() || node->Name() != "Chip") continue;
        const Rect cell = Rect::FromCenter(ScreenPosition(*node), size);
        cells.push_back(cell);
        bounds = bounds ? Rect{glm::min(bounds->min, cell.min), glm::max(bounds->max, cell.max)} : cell;
    }
    return bounds.value_or(Rect());
}

}  // namespace

void BaseTutorialUI::KeepReadable(const std::vector<Node*>& nodes) {
    _named.assign(nodes.begin(), nodes.end());
}

// What the player may want to read besides: the texts and buttons of the window that holds a target, or, for a note
// that lights nothing of a window (nothing at all, cells of the board, a building), of the windows open beneath it:
// the level's or the town's counters and buttons around it.
void BaseTutorialUI::CollectReadable() {
    _readable.clear();
    _controls.clear();
    const Vec2 screen = Screen::Size();
    std::vector<const UiBase*> windows;
    for (const Handle<Node>& target : _targets) {
        const UiBase* window = target ? target->GetInParents<UiBase>() : nullptr;
        if (window && window != this) windows.push_back(window);
    }
    if (windows.empty()) {
        for (const UiBase* window : UiManager::OpenedUIs()) {
            if (window != this && window->GetNode().IsActiveInHierarchy()) windows.push_back(window);
        }
    }
    for (const UiBase* window : windows) {
        for (Label* label : window->GetNode().GetAllInChildren<Label>()) _readable.emplace_back(label->GetNode());
        // A veil that takes taps anywhere is no control to read.
        for (Button* button : window->GetNode().GetAllInChildren<Button>()) {
            const Vec2 size = ScreenRect(button->GetNode()).Size();
            if (size.x * size.y < screen.x * screen.y / 2) _controls.emplace_back(button->GetNode());
        }
    }
}

// The arrow from its tip, which stands on `tip`, along the side it comes from. Its whole bob counts, so that the
// bubble stays put.
Rect BaseTutorialUI::ArrowArea(Vec2 tip) const {
    const Vec2 extent = _pointer->Extent() * GetNode().Require<Canvas>().ScaleFactor();
    const Vec2 side = Affine::From(Vec2(0), _arrowRotation, Vec2(1)).y;
    const Vec2 across(-side.y, side.x);
    Rect area{tip, tip};
    for (const Vec2 end : {tip, tip + side * extent.y}) {
        for (const float half : {-0.5f, 0.5f}) area = area.Including(end + across * (half * extent.x));
    }
    return area;
}

// What the bubble must leave wholly clear: the cut-outs, the pointer and what it points at, what the step names, and
// the board under a target on the board. A note that goes at the first tap only avoids the board where it can, since
// the player reads it before playing on: on a board that fills a small screen no place beside it is large enough.
std::vector<Rect> BaseTutorialUI::KeptClear(std::vector<Rect>* outline, std::vector<Rect>* board) const {
    std::vector<Rect> clear(_cutOuts.begin(), _cutOuts.end());
    if (_pointer) {
        if (_arrowAtMask && !CutOut().IsEmpty()) {
            const Vec2 side = Affine::From(Vec2(0), _arrowRotation, Vec2(1)).y;
            clear.push_back(ArrowArea(CutOut().At((side + 1.0f) / 2.0f)));
        } else if (const Node* target = _pointer->Target(); target && target->IsActiveInHierarchy()) {
            clear.push_back(ArrowArea(ScreenPosition(_pointer->GetNode())));
            if (target != &*_arrowOrigin) clear.push_back(ScreenRect(*target));
        }
    }
    for (const Handle<Node>& node : _named) {
        if (node && node->IsActiveInHierarchy()) clear.push_back(ScreenRect(*node));
    }
    std::erase_if(clear, [](const Rect& rect) { return rect.IsEmpty(); });
    if (outline) *outline = clear;

    std::vector<const Node*> boards;
    for (const Handle<Node>& target : _targets) {
        if (!target || target->GetInParents<UiBase>() || !target->Parent()) continue;
        if (std::ranges::find(boards, target->Parent()) != boards.end()) continue;
        boards.push_back(target->Parent());
        const Rect bounds = AddBoardAround(*target, board ? *board : clear);
        if (outline && !bounds.IsEmpty()) outline->push_back(bounds);
    }
    return clear;
}

// The bubble never covers what it speaks of: of the places it may stand, it takes the first that leaves clear what it
// must and covers the least of what the player may want to read; the window's own place comes first, and the bubble
// shrinks only where no place at its size is clear. Worked out again only when something has moved.
void BaseTutorialUI::KeepMessageOffMask() {
    _messageContainer->SetScale(_messageScale);
    const Vec2 screen = Screen::Size();
    const Vec2 pivot = ScreenPosition(*_messageContainer);
    const Rect bounds = MessageBounds();
    const Rect shape{bounds.min - pivot, bounds.max - pivot};
    std::vector<Rect> outline, board;
    std::vector<Rect> clear = KeptClear(&outline, &board);
    if (!ClosesOnTap()) clear.insert(clear.end(), board.begin(), board.end()), board.clear();
    const auto shown = [](const std::vector<Handle<Node>>& nodes) {
        std::vector<Rect> rects;
        for (const Handle<Node>& node : nodes) {
            if (node && node->IsActiveInHierarchy()) rects.push_back(ScreenRect(*node));
        }
        return rects;
    };
    const std::vector<Rect> readable = shown(_readable), controls = shown(_controls);

    std::vector<Rect> layout = clear;
    layout.insert(layout.end(), board.begin(), board.end());
    layout.insert(layout.end(), readable.begin(), readable.end());
    layout.insert(layout.end(), controls.begin(), controls.end());
    layout.push_back({Vec2(0), screen});
    layout.push_back(shape);
    if (layout != _placedFor) {
        _placedFor = std::move(layout);
        PlaceMessage(screen, shape, {clear, board, outline, readable, controls});
    }
    _messageContainer->SetScale(_messageScale * _messageShrink);
    SetScreenPosition(*_messageContainer, _messageCenter);
}

// The bubble with the character's bust, which stands out above it, and its tap line. Only their height counts: the
// bubble slides in from the side as it comes, and its place should not follow the slide.
Rect BaseTutorialUI::MessageBounds() const {
    Rect bounds = ScreenRect(*_messageContainer);
    std::vector<const Node*> parts;
    for (const Node* child : _messageContainer->Children()) parts.push_back(child);
    for (const Image* image : _messageContainer->GetAllInChildren<Image>()) parts.push_back(&image->GetNode());
    for (const Node* part : parts) {
        if (!part->IsActiveInHierarchy()) continue;
        const Rect rect = ScreenRect(*part);
        if (rect.IsEmpty()) continue;
        bounds.min.y = std::min(bounds.min.y, rect.min.y);
        bounds.max.y = std::max(bounds.max.y, rect.max.y);
    }
    return bounds;
}

// `shape` is the bubble's rectangle around the point that is placed, at its full size.
void BaseTutorialUI::PlaceMessage(Vec2 screen, const Rect& shape, const Surroundings& around) {
    // A note keeps its size before it keeps off the board, which it only avoids where it can. A control that it covered
    // could not be pressed while it stays: the note shrinks before it covers one.
    struct Score {
        float hidden = 0, controls = 0;
        int shrink = 0;
        float overBoard = 0, covered = 0;
        auto operator<=>(const Score&) const = default;
    };
    const auto score = [&](const Rect& bubble, int shrink) {
        Score result{.shrink = shrink};
        for (const Rect& rect : around.clear) result.hidden += OverlapArea(bubble, rect);
        for (const Rect& rect : around.controls) result.controls += OverlapArea(bubble, rect);
        for (const Rect& rect : around.board) result.overBoard += OverlapArea(bubble, rect);
        for (const Rect& rect : around.readable) result.covered += OverlapArea(bubble, rect);
        return result;
    };

    const float margin = EdgeMargin * GetNode().Require<Canvas>().ScaleFactor();
    _messageShrink = 1;
    _messageCenter = screen * Vec2(_messageAcross, _messageHeight);
    Score best = score({_messageCenter + shape.min, _messageCenter + shape.max}, 0);
    const Rect asked{_messageCenter + shape.min, _messageCenter + shape.max};
    const bool askedInside =
        asked.min.y >= margin && asked.max.y <= screen.y - margin &&
        (shape.Width() + 2 * margin > screen.x || (asked.min.x >= margin && asked.max.x <= screen.x - margin));
    if (best == Score{} && askedInside) return;
    if (!askedInside) best.hidden = std::numeric_limits<float>::infinity();

    for (int shrink = 0; shrink < std::ssize(Shrinks); ++shrink) {
        const Rect own{shape.min * Shrinks[shrink], shape.max * Shrinks[shrink]};
        const bool narrower = own.Width() + 2 * margin <= screen.x;
        // Fractions of the screen, the screen's edges, and beside each thing it must leave clear.
        std::vector<float> ys{_messageHeight * screen.y, (1 - _messageHeight) * screen.y, margin - own.min.y,
                              screen.y - margin - own.max.y};
        for (const float height : Heights) ys.push_back(height * screen.y);
        std::vector<float> xs{_messageAcross * screen.x};
        for (const float across : Acrosses) xs.push_back(across * screen.x);
        if (narrower) xs.insert(xs.end(), {margin - own.min.x, screen.x - margin - own.max.x});
        for (const Rect& rect : around.outline) {
            ys.insert(ys.end(), {rect.min.y - Gap - own.max.y, rect.max.y + Gap - own.min.y});
            if (narrower) xs.insert(xs.end(), {rect.min.x - Gap - own.max.x, rect.max.x + Gap - own.min.x});
        }

        for (const float y : ys) {
            for (const float x : xs) {
                const Rect bubble{Vec2(x, y) + own.min, Vec2(x, y) + own.max};
                // Wholly on the screen and off its edges, unless it is wider than the screen, as the bubble is in
                // portrait.
                if (narrower && (bubble.min.x < margin || bubble.max.x > screen.x - margin)) continue;
                if (bubble.min.y < margin || bubble.max.y > screen.y - margin) continue;
                const Score candidate = score(bubble, shrink);
                if (candidate < best) best = candidate, _messageCenter = {x, y}, _messageShrink = Shrinks[shrink];
            }
        }
    }
}

std::optional<std::string> BaseTutorialUI::MessageFault() const {
    const TutorialMessageUI* message = _messageContainer->GetInChildren<TutorialMessageUI>();
    if (!message || !message->GetNode().IsActiveInHierarchy()) return std::nullopt;
    const Rect bubble = MessageBounds();
    const Vec2 screen = Screen::Size();
    const float margin = EdgeMargin * GetNode().Require<Canvas>().ScaleFactor();
    const bool acrossFits = bubble.Width() + 2 * margin <= screen.x;
    if (bubble.min.y < margin - 0.5f || bubble.max.y > screen.y - margin + 0.5f ||
        (acrossFits && (bubble.min.x < margin - 0.5f || bubble.max.x > screen.x - margin + 0.5f))) {
        return fmt::format("The bubble ({}, {} to {}, {}) comes within {} of the screen's edge", bubble.min.x,
                           bubble.min.y, bubble.max.x, bubble.max.y, margin);
    }
    if (_messageShrink < LeastShrink) return fmt::format("The bubble is shrunk to {} of its size", _messageShrink);
    // What the step has the player read is no use half off the screen, where the bubble cannot bring it.
    const Rect onScreen{Vec2(-0.5f), screen + 0.5f};
    for (const Handle<Node>& node : _named) {
        if (!node || !node->IsActiveInHierarchy()) continue;
        const Rect rect = ScreenRect(*node);
        if (onScreen.Intersection(rect) != rect) {
            return fmt::format("What the bubble speaks of ({}, {} to {}, {}) lies off the screen", rect.min.x,
                               rect.min.y, rect.max.x, rect.max.y);
        }
    }
    std::vector<Rect> board;
    for (const Rect& rect : KeptClear(nullptr, ClosesOnTap() ? &board : nullptr)) {
        if (bubble.Overlaps(rect)) {
            return fmt::format("The bubble ({}, {} to {}, {}) covers what it speaks of ({}, {} to {}, {})",
                               bubble.min.x, bubble.min.y, bubble.max.x, bubble.max.y, rect.min.x, rect.min.y,
                               rect.max.x, rect.max.y);
        }
    }
    return std::nullopt;
}

void BaseMaskTutorialUI::InitializeMask(const std::vector<Node*>& targets) {
    _targets.assign(targets.begin(), targets.end());
    PlaceHoles();
}

void BaseMaskTutorialUI::LateUpdate() {
    PlaceHoles();
}

void BaseMaskTutorialUI::PlaceHoles() {
    for (int i = 0; i < std::ssize(_targets); ++i) {
        if (_targets[i]) _mask->SetPosition(i, ScreenRect(*_targets[i]).Center());
    }
}

}  // namespace Kavro
