/*
 * Keeps the description of a label's text and renders it at each Initialize and at each
 * LocaleChangedEvent. The description comes from the template's textId or from a later Initialize
 * call. An active label subscribes to the event with its first description, an inactive one when
 * OnEnable runs.
 */
#include "ui/texts/LocalizedText.h"

#include "core/log/GameLogger.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT_NAMED(LocalizedText, "Text");

void LocalizedText::Configure(const TemplateElement& element) {
    Label::Configure(element);
    if (const auto textId = element.Get<std::string>("textId"); !textId.empty()) Initialize(textId);
}

void LocalizedText::Initialize(UILocalizedTextData data) {
    // Most labels are plain numbers that never get a description, and the bus need not know of those.
    if (!_data && IsActiveAndEnabled()) Subscribe();
    // Assigned after the test of _data above, which tells a first description from a later one.
    // The other way round, an active label would never subscribe here.
    _data = std::move(data);
    SetText();
}

// The old replacements are read before the new description overwrites them; a label without a
// description starts with an empty list.
void LocalizedText::Initialize(std::vector<TextDataBase> parts) {
    Initialize(UILocalizedTextData(std::move(parts), _data ? _data->ReplaceData : std::vector<ReplaceTextDataBase>()));
}

void LocalizedText::SetText() {
    if (_data) return SetText(_data->GetText());

    const Node* root = &GetNode();
    while (root->Parent()) root = root->Parent();
    GameLogger::LogWarning(
        fmt::format("Localized text is NOT initialized on: {} of root: {} !", GetNode().Name(), root->Name()));
}

void LocalizedText::OnEnable() {
    if (_data) Subscribe();
}

void LocalizedText::OnEvent(const LocaleChangedEvent&) {
    SetText();
}

}  // namespace Kavro
