// The content manifest: the calendar's live entries for the player who asks, as the game reads them.

#include <pugixml.hpp>

#include <charconv>
#include <set>
#include <sstream>
#include <vector>

#include "services/Calendar.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

// Of the ids that the request names as finished offers, those among `live`, looked at one by one as they come: a body
// of millions of ids costs no more than reading it.
std::set<std::string, std::less<>> CompletedOffers(const httplib::Request& request,
                                                   const std::set<std::string, std::less<>>& live) {
    std::set<std::string, std::less<>> ids;
    // A form body is the segmentation's own (its fields are parameters); only a text body lists finished offers.
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) return ids;
    const std::string_view body = request.body;
    for (std::size_t start = 0; start < body.size();) {
        const std::size_t comma = std::min(body.find(',', start), body.size());
        if (const auto found = live.find(body.substr(start, comma - start)); found != live.end()) ids.insert(*found);
        start = comma + 1;
    }
    return ids;
}

bool MeetsRequirements(const httplib::Request& request, const CalendarEntry& entry) {
    for (const auto& [name, least] : entry.Requires) {
        const std::string text = ParamOr(request, name);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least) return false;
    }
    return true;
}

// Entries for payers go to a player who has paid, those for non-payers to one who has not, and the others to all: a
// player never holds one offer for both at once.
bool IsInAudience(const httplib::Request& request, const CalendarEntry& entry) {
    const std::string text = ParamOr(request, "payment_cnt");
    int payments = 0;
    std::from_chars(text.data(), text.data() + text.size(), payments);
    if (entry.Audience == "payer") return payments >= 1;
    if (entry.Audience == "non_payer") return payments < 1;
    return true;
}

// The numbers of a dotted version; a part that is not a number counts as 0.
std::vector<int> VersionParts(std::string_view text) {
    std::vector<int> parts;
    for (size_t start = 0; start <= text.size();) {
        const size_t dot = std::min(text.find('.', start), text.size());
        int part = 0;
        std::from_chars(text.data() + start, text.data() + dot, part);
        parts.push_back(part);
        start = dot + 1;
    }
    return parts;
}

// A client that names no version is taken for an up-to-date one.
bool IsForClientVersion(const httplib::Request& request, const CalendarEntry& entry) {
    if (entry.ForVersionsBelow.empty()) return true;
    const std::string version = ParamOr(request, "version");
    return !version.empty() && VersionParts(version) < VersionParts(entry.ForVersionsBelow);
}

void AddEntry(pugi::xml_node manifest, const LiveEntry& live, const std::string& offersHome) {
    const CalendarEntry& entry = *live.Entry;
    pugi::xml_node node = manifest.append_child("entry");
    node.append_attribute("id") = live.Id.c_str();
    node.append_attribute("bundleId") = entry.Bundle.c_str();
    node.append_attribute("type") = entry.Type.c_str();
    node.append_attribute("version") = entry.Version;
    node.append_attribute("url") = BundleUrl(offersHome, entry).c_str();

    pugi::xml_node distribution = node.append_child("distribution");
    distribution.append_attribute("type") = entry.Distribution.c_str();
    if (!entry.Audience.empty()) distribution.append_attribute("audience") = entry.Audience.c_str();
    if (entry.Distribution != "permanent") {
        distribution.append_attribute("from") = std::to_string(live.From).c_str();
        distribution.append_attribute("till") = std::to_string(live.Till).c_str();
    }
    if (entry.Lifetime) distribution.append_attribute("duration") = std::to_string(*entry.Lifetime).c_str();
    if (entry.Active) distribution.append_attribute("active") = *entry.Active ? "true" : "false";
}

void Register(httplib::Server& server, ServiceContext& context) {
    server.Post("/manifest", [&context](const httplib::Request& request, httplib::Response& response) {
        if (RequireParam(request, "id").empty()) throw BadRequest("the parameter \"id\" is empty");
        const Calendar calendar = Calendar::Load(context.CalendarFile);
        const std::vector<LiveEntry> entries = calendar.LiveAt(context.Now());
        std::set<std::string, std::less<>> liveIds;
        for (const LiveEntry& live : entries) liveIds.insert(live.Id);
        const auto completed = CompletedOffers(request, liveIds);

        pugi::xml_document document;
        pugi::xml_node manifest = document.append_child("manifest");
        for (const LiveEntry& live : entries) {
            if (!completed.contains(live.Id) && MeetsRequirements(request, *live.Entry) &&
                IsInAudience(request, *live.Entry) && IsForClientVersion(request, *live.Entry))
                AddEntry(manifest, live, context.Origin + "/offers/");
        }

        std::ostringstream text;
        document.save(text, "  ", pugi::format_default | pugi::format_no_declaration);
        response.set_content(text.str(), "application/xml");
    });
}

}  // namespace

extern const EndpointFamily ManifestEndpoints{"manifest", "", Register};

}  // namespace Kavro::Services
