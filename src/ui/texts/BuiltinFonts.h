// Lets a template from a bundle, which brings no fonts, name one of the game's own by a lasting identifier.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/scene/Component.h"

namespace Kavro {

// The registry, in the template "Prefabs/BuiltinAssets": an <Asset guid font/> for each font.
class BuiltinAssets : public Component {
public:
    // The font's family. An unknown identifier is logged; an empty one, or a broken registry, throws.
    static std::optional<std::string> Get(const std::string& guid);

private:
    void Configure(const TemplateElement& element) override;

    std::map<std::string, std::string> _guidToAsset;
};

// Gives the label or the text field on its node a shipped font. Attributes: fontGuid, locked (false makes it do
// nothing).
class BuiltinFont : public Component {
public:
    void Initialize();

    // The shipped font of the identifier. An empty identifier gives nothing, and is an error unless allowed.
    std::optional<std::string> GetBuiltinAsset(const std::string& guid, bool allowNullOrEmptyGuid) const;

    // Runs the action on a component that is there, so that what fails in it leaves the others working, and enables
    // the component afterwards whatever happened.
    template <class T, class Action>
    static void SetupComponent(T* component, Action&& action) {
        if (!component) return;
        try {
            action(*component);
        } catch (...) {
        }
        component->SetEnabled(true);
    }

private:
    void Configure(const TemplateElement& element) override;
    void Awake() override { Initialize(); }

    std::string _fontGuid;
    bool _locked = true;
};

}  // namespace Kavro
