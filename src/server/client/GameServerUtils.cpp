/*
 * Puts together request parameters and computes the signatures that go with them. Three schemes
 * live side by side: AddSignature hashes chosen fields in a fixed order, ApplySignature hashes the
 * values sorted by length, and the saviour functions hash the values sorted by key, or a reply's
 * fields, with a random digit in front. Each signature covers only what is there when it is made,
 * so signing comes after the other parameters are added.
 */
#include "server/client/GameServerUtils.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/Constants.h"
#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Strings.h"
#include "platform/device/Unicode.h"
#include "platform/storage/Digest.h"
#include "server/client/GameServer.h"

namespace Kavro {

void StateSaviourResponce::Describe(JsonFields& fields) {
    fields.Add("saveID", saveID);
    fields.Add("error", error);
    fields.Add("sign", sign);
    fields.Add("data", data);
    fields.Add("code", code, JsonForm::Number);
}

std::string CryptoUtils::GetHash(std::string_view input) {
    return Digest::Md5(input);
}

namespace GameServerUtils {
namespace {

using CryptoUtils::GetHash;

std::string RandomBelow(int limit) {
    return std::to_string(GlobalRandom().NextRange(0, limit));
}

// The digit is hashed with the payload and also sent in front of the slice, so that the checking
// side can compute the same text. The result is the digit and four characters of the hash.
std::string SaviourSignature(const std::string& digit, const std::string& payload) {
    return digit + GetHash(digit + payload).substr(SaviourSliceOffset, 4);
}

}  // namespace

void AddParam(RequestParameters& parameters, std::string key, std::string value) {
    // A duplicate is refused loudly, so that neither value is dropped unnoticed.
    if (parameters.contains(key)) throw std::invalid_argument("The request already has the parameter " + key);
    parameters.emplace(std::move(key), std::move(value));
}

RequestParameters GenerateRequestData(bool addRandom, bool signRequest) {
    RequestParameters parameters;
    if (addRandom)
        AddParam(parameters, "r", fmt::to_string(static_cast<float>(GlobalRandom().NextDouble()) * 1'000'000));
    // Signed after "r" is added, so the signature covers it.
    if (signRequest) ApplySignature(parameters);
    return parameters;
}

void AddBaseParams(RequestParameters& parameters, std::string_view sn, std::string_view toTable) {
    AddParam(parameters, "game", GameServer::Config().GetGiftsAppName());
    AddParam(parameters, "sn", std::string(sn));
    if (!toTable.empty()) AddParam(parameters, "table", std::string(toTable));
}

// The caller must have set "id" already, or AddSignature throws. It must come last here, as it
// reads "reqId", "game" and "sn".
void AddMessageParamsToReqeust(RequestParameters& parameters) {
    AddParam(parameters, "reqId", RandomBelow(100'000));
    AddBaseParams(parameters, Constants::GetPlatformType(), "messages");
    AddSignature(parameters);
}

void AddSignature(RequestParameters& parameters) {
    const std::string digit = RandomBelow(10);

    // The order is part of the signature. With digit 4, game "g", sn "a" and id "7" the text
    // begins "4ga7", and the hash is sent with the 4 in front.
    std::string text = digit + parameters.at("game") + parameters.at("sn") + parameters.at("id");
    for (const char* key : {"reqId", "method", "cmd", "sessionId", EXTRA_PARAMS})
        text += CommonUtils::GetValueSafe(parameters, key);
    AddParam(parameters, "ss", digit + GetHash(text));
}

void ApplySignature(RequestParameters& parameters) {
    const std::string salt = RandomBelow(30'000);

    // Only values are signed, shortest first: "abc", "7" and "xy" are joined as "7xyabc". Values
    // of equal length keep the container's order, which is why the sort has to be stable.
    std::vector<std::string> values;
    for (const auto& [key, value] : parameters) values.push_back(value);
    // The service measures a text in UTF-16 units.
    std::ranges::stable_sort(values, {}, [](const std::string& value) { return Unicode::ToUtf16(value).size(); });

    // The start is kept low enough for three characters to fit within the 32 hex digits of an MD5.
    const int start = GlobalRandom().NextRange(0, 29);
    AddParam(parameters, RequestSignatureKey, GetHash(Strings::Join(values, "")).substr(start, 3) + salt);
}

std::string SaviourRequestSign(const RequestParameters& parameters, std::string_view body) {
    std::string payload;
    // The copy into a map sorts by key, so the order of adding does not matter: b=2, a=1 and the
    // body "x" give "12x".
    for (const auto& [key, value] : std::map(parameters.begin(), parameters.end())) payload += value;
    return SaviourSignature(RandomBelow(10), payload.append(body));
}

bool VerifySaviourRequestSign(const StateSaviourResponce& reply) {
    if (reply.sign.empty()) {
        GameLogger::Log("Sign is empty", LogTag::Saviour);
        return false;
    }

    // Code, saveID and data are joined without separators: code 0, "s1" and "d" give "0s1d". The
    // digit to hash with is the first character of the received sign.
    const std::string payload = fmt::format("{}{}{}", static_cast<int>(reply.code), reply.saveID, reply.data);
    if (reply.sign == SaviourSignature(reply.sign.substr(0, 1), payload)) return true;

    // Tells only whether the data is empty, which keeps the save's content out of the log.
    GameLogger::Log(fmt::format("Sign mismatch data.sign={} data.code={} data.saveID={} data.data.IsNullOrEmpty={}",
                                reply.sign, reply.code, reply.saveID, Strings::FromBool(reply.data.empty())),
                    LogTag::Saviour);
    return false;
}

}  // namespace GameServerUtils
}  // namespace Kavro
