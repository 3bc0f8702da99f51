/*
 * Finds a font family by its identifier and puts it on the text components of a node. The table
 * lives in a component on a prefab that is instantiated at the first lookup and then shared by all
 * lookups. A lookup that finds nothing leaves the text with its present font.
 */
#include "ui/texts/BuiltinFonts.h"

#include <stdexcept>

#include "core/log/GameLogger.h"
#include "platform/base/Log.h"
#include "platform/controls/TextField.h"
#include "platform/draw/Label.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

BuiltinAssets& Registry() {
    // The handle is tested on each call, so a registry that has been destroyed is instantiated
    // anew.
    static Handle<BuiltinAssets> instance;
    if (instance) return *instance;

    const Template prefab = Template::Find("Prefabs/BuiltinAssets");
    if (!prefab) throw std::runtime_error("Can't load BuiltinAssets prefab");

    Node& node = prefab.Instantiate();
    node.KeepAcrossScenes();
    instance = node.Get<BuiltinAssets>();
    if (instance) return *instance;

    // The instance without the component is removed before the throw, or each failed lookup would
    // leave another node behind.
    node.Destroy();
    throw std::runtime_error("Invalid BuiltinAssets prefab");
}

}  // namespace

KAVRO_COMPONENT(BuiltinAssets);
KAVRO_COMPONENT(BuiltinFont);

void BuiltinAssets::Configure(const TemplateElement& element) {
    for (const TemplateElement* asset : element.Children("Asset")) {
        // If a guid is listed twice, the later entry wins.
        _guidToAsset[asset->Require<std::string>("guid")] = asset->Require<std::string>("font");
    }
}

std::optional<std::string> BuiltinAssets::Get(const std::string& guid) {
    if (guid.empty()) throw std::invalid_argument("guid");

    const auto& assets = Registry()._guidToAsset;
    if (const auto found = assets.find(guid); found != assets.end()) return found->second;

    GameLogger::LogError("Can't load builtin asset with guid " + guid);
    return std::nullopt;
}

void BuiltinFont::Configure(const TemplateElement& element) {
    element.Read("fontGuid", _fontGuid);
    element.Read("locked", _locked);
}

std::optional<std::string> BuiltinFont::GetBuiltinAsset(const std::string& guid, bool allowNullOrEmptyGuid) const {
    if (!guid.empty()) return BuiltinAssets::Get(guid);
    if (!allowNullOrEmptyGuid) Log::Error("Invalid BuiltinFont component with name " + GetNode().Name());
    return std::nullopt;
}

void BuiltinFont::Initialize() {
    if (!_locked) return;

    // A text that cannot have its font still works in the one it has.
    SetupComponent(GetNode().Get<Label>(), [this](Label& label) {
        if (const std::optional<std::string> font = GetBuiltinAsset(_fontGuid, false)) {
            // The whole style is copied and only its font replaced, so size, colour and the like
            // stay.
            TextStyle style = label.Style();
            style.font = *font;
            label.SetStyle(std::move(style));
        }
    });
    SetupComponent(GetNode().Get<TextField>(), [this](TextField& field) {
        // Exceptions from a broken registry end inside SetupComponent, so they do not leave
        // Initialize.
        if (const std::optional<std::string> font = GetBuiltinAsset(_fontGuid, false)) field.SetFont(*font);
    });
}

}  // namespace Kavro
