// One timed content of the manifest: its bundle and its distribution window. An offer's state is saved with its entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kavro {

class JsonFields;

class ManifestEntry {
public:
    static constexpr std::string_view PERMANENT = "permanent";
    static constexpr std::string_view FIXED = "fixed";
    static constexpr std::string_view FLOAT = "float";

    ManifestEntry() = default;
    /// For content that comes from the design data, and so has no entry in the manifest.
    ManifestEntry(std::string_view distributionType, std::int64_t from, std::int64_t till, int duration)
        : _distributionType(distributionType), _from(from), _till(till), _duration(duration) {}

    std::string Id() const { return TextOr(_id, "no_id_available"); }
    std::string BundleId() const { return TextOr(_bundleId, "no_bundle_id_available"); }
    std::string Type() const { return TextOr(_type, "no_type_available"); }
    int Version() const { return _version; }
    std::string DistributionType() const { return TextOr(_distributionType, FIXED); }
    std::int64_t From() const { return _from; }
    std::int64_t Till() const { return _till; }
    int Duration() const { return _duration; }
    bool Active() const { return _active; }
    std::string Audience() const { return TextOr(_audience, "no_audience_available"); }

    void Describe(JsonFields& fields);

private:
    static std::string TextOr(const std::optional<std::string>& text, std::string_view fallback) {
        return text && !text->empty() ? *text : std::string(fallback);
    }

    std::optional<std::string> _id;
    std::optional<std::string> _bundleId;
    std::optional<std::string> _type;
    int _version = 0;
    std::optional<std::string> _url;
    std::optional<std::string> _distributionType;
    std::int64_t _from = 0;
    std::int64_t _till = 0;
    int _duration = 0;
    bool _active = false;
    std::optional<std::string> _audience;
};

}  // namespace Kavro
