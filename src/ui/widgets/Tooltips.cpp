/*
 * Opens a bubble on demand, fades it in and out, and fits it to its content and the screen.
 * ShowTooltip and the content setters end in or pass through the virtual Fit, where the clamping
 * class asks the virtual RequiredWidth for a width and, while the tooltip is shown, places the
 * bubble. The _show flag tells whether the tooltip is wanted, not whether it can be seen: it is
 * set before the fade-in and cleared before the fade-out. Showing and hiding share one tween and
 * one scheduled hide, so each stops what the other left running.
 */
#include "ui/widgets/Tooltips.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/base/Clock.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "ui/texts/BuiltinFonts.h"
#include "ui/texts/TownTextIds.h"

namespace Kavro {
namespace {

constexpr float Unlimited = 1e6f;
// The bubble's frame and padding, both sides together.
constexpr float BubbleBorder = 100;

}  // namespace

KAVRO_COMPONENT(TooltipUI);
KAVRO_COMPONENT(TooltipClampToScreenUI);
KAVRO_COMPONENT(TooltipWithRewardsUI);

void TooltipUI::Configure(const TemplateElement& element) {
    element.Read("hideOn", _autoHideTriggers);
    element.Read("fadeIn", FadeIn);
    element.Read("hideAfter", HideAfter);
    element.Read("fadeOut", FadeOut);
}

void TooltipUI::Awake() {
    _tooltip->SetActive(false);
}

void TooltipUI::InitializeBase() {
    // Initialize may run many times; the exchange lets the trigger's callback be set on the first
    // run only.
    if (std::exchange(_initialized, true)) return;
    if (_triggerButton) _triggerButton->SetCallback(this, [this] { ToggleTooltip(); });
}

void TooltipUI::Initialize(const TooltipText& text, const std::optional<TooltipText>& title) {
    InitializeBase();
    GetNode().SetActive(true);
    if (_titleText && title) {
        _titleText->GetNode().SetActive(true);
        _titleText->Initialize(*title);
    }
    SetTooltipText(text);
}

void TooltipUI::Initialize(const TooltipText& text, const std::optional<TooltipText>& title,
                           std::string_view buttonTextId, Callback<> clickCallback) {
    if (_tooltipButton) {
        _tooltipButton->Show();
        _tooltipButton->SetLocalizedText(buttonTextId);
        _tooltipButton->SetCallback(this, std::move(clickCallback));
    }
    Initialize(text, title);
}

void TooltipUI::SetTooltipText(const UILocalizedTextData& textData) {
    if (_tooltipText) _tooltipText->Initialize(textData);
    Fit();
}

void TooltipUI::SetTriggerButtonEnabled(bool enabled) {
    if (_triggerButton) _triggerButton->SetShown(enabled);
}

void TooltipUI::ToggleTooltip() {
    if (!_show) RunAfter(this, 0.01f, [this] { ShowTooltip(); });
}

void TooltipUI::ShowTooltip() {
    _tween.Kill();
    // Set before Fit, because the clamping override places the bubble only while IsShown() holds.
    _show = true;
    _shownInFrame = Time.frameCount;
    _tooltip->SetActive(true);
    // The content is active but invisible while Fit measures and moves it, so the bubble is not
    // seen jumping into place.
    _tooltip->SetAlpha(0);
    Fit();
    _tween = Tweens::Fade(this, *_tooltip, 1, FadeIn);

    _scheduledHide.Stop();
    // The wait counts from this call and not from the end of the fade: with the default values the
    // bubble is fully opaque for about 2.5 - 0.12 = 2.38 seconds. Showing it again starts the wait
    // anew.
    _scheduledHide = RunAfter(this, HideAfter, [this] { HideTooltip(); });
}

void TooltipUI::HideTooltip() {
    _scheduledHide.Stop();
    // A second call during the fade-out ends here, so the fade is not started over.
    if (!std::exchange(_show, false)) return;

    _tween.Kill();
    _tween = Tweens::Fade(this, *_tooltip, 0, FadeOut).OnComplete([this] { _tooltip->SetActive(false); });
}

void TooltipUI::HideImmediately() {
    _scheduledHide.Stop();
    _tween.Kill();
    _show = false;
    _tooltip->SetActive(false);
}

void TooltipUI::Update() {
    // The release of a tap on a button that opens the tooltip is still among this frame's touches: it must not close
    // what it has just opened.
    if (!_show || Time.frameCount == _shownInFrame) return;

    // Both answers to either phase. None matches neither, which leaves closing to the scheduled
    // hide or to a direct call.
    const auto happened = [this](AutoHideTriggers trigger, TouchPhase phase) {
        return (_autoHideTriggers == trigger || _autoHideTriggers == AutoHideTriggers::Both) &&
               std::ranges::count(Input::Touches(), phase, &Touch::phase) > 0;
    };
    if (happened(AutoHideTriggers::MouseDown, TouchPhase::Began) ||
        happened(AutoHideTriggers::MouseUp, TouchPhase::Ended)) {
        HideTooltip();
    }
}

void TooltipClampToScreenUI::Configure(const TemplateElement& element) {
    TooltipUI::Configure(element);
    element.Read("clampToScreen", _clampToScreen);
    element.Read("stretchToText", _stretchToText);
    element.Read("maxWidth", _maxWidth);
}

// Without stretchToText the labels ask for nothing, and the bubble keeps its smallest width.
// Otherwise the wider label decides, measured against maxWidth less the border: 760 - 100 = 660 by
// default.
float TooltipClampToScreenUI::RequiredWidth() const {
    float width = 0;
    for (const LocalizedText* label : {_titleText.Get(), _tooltipText.Get()}) {
        if (_stretchToText && label) width = std::max(width, label->PreferredSize(_maxWidth - BubbleBorder).x);
    }
    return width;
}

void TooltipClampToScreenUI::Fit() {
    if (!_bubble) return;

    // A body text from a bundle takes its shipped font again before it is measured.
    if (_stretchToText && _tooltipText) {
        if (auto* font = _tooltipText->GetNode().Get<BuiltinFont>()) font->Initialize();
    }
    // The given width is read once, before SetWidth first overwrites it, and stays the lower
    // limit. Without that a bubble could not shrink again: from a given 250, content of 300 makes
    // it 400, and content of 100 then brings it back to 250.
    if (!_minWidth) _minWidth = _bubble->GivenWidth().value_or(0);
    _bubble->SetWidth(std::max(*_minWidth, RequiredWidth() + BubbleBorder));
    if (_clampToScreen && IsShown()) ClampToScreen();
}

void TooltipClampToScreenUI::ClampToScreen() {
    if (!_bubble) return;

    // Each call starts from the unscaled, unmoved bubble, so that an earlier scale and shift do
    // not add up with the new ones.
    _bubble->SetScale(1);
    _bubble->SetPosition(Vec2(0));
    if (_tail) {
        // Kept before OpenTowardsRoom can first turn the tail. Restoring it on each call stops the
        // half turns from piling up.
        if (!_tailAsBuilt) _tailAsBuilt.emplace(_tail->Position(), _tail->Rotation());
        _tail->SetPosition(_tailAsBuilt->first);
        _tail->SetRotation(_tailAsBuilt->second);
    }
    const Rect room = _room ? _room() : Rect{Vec2(0), Screen::Size()};
    // Whole pixels by which the bubble sticks out past the right and the left edge; below zero, the room on that side.
    const auto overhang = [this, &room] {
        const Rect rect = ScreenRect(*_bubble);
        return std::pair(std::floor(rect.max.x - room.max.x), std::floor(room.min.x - rect.min.x));
    };

    auto [right, left] = overhang();
    // Too wide means that a shift cannot help: the bubble sticks out further on one side than
    // there is room on the other. With right = 50 and left = -30, moving it by 50 would push it 20
    // past the left edge, so it is scaled; with left = -80 a shift is enough.
    const bool isTooWide =
        (right >= 1 && left >= 1) || (right >= 1 && right > std::abs(left)) || (left >= 1 && left > std::abs(right));
    if (isTooWide) {
        // A bubble 1250 wide in a room of 1000 gets the scale 0.8. Scaling moves both edges, so
        // the overhang is measured again before the shift.
        _bubble->SetScale(room.Width() / ScreenRect(*_bubble).Width());
        std::tie(right, left) = overhang();
    }

    const float shift = right >= 1 ? -right : left >= 1 ? left : 0;
    if (shift != 0) SetScreenPosition(*_bubble, ScreenPosition(*_bubble) + Vec2(shift, 0));
    if (_room) OpenTowardsRoom(room);
}

void TooltipClampToScreenUI::OpenTowardsRoom(const Rect& room) {
    // What the bubble explains, and the bubble above it; the screen's y grows upwards.
    const Rect target = ScreenRect(GetNode());
    const Rect bubble = ScreenRect(*_bubble);
    // Half a pixel past the top still counts as fitting. In a room from 0 to 1000, a target from
    // 700 to 760 has 700 below it and 240 above, so a bubble reaching up to 1020 opens below.
    if (bubble.max.y <= room.max.y + 0.5f || target.min.y - room.min.y <= room.max.y - target.max.y) return;

    // The same gap below as above, and the tail mirrored to point up at what it explains.
    const float gap = bubble.min.y - target.max.y;
    // If that bubble spans 770 to 1020, the gap is 10 and the move is 700 - 10 - 1020 = -330. It
    // then spans 440 to 690, again 10 away from the target.
    SetScreenPosition(*_bubble, ScreenPosition(*_bubble) + Vec2(0, target.min.y - gap - bubble.max.y));
    if (!_tail) return;
    // Mirrored about the target's middle: a tail centred at 765 goes to 700 + 760 - 765 = 695. The
    // centre is measured once more after the turn, in case turning has moved it.
    const float mirroredY = target.min.y + target.max.y - ScreenRect(*_tail).Center().y;
    _tail->SetRotation(_tail->Rotation() + 180);
    SetScreenPosition(*_tail, ScreenPosition(*_tail) + Vec2(0, mirroredY - ScreenRect(*_tail).Center().y));
}

void TooltipWithRewardsUI::Initialize(const GameData& gameData, std::span<const Reward> rewards,
                                      const std::optional<TooltipText>& text, const std::optional<TooltipText>& title) {
    // The Fit within this call still measures the former row of rewards; the one that ends
    // InitializeRewards measures the new row.
    TooltipUI::Initialize(text.value_or(TextId::PopupDisenchantGiftTooltipText), title);
    InitializeRewards(gameData, rewards);
}

void TooltipWithRewardsUI::InitializeRewards(const GameData& gameData, std::span<const Reward> rewards) {
    // The copy is complete before the old list is replaced, so even a span over Rewards() itself
    // may be passed.
    _rewards = std::vector(rewards.begin(), rewards.end());
    GetNode().SetActive(true);
    _row->ResetSlotsInstances();
    for (const Reward& reward : _rewards) CreateReward(gameData, reward);
    Fit();
}

float TooltipWithRewardsUI::RequiredWidth() const {
    // The row is measured with practically no limit, so maxWidth does not hold it back as it does
    // the texts. ClampToScreen scales the bubble down if it gets wider than the room.
    return std::max(TooltipClampToScreenUI::RequiredWidth(), _row->GetNode().Measure(Unlimited).x);
}

}  // namespace Kavro
