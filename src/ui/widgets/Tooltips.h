// Speech bubbles that explain what they hang on. One fades in when asked, and out at the next touch or after a while.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/device/DeviceHelper.h"
#include "platform/motion/Tween.h"
#include "platform/scene/Routine.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

// A text key or a whole description.
struct TooltipText : UILocalizedTextData {
    TooltipText(UILocalizedTextData data) : UILocalizedTextData(std::move(data)) {}
    TooltipText(const std::string& textId) : UILocalizedTextData(textId) {}
    TooltipText(const char* textId) : UILocalizedTextData(textId) {}
};

// Needs the id "tooltipContent"; "tooltipTitle", "tooltipText", "tooltipButton" and "tooltipTrigger" are optional.
// Attributes: hideOn (None, MouseUp, MouseDown or Both), fadeIn, hideAfter, fadeOut.
class TooltipUI : public Component {
public:
    KAVRO_NESTED_ENUM(AutoHideTriggers, None = 0, MouseUp = 2, MouseDown = 4, Both = 6)

    // The title and the button are shown only when they are given.
    void Initialize(const TooltipText& text, const std::optional<TooltipText>& title = {});
    void Initialize(const TooltipText& text, const std::optional<TooltipText>& title, std::string_view buttonTextId,
                    Callback<> clickCallback);
    void SetTooltipText(const UILocalizedTextData& textData);

    bool TriggerButtonEnabled() const { return _triggerButton && _triggerButton->IsShown(); }
    void SetTriggerButtonEnabled(bool enabled);

    // What a tap calls: it opens the tooltip a moment later, so that the same tap does not close it. It never closes
    // it.
    void ToggleTooltip();
    void ShowTooltip();
    void HideTooltip();
    void HideImmediately();
    bool IsShown() const { return _show; }

    float FadeIn = 0.12f, HideAfter = 2.5f, FadeOut = 0.12f;

protected:
    // After the content has changed, and when the tooltip is about to appear.
    virtual void Fit() {}

    void Configure(const TemplateElement& element) override;
    void Awake() override;

    Ref<LocalizedText> _titleText{this, "tooltipTitle", RefNeed::Optional};
    Ref<LocalizedText> _tooltipText{this, "tooltipText", RefNeed::Optional};

private:
    void Update() override;
    void InitializeBase();

    Ref<Node> _tooltip{this, "tooltipContent"};
    Ref<UniversalButton> _triggerButton{this, "tooltipTrigger", RefNeed::Optional};
    Ref<UniversalButton> _tooltipButton{this, "tooltipButton", RefNeed::Optional};

    AutoHideTriggers _autoHideTriggers = AutoHideTriggers::MouseUp;
    Tween _tween;
    Scheduled _scheduledHide;
    int64_t _shownInFrame = -1;
    bool _initialized = false, _show = false;
};

// The theme's <Tooltip>. Its "bubble" widens to fit what it holds, and stays between the screen's left and right edges.
// Attributes: clampToScreen, stretchToText, maxWidth (beyond which text wraps).
class TooltipClampToScreenUI : public TooltipUI, public ISubscriber<OrientationChangedEvent> {
public:
    void ClampToScreen();
    // Narrows where the bubble may stand to a part of the screen, in pixels, such as what a window's side card leaves
    // free over a map. A bubble that would stick out at the room's top opens below what it explains when there is more
    // room there.
    void KeepWithin(std::function<Rect()> room) { _room = std::move(room); }
    void OnEvent(const OrientationChangedEvent&) override { Fit(); }

protected:
    // The width that the bubble's content asks for.
    virtual float RequiredWidth() const;

    void Fit() override;
    void Configure(const TemplateElement& element) override;
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }

private:
    void OpenTowardsRoom(const Rect& room);

    Ref<Node> _bubble{this, "bubble", RefNeed::Optional};
    Ref<Node> _tail{this, "tooltipTail", RefNeed::Optional};
    std::function<Rect()> _room;
    std::optional<std::pair<Vec2, float>> _tailAsBuilt;
    std::optional<float> _minWidth;
    float _maxWidth = 760;
    bool _clampToScreen = true, _stretchToText = true;
};

// The theme's <RewardTooltip>: the same with a SimpleRewardsPanel, "tooltipRewards".
class TooltipWithRewardsUI : public TooltipClampToScreenUI {
public:
    using TooltipUI::Initialize;
    // Without a text it says that this is what a gift holds.
    void Initialize(const GameData& gameData, std::span<const Reward> rewards,
                    const std::optional<TooltipText>& text = {}, const std::optional<TooltipText>& title = {});
    void InitializeRewards(const GameData& gameData, std::span<const Reward> rewards);
    /// One more slot in the row of rewards.
    RewardSlot& CreateReward(const GameData& gameData, const Reward& reward) {
        return _row->CreateReward(gameData, reward);
    }

    const std::vector<Reward>& Rewards() const { return _rewards; }

private:
    float RequiredWidth() const override;

    Ref<SimpleRewardsPanel> _row{this, "tooltipRewards"};
    std::vector<Reward> _rewards;
};

}  // namespace Kavro
