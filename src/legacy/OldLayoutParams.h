// The layout parameters that the older client's screens carried on their elements. Windows that come from it may still
// hold them; nothing reads them, and they change nothing on the screen.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace Kavro {

class QLVParams : public Component {
public:
    static constexpr char NO_SCALE_INSTRUCTION[] = "NO";

    bool usePivots = false;
    std::string scaleInstruction;
    int hitPadding = 0;
    bool forceListenMouse = false;
    bool clickable = true;
    bool visible = true;
    bool hasScreenSize = false;
    bool roundScale = false;
    std::string blend;
    std::string advancedClicks;
    std::string advancedClicksHitTest;
    bool scrollContainer = false;
    bool scrollContainerDynamic = false;
    std::string scrollContainerSort = "bottom-top";
    bool visibleOnLoaded = false;
    bool simpleDownEffect = false;
    bool restoreOverEffectAfterUP = false;
    std::string rectType = "Rect";
    bool skipCoords = false;
    bool skipPosition = false;
    bool skipPopupPosition = false;
    bool skipPopupEffects = false;
    bool skipUri = false;
    std::string customFlow;
    float alpha = 1;
    bool scaleEffectSize = false;
    std::string stopPropagation;

private:
    void Configure(const TemplateElement& element) override;
};

class QLVText : public Component {
public:
    std::string configKey;
    bool isOneLine = false;
    int minSize = 4;
    bool input = false;
    bool useLabelAsInput = false;
    bool formattedLabel = false;
    bool autoScale = true;
    std::string autoSize = "none";
    bool autoSizeFont = false;
    bool useSampleText = false;
    bool wordWrap = false;
    int maxChars = 0;

private:
    void Configure(const TemplateElement& element) override;
};

}  // namespace Kavro
