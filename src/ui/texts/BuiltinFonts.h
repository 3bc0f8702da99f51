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

// Gives the label on its node a shipped font. Attributes: fontGuid, locked (false makes it do nothing).
class BuiltinFont : public Component {
public:
    void Initialize();

private:
    void Configure(const TemplateElement& element) override;
    void Awake() override { Initialize(); }

    std::string _fontGuid;
    bool _locked = true;
};

}  // namespace Kavro
