// A label that keeps the description of its text, and renders it again when the language changes.
#pragma once

#include <optional>
#include <string_view>

#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "core/text/UILocalizedTextData.h"
#include "platform/draw/Label.h"

namespace Kavro {

// The tag is <Text>. It has a label's attributes and textId.
class LocalizedText : public Label, public ISubscriber<LocaleChangedEvent> {
public:
    void Initialize(UILocalizedTextData data);
    // These three keep the replacements that the label has.
    void Initialize(std::string_view textId) { Initialize(std::vector<TextDataBase>{LocalizedTextData(textId)}); }
    void InitializeConstant(std::string_view text) { Initialize(std::vector<TextDataBase>{ConstTextData(text)}); }
    void Initialize(std::vector<TextDataBase> parts);

    void SetTextId(std::string_view textId) { Initialize(textId); }

    // Renders the description. The inherited SetText(text) shows a text without one, until the next rendering.
    void SetText();
    using Label::SetText;

    void OnEvent(const LocaleChangedEvent&) override;

protected:
    void Configure(const TemplateElement& element) override;
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }

private:
    std::optional<UILocalizedTextData> _data;
};

}  // namespace Kavro
