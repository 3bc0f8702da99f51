/*
 * Writes the clan requests that have more than one field or a list, leaving out optional text that
 * is absent but always writing numbers and flags.
 */
#include "clans/network/ClanRequests.h"

namespace Kavro {
namespace {

// Only an absent value is skipped; an empty string is still sent.
void SetIf(JsonValue& json, std::string_view key, const std::optional<std::string>& value) {
    if (value) json.Set(key, *value);
}

}  // namespace

JsonValue ClanEditProfileRequest::ToJson() const {
    JsonValue json{JsonValue::Object{}};
    SetIf(json, "name", Name);
    json.Set("level", Level);
    SetIf(json, "avatar", Avatar);
    SetIf(json, "locale", Locale);
    SetIf(json, "country", Country);
    json.Set("query", Query);
    return json;
}

JsonValue ClanCreateRequest::ToJson() const {
    JsonValue json{JsonValue::Object{}};
    SetIf(json, "name", Name);
    SetIf(json, "description", Description);
    json.Set("logo", Logo);
    json.Set("min_level", MinLevel);
    json.Set("is_private", IsPrivate);
    return json;
}

JsonValue ClanEditRequest::ToJson() const {
    // The qualified name calls the parent's version directly; an unqualified call would recurse
    // without end.
    JsonValue json = ClanCreateRequest::ToJson();
    json.Set("query", Query);
    return json;
}

JsonValue ClanMembersRequest::ToJson() const {
    // An empty list is sent as an empty array, not left out.
    JsonValue::Array ids(Communities.begin(), Communities.end());
    return JsonValue::Object{{"communities", JsonValue(std::move(ids))}};
}

}  // namespace Kavro
