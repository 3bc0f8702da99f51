/*
 * Turns manifest data into one entry and answers questions about it. An entry comes in from xml
 * under strict checks, from an older save as given, or through json. The checks in the unnamed
 * namespace serve the xml path: a value that fails one ends in std::runtime_error, and the entry
 * is replaced only after everything was read. The address stays stored with its placeholders; Url
 * fills them in at each call, and AssetBundleName works on that result.
 */
#include "progress/offers/ManifestEntry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <limits>
#include <pugixml.hpp>
#include <stdexcept>

#include "core/Constants.h"
#include "core/json/JsonFields.h"

namespace Kavro {
namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text
// cannot loop forever. The searched text must not be empty, as that would match at every position.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The colour and bonus tournaments keep their bundles in one folder.
void RewriteTournament(std::string& url) {
    // A rewritten address holds neither long name, so a second run changes nothing. That matters
    // because InitFromXml rewrites before storing and Url rewrites again for entries that came
    // another way.
    if (url.find("tournament_offer_colors") != std::string::npos)
        ReplaceAll(url, "tournament_offer_colors", "tournament_offer");
    else
        ReplaceAll(url, "tournament_offer_bonuses", "tournament_offer");
}

// Only a missing attribute throws. One that is present but empty comes back as an empty text,
// which the number and address checks refuse but id, bundleId and type let through.
std::string Required(const pugi::xml_node& element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) throw std::runtime_error(std::string("manifest entry without \"") + name + "\"");
    return attribute.value();
}

// What a manifest may say: times from 1970 to 2100 and durations up to ten years, in milliseconds, and versions that
// count releases. An entry that says more is refused, as one that is no number.
constexpr std::int64_t MaxTimeMs = 4'102'444'800'000;
constexpr std::int64_t MaxDurationMs = 10LL * 366 * 24 * 3600 * 1000;
constexpr std::int64_t MaxVersion = 1'000'000;

// The whole text must be the number: from_chars skips no spaces and stops at the first foreign
// character, so "12a" leaves the end short of the text and is refused. A number too large for 64
// bits sets the error instead of wrapping.
std::int64_t WholeNumber(const std::string& text, const char* name, std::int64_t high, std::int64_t low = 0) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < low || value > high)
        throw std::runtime_error(std::string("manifest entry with a bad \"") + name + "\": " + text);
    return value;
}

// The result is still in milliseconds; InitFromXml divides it by 1000 before storing.
std::int64_t Milliseconds(const pugi::xml_node& element, const char* name, std::int64_t high = MaxTimeMs) {
    return WholeNumber(Required(element, name), name, high);
}

bool IsDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Four numbers from 0 to 255, without leading zeros.
bool IsAddressV4(std::string_view host) {
    int parts = 0;
    for (std::size_t start = 0; start <= host.size(); ++parts) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        const std::string_view part = host.substr(start, end - start);
        if (!IsDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0') ||
            std::stoi(std::string(part)) > 255)
            return false;
        start = end + 1;
    }
    return parts == 4;
}

// A name of labels of letters, digits and inner hyphens, or an address in dotted or bracketed form. A name whose
// labels are all numbers is taken for an address and must be one.
bool IsHost(std::string_view host) {
    // In brackets only the alphabet and the presence of a colon are checked, not the grouping of
    // the address.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        const std::string_view inside = host.substr(1, host.size() - 2);
        return inside.find(':') != std::string_view::npos && std::ranges::all_of(inside, [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
               });
    }
    if (host.empty() || host.size() > 253) return false;
    bool allNumbers = true;
    // The loop runs once more when start equals the size, so a dot at the end yields an empty
    // label and the host is refused.
    for (std::size_t start = 0; start <= host.size();) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        if (!std::ranges::all_of(label, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }))
            return false;
        allNumbers = allNumbers && IsDigits(label);
        start = end + 1;
    }
    // One label with a letter or hyphen is enough to make it a name: "1.2.3.com" passes, "1.2.3"
    // has to be an address and fails.
    return !allNumbers || IsAddressV4(host);
}

// The bundles are fetched over the web: an absolute http or https address on a host that can be one, and a port, when
// it names one, that can be one.
bool IsBundleAddress(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(colon + 3);
    const std::string_view authority = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
    std::string_view host = authority;
    // A last colon with a bracket after it belongs to the address itself. "[::1]" therefore has no
    // port, while "[::1]:8080" splits into the host "[::1]" and the port 8080.
    if (const std::size_t portAt = authority.rfind(':');
        portAt != std::string_view::npos && authority.find(']', portAt) == std::string_view::npos) {
        const std::string_view port = authority.substr(portAt + 1);
        // Five digits at most keep std::stoi within int. A colon with nothing behind it is refused
        // too.
        if (!IsDigits(port) || port.size() > 5 || std::stoi(std::string(port)) < 1 ||
            std::stoi(std::string(port)) > 65535)
            return false;
        host = authority.substr(0, portAt);
    }
    return IsHost(host);
}

}  // namespace

// Nothing is checked or rewritten here. Empty texts are stored as such, and the getters treat them
// like absent ones.
void ManifestEntry::InitFromAirManifestStruct(const AirManifestStruct& air) {
    _id = air.Id;
    _type = air.Type;
    _bundleId = air.BundleId;
    _version = air.Version;
    _url = air.Url;
    _distributionType = air.DistributionType;
    _from = air.From;
    _till = air.Till;
    _duration = air.Duration;
    _active = air.Active;
    _audience = air.Audience;
}

void ManifestEntry::InitFromXml(const pugi::xml_node& element) {
    // Everything is read into a local entry and moved over at the end, so a throw leaves this one
    // as it was. Fields the element does not mention fall back to their defaults instead of
    // keeping old values.
    ManifestEntry read;
    read._id = Required(element, "id");
    read._bundleId = Required(element, "bundleId");
    read._type = Required(element, "type");
    // A version of 0 or below is read as the first one.
    read._version = static_cast<int>(std::max<std::int64_t>(
        1, WholeNumber(Required(element, "version"), "version", MaxVersion, std::numeric_limits<std::int32_t>::min())));
    std::string url = Required(element, "url");
    // The address is checked with its placeholders still in it. They may stand in the path, but
    // braces in the host are refused.
    if (!IsBundleAddress(url)) throw std::runtime_error("manifest entry with a bad \"url\": " + url);
    RewriteTournament(url);
    read._url = std::move(url);

    // With several distribution children the last one decides the type, window and audience; a
    // duration or active flag it lacks stays from an earlier one.
    for (const pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element)
            throw std::runtime_error("manifest entry " + *read._id + " holds something other than elements");
        if (std::string_view(child.name()) != "distribution") continue;

        const std::string type = Required(child, "type");
        read._distributionType = type;
        read._audience = child.attribute("audience").value();
        // A permanent entry gets the widest window, and its from and till attributes are not even
        // read.
        if (type == PERMANENT) {
            read._from = 0;
            read._till = std::numeric_limits<std::int64_t>::max();
        } else {
            read._from = Milliseconds(child, "from") / 1000;
            read._till = Milliseconds(child, "till") / 1000;
        }
        if (child.attribute("duration")) {
            // The upper limit comes to 316,224,000 seconds, which fits an int. A duration of
            // 90,500 ms is stored as 90, and a written 0 as -1.
            const std::int64_t duration = Milliseconds(child, "duration", MaxDurationMs);
            read._duration = duration == 0 ? -1 : static_cast<int>(duration / 1000);
        }
        // Without the attribute the entry stays inactive. Case does not matter, but "1" counts as
        // false.
        if (const pugi::xml_attribute active = child.attribute("active")) {
            std::string text = active.value();
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            read._active = text == "true";
        }
    }
    *this = std::move(read);
}

// Placeholders are filled in on a copy, so the saved address fits any graphics setting. With
// downscaled graphics "{p}{d}shop" becomes "android-downscale-shop", otherwise "android-shop".
std::string ManifestEntry::Url() const {
    std::string url = TextOr(_url, "no_url_available");
    RewriteTournament(url);
    ReplaceAll(url, "{p}", GetCurrentPlatformStr());
    ReplaceAll(url, "{d}", GetDownscaleStr());
    return url;
}

std::string ManifestEntry::AssetBundleName() const {
    std::string url = Url();
    std::erase_if(url, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    std::string last;
    for (std::size_t start = 0; start <= url.size();) {
        const std::size_t end = std::min(url.find('/', start), url.size());
        // Empty segments are passed over, so "a/b/" still gives "b". An entry without an address
        // gives the fallback text of Url.
        if (end > start) last = url.substr(start, end - start);
        start = end + 1;
    }
    return last;
}

std::string ManifestEntry::ToString() const {
    return "ManifestEntry: " + Id() + ", version: " + std::to_string(Version()) + ", type: " + Type();
}

// Uses the same three getters as operator==, fallbacks included, so equal entries have equal
// hashes. A field added to one must be added to the other.
std::size_t ManifestEntry::GetHashCode() const {
    return std::hash<std::string>()(BundleId()) + std::hash<std::string>()(Type()) +
           static_cast<std::size_t>(Version());
}

// Null sorts before any entry. A result of 0 means the same version only, not equality in the
// sense of operator==.
int ManifestEntry::CompareTo(const ManifestEntry* other) const {
    if (other == this) return 0;
    if (!other) return 1;
    return Version() < other->Version() ? -1 : Version() > other->Version() ? 1 : 0;
}

std::string ManifestEntry::GetDownscaleStr() {
    return Constants::UseDownscaledGraphics ? "downscale-" : "";
}

// These keys name the fields in the json and are independent of the members' names in the code.
void ManifestEntry::Describe(JsonFields& fields) {
    fields.Add("_id", _id);
    fields.Add("_bundleId", _bundleId);
    fields.Add("_type", _type);
    fields.Add("_version", _version);
    fields.Add("_url", _url);
    fields.Add("_distributionType", _distributionType);
    fields.Add("_from", _from);
    fields.Add("_till", _till);
    fields.Add("_duration", _duration);
    fields.Add("_active", _active);
    fields.Add("_audience", _audience);
}

}  // namespace Kavro
