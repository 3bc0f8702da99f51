/*
 * Fills two components from a template element, one Read for each field, with the key spelled like
 * the field. Both Configure methods are private overrides, so they are reached through the
 * Component base and not called on these classes directly. The values are stored as read: nothing
 * here checks a range or compares one field with another.
 */
#include "legacy/OldLayoutParams.h"

#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(QLVParams);
KAVRO_COMPONENT(QLVText);

// The keys are string literals, so renaming a member doesn't rename its key; a changed key would
// no longer match the elements that carry the old one. Unusual spellings such as
// "restoreOverEffectAfterUP" therefore have to stay.
void QLVParams::Configure(const TemplateElement& element) {
    element.Read("usePivots", usePivots);
    element.Read("scaleInstruction", scaleInstruction);
    element.Read("hitPadding", hitPadding);
    element.Read("forceListenMouse", forceListenMouse);
    element.Read("clickable", clickable);
    element.Read("visible", visible);
    element.Read("hasScreenSize", hasScreenSize);
    element.Read("roundScale", roundScale);
    element.Read("blend", blend);
    element.Read("advancedClicks", advancedClicks);
    element.Read("advancedClicksHitTest", advancedClicksHitTest);
    element.Read("scrollContainer", scrollContainer);
    element.Read("scrollContainerDynamic", scrollContainerDynamic);
    element.Read("scrollContainerSort", scrollContainerSort);
    element.Read("visibleOnLoaded", visibleOnLoaded);
    element.Read("simpleDownEffect", simpleDownEffect);
    element.Read("restoreOverEffectAfterUP", restoreOverEffectAfterUP);
    element.Read("rectType", rectType);
    element.Read("skipCoords", skipCoords);
    element.Read("skipPosition", skipPosition);
    element.Read("skipPopupPosition", skipPopupPosition);
    element.Read("skipPopupEffects", skipPopupEffects);
    element.Read("skipUri", skipUri);
    element.Read("customFlow", customFlow);
    element.Read("alpha", alpha);
    element.Read("scaleEffectSize", scaleEffectSize);
    element.Read("stopPropagation", stopPropagation);
}

// The similar names differ in type: autoScale and autoSizeFont are flags, while autoSize is text
// with the default "none".
void QLVText::Configure(const TemplateElement& element) {
    element.Read("configKey", configKey);
    element.Read("isOneLine", isOneLine);
    element.Read("minSize", minSize);
    element.Read("input", input);
    element.Read("useLabelAsInput", useLabelAsInput);
    element.Read("formattedLabel", formattedLabel);
    element.Read("autoScale", autoScale);
    element.Read("autoSize", autoSize);
    element.Read("autoSizeFont", autoSizeFont);
    element.Read("useSampleText", useSampleText);
    element.Read("wordWrap", wordWrap);
    element.Read("maxChars", maxChars);
}

}  // namespace Kavro
