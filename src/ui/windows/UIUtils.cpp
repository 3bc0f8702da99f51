/*
 * Converts points between the world, the screen and a canvas, formats durations, fades side panels
 * and flies icons. Nothing is remembered between calls: the panels' counters and previous fades
 * belong to the caller. The two flights that work out their own middle point both end in
 * AnimateItemIconFlight, which moves the icon and times the completion.
 */
#include "ui/windows/UIUtils.h"

#include <cmath>
#include <stdexcept>

#include "core/Constants.h"
#include "core/text/UILocalizedTextData.h"
#include "gamedata/texts/LevelTextIds.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/input/Input.h"
#include "platform/motion/Keyframes.h"
#include "platform/motion/Tweens.h"
#include "platform/window/Screen.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

namespace UIHelper {

std::string GetMatch3ColorNameId(ChipColor color) {
    switch (color) {
        case ChipColor::RED: return TextId::Substring_ColorName_Red;
        case ChipColor::GREEN: return TextId::Substring_ColorName_Green;
        case ChipColor::BLUE: return TextId::Substring_ColorName_Blue;
        case ChipColor::YELLOW: return TextId::Substring_ColorName_Yellow;
        case ChipColor::ORANGE: return TextId::Substring_ColorName_Orange;
        case ChipColor::EMERALD: return TextId::Substring_ColorName_Emerald;
        case ChipColor::PINK: return TextId::Substring_ColorName_Pink;
        default: throw std::invalid_argument("GetMatch3ColorName: Invalid color: " + EnumName(color));
    }
}

std::string GetMatch3BonusNameId(BonusType bonusType) {
    if (bonusType == BonusType::LIGHTNING) return TextId::BoosterLightningName;
    throw std::invalid_argument("GetMatch3BonusName: Invalid bonus type: " + EnumName(bonusType));
}

bool IsAnyWindowOpened() {
    // With no active window at all the answer is true as well.
    const UiBase* active = UiManager::ActiveUI();
    return !active || !active->IsMainScreen();
}

}  // namespace UIHelper

namespace UIUtils {

Vec3 WorldToUIPosition(Vec3 worldPos) {
    const Camera* camera = Camera::Main();
    if (!camera) throw std::logic_error("There is no camera to see the world through");
    return {camera->WorldToScreen(worldPos), 0};
}

Vec2 WorldToViewportPosition(Vec3 worldPos) {
    return Vec2(WorldToUIPosition(worldPos)) / Screen::Size();
}

Vec3 ScreenPercentToWorldPosition(float xPerc, float yPerc) {
    return {Screen::Size() * Vec2(xPerc, yPerc), 0};
}

Vec2 GetCanvasPositionPercent(const Node& onCanvas, float xPerc, float yPerc) {
    float scale = 1;
    // The walk goes on to the root and each canvas found replaces the last, so the outermost one
    // gives the scale. Without a canvas it stays 1.
    for (const Node* node = &onCanvas; node; node = node->Parent()) {
        if (const Canvas* canvas = node->Get<Canvas>()) scale = canvas->ScaleFactor();
    }
    // On a screen of 1000 by 2000 with a scale of 2, (0.75, 0.5) gives (125, 0).
    return (Vec2(xPerc, yPerc) - 0.5f) * Screen::Size() / scale;
}

Rect GetSubstringWorldRect(const Label& label, std::string_view substring) {
    const std::string& text = label.Text();
    // Only the first occurrence is measured.
    const size_t start = text.find(substring);
    if (start == text.npos)
        throw std::invalid_argument(fmt::format("The text \"{}\" does not contain \"{}\"", text, substring));

    // Carets count characters, which neither bytes nor markup are.
    const auto caretAt = [&](size_t bytes) {
        // The text up to the byte offset is laid out afresh just to count its characters, and that
        // count is the caret's index.
        return label.CaretRect(TextLayout(text.substr(0, bytes), label.Style(), 1e6f).CharacterCount());
    };
    return label.GetNode().LocalToWorld()(Rect{caretAt(start).min, caretAt(start + substring.size()).max});
}

std::string SecondsDurationToFormatMinSec(std::int64_t seconds) {
    return fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60);
}

std::string SecondsDurationToFormatTotalHourMinSec(std::int64_t seconds) {
    // Hours do not wrap into days: 90061 seconds are 25 hours, and the other function turns the
    // same total into the remaining 01:01.
    return fmt::format("{:02}:{}", seconds / 3600, SecondsDurationToFormatMinSec(seconds));
}

std::string GetForm(std::int64_t value, std::string_view form1, std::string_view form2, std::string_view form3) {
    return CasesUtil::getForm(value, form1, form2, form3);
}

int GetScreenDiagonalInPixels() {
    return static_cast<int>(glm::length(Screen::Size()));
}

void SetGlobalPixelDragThreshold(int value) {
    Input::SetDragThreshold(value);
}

void SetThresholdTweakOn(bool on) {
    constexpr int PlainThreshold = 10;
    // A screen of 1200 by 1600 has a diagonal of 2000 pixels, of which the constant takes its
    // share. Rounding up keeps a part of a pixel from being cut off.
    SetGlobalPixelDragThreshold(on ? std::ceil(GetScreenDiagonalInPixels() * Constants::UIDragThreshold)
                                   : PlainThreshold);
}

Tween TweenHideOverlayElement(int counter, Node* container, const Tween& tween, float duration) {
    // The counter already includes the window that asks. At 2 or more an earlier window has sent
    // the panel away, and its fade is left to run.
    if (counter != 1 || !container) return {};

    // The previous fade is finished first, so that two fades do not drive the same alpha.
    tween.Complete();
    return Tweens::Fade(container, *container, 0, duration).SetEase(Ease::InQuad);
}

Tween TweenShowOverlayElement(int counter, Node* container, const Tween& tween, float duration) {
    // The counter no longer includes the window that has gone: the panel comes back only when
    // nobody wants it hidden.
    if (counter != 0 || !container) return {};

    tween.Complete();
    // The alpha is read after the previous fade has been finished, and a panel that is fully
    // visible needs no new one.
    return container->Alpha() < 1 ? Tweens::Fade(container, *container, 1, duration) : Tween();
}

}  // namespace UIUtils

namespace UIAnimationHelper {

void AnimateItemIconFlight(const Owner* owner, Node& icon, Vec3 midPosition, Vec3 targetPosition, Action onComplete,
                           bool addRandomDelay) {
    constexpr float FlightSeconds = 0.45f, DelaySeconds = 0.2f;
    constexpr RandomRange Variation{0.8f, 1.2f};

    // The flight takes between 0.36 and 0.54 seconds, and a random delay between 0.16 and 0.24, so
    // icons sent together spread out.
    const float duration = FlightSeconds * Variation.Draw();
    const Tween flight = Tweens::Path(&icon, icon, {midPosition, targetPosition}, duration)
                             .SetEase(Ease::InQuad)
                             .SetDelay(addRandomDelay ? DelaySeconds * Variation.Draw() : 0)
                             .OnComplete([&icon] { icon.Destroy(); });
    // The flight hangs on the icon but this wait hangs on the owner, which is why losing the icon
    // does not lose the completion.
    Sequence(owner).AppendInterval(flight.Duration()).OnComplete(std::move(onComplete));
}

void AnimateItemIconFlightWithRandomShift(const Owner* owner, Node& icon, Vec3 targetPosition, Action onComplete,
                                          bool addRandomDelay) {
    // Two units of a screen that is ten units high.
    const float reach = 0.2f * Screen::Height();
    const RandomRange shift{-reach, reach};
    // The middle point is 30% of the way along, moved on each axis by its own draw: up to 200
    // pixels either way on a screen 1000 high.
    const Vec3 middle = Lerp(icon.WorldPosition(), targetPosition, 0.3f) + Vec3{shift.Draw(), shift.Draw(), 0};
    AnimateItemIconFlight(owner, icon, middle, targetPosition, std::move(onComplete), addRandomDelay);
}

void AnimateItemIconFlightWithPathRounding(const Owner* owner, Node& icon, Vec3 targetPosition, Action onComplete,
                                           bool addRandomDelay) {
    const Vec3 start = icon.WorldPosition();
    Vec3 middle = Lerp(start, targetPosition, 0.4f);
    // Going from y 0 to y 1000, the middle point drops from 400 to 160 while x stays at 40% of the
    // way, so the path bends away from the straight line.
    middle.y -= 0.6f * (middle.y - start.y);
    AnimateItemIconFlight(owner, icon, middle, targetPosition, std::move(onComplete), addRandomDelay);
}

void LiftIconInto(Node& container, Node& icon) {
    // Size and place are read before the move, because the new parent and anchors change what they
    // are measured against.
    const Vec2 size = icon.Size();
    const Vec3 place = icon.WorldPosition();
    icon.SetParent(&container, true);
    icon.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    icon.SetMargin({});
    icon.SetSize(size);
    // The place is restored last, since the anchors, margin and size set above can each shift the
    // icon.
    icon.SetWorldPosition(place);
}

}  // namespace UIAnimationHelper
}  // namespace Kavro
