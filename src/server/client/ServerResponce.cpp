/*
 * Sorts a reply by its shape and looks for an error in it: a JSON object goes to ErrorInJson, text
 * starting with "<" to ErrorInXml, and other text counts as no error.
 */
#include "server/client/ServerResponce.h"

#include <fmt/format.h>

#include "core/log/GameLogger.h"

namespace Kavro {
namespace {

std::optional<ServerErrorResponce> ErrorInJson(const std::string& reply) {
    try {
        const auto error = JsonHelper::Deserialize<ServerErrorResponce>(reply);
        // A status of "empty" is an error even with no error text.
        return error.IsEmpty() || error.HasErrors() ? std::optional(error) : std::nullopt;
    } catch (const JsonException& error) {
        return ServerErrorResponce{.Error = error.what()};
    }
}

std::optional<ServerErrorResponce> ErrorInXml(const std::string& reply) {
    try {
        const XmlElement root = XmlElement::Parse(reply);
        if (root.Name() == "error") return ServerErrorResponce{.Error = root.InnerText()};
    } catch (const XmlException& error) {
        // Unlike JSON that can't be read, malformed XML is only logged and reported as no error.
        GameLogger::LogWarning(fmt::format("GetErrorResponceData parse fail: {}", error.what()));
    }
    return std::nullopt;
}

}  // namespace

std::optional<ServerErrorResponce> ServerErrorResponce::FromReply(const std::string& reply) {
    if (JsonHelper::IsValidJsonObjectData(reply)) return ErrorInJson(reply);
    if (reply.starts_with('<')) return ErrorInXml(reply);
    return std::nullopt;
}

void ServerErrorResponce::Describe(JsonFields& fields) {
    fields.Add("_status", Status);
    fields.Add("_error", Error);
}

}  // namespace Kavro
