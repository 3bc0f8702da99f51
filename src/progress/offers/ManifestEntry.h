// One timed content of the manifest: its bundle and its distribution window. An offer's state is saved with its entry.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pugi {
class xml_node;
}  // namespace pugi

namespace Kavro {

class JsonFields;

// The fields of a manifest entry, as the conversion of an older client's offer rebuilds them.
struct AirManifestStruct {
    std::string Id, Type, BundleId;
    int Version = 1;
    std::string Url, DistributionType;
    std::int64_t From = 0, Till = 0;
    int Duration = 0;
    bool Active = true;
    std::string Audience;
};

class ManifestEntry {
public:
    static constexpr std::string_view PERMANENT = "permanent";
    static constexpr std::string_view FIXED = "fixed";
    static constexpr std::string_view FLOAT = "float";

    ManifestEntry() = default;
    /// For content that comes from the design data, and so has no entry in the manifest.
    ManifestEntry(std::string_view distributionType, std::int64_t from, std::int64_t till, int duration)
        : _distributionType(distributionType), _from(from), _till(till), _duration(duration) {}
    // The type may not be a number, which would make a text of it and clash with the constructor above.
    template <class Type>
    requires(!std::integral<Type> && std::constructible_from<std::string, Type>)
        ManifestEntry(std::string id, Type type, int version, std::string url)
        : _id(std::move(id)), _type(std::string(type)), _version(version), _url(std::move(url)) {}
    ManifestEntry(std::string id, std::string type, std::string url, std::string distributionType, int duration)
        : _id(std::move(id)),
          _type(std::move(type)),
          _url(std::move(url)),
          _distributionType(std::move(distributionType)),
          _duration(duration) {}

    // An entry rebuilt for an offer of the older client's save, every field as given.
    void InitFromAirManifestStruct(const struct AirManifestStruct& air);

    // Reads an "entry" element. Throws std::runtime_error for a missing attribute, a version that is not a number, a
    // url that is no http or https address or a child that is not an element; nothing is changed then.
    void InitFromXml(const pugi::xml_node& element);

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
    // The address of the bundle, with the platform put in.
    std::string Url() const;
    // The last segment of the address; empty when there is none.
    std::string AssetBundleName() const;
    // The bundle's version as four 32-bit words, the last one the version.
    std::array<std::uint32_t, 4> VersionHash() const { return {0, 0, 0, static_cast<std::uint32_t>(_version)}; }
    bool IsSingleBundle() const { return Id() != BundleId(); }
    bool IsValid() const { return _id && !_id->empty() && _url && !_url->empty(); }
    std::string ToString() const;

    // The same bundle of the same type and version.
    bool operator==(const ManifestEntry& other) const {
        return BundleId() == other.BundleId() && Type() == other.Type() && Version() == other.Version();
    }
    std::size_t GetHashCode() const;
    int CompareTo(const ManifestEntry* other) const;

    static std::string GetCurrentPlatformStr() { return "android-"; }
    static std::string GetDownscaleStr();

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
