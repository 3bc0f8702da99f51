// The two ways in which a request to the game's services can end.
#pragma once

#include <optional>
#include <string>

#include "core/json/JsonHelper.h"
#include "core/xml/Xml.h"

namespace Kavro {

struct ServerResponce {
    const std::string& ToString() const { return rawDataString; }
    // The root element; a missing one for an empty reply. Throws for malformed XML.
    XmlElement ToXml() const { return rawDataString.empty() ? XmlElement() : XmlElement::Parse(rawDataString); }

    template <class T>
    T ToObject() const {
        if (!JsonHelper::IsValidJsonArrayOrObjectData(rawDataString))
            throw JsonException("Responce data string not JSON format!");
        return JsonHelper::Deserialize<T>(rawDataString);
    }

    std::string rawDataString;
};

struct ServerErrorResponce {
    // The error that a reply's own text reports, if it does: a JSON error object, or XML with an "error" root.
    static std::optional<ServerErrorResponce> FromReply(const std::string& reply);

    bool IsEmpty() const { return Status == "empty"; }
    bool HasErrors() const { return !Error.empty(); }

    void Describe(JsonFields& fields);

    std::string Status;
    std::string Error;
    // The network or the HTTP status failed, not the reply's content. Only these failures are retried.
    bool IsNetworkHttpError = false;
};

}  // namespace Kavro
