// The parameters and signatures that the game's services expect. The signatures use no key: that is their protocol.
#pragma once

#include <string>
#include <string_view>

#include "core/utils/OrderedMap.h"
#include "platform/base/Enum.h"

namespace Kavro {

class JsonFields;

// Sent, and signed, in the order they were added.
using RequestParameters = OrderedMap<std::string, std::string>;

KAVRO_ENUM(SaviourCode, Ok, Restore, Error)

// The save service's reply.
struct StateSaviourResponce {
    void Describe(JsonFields& fields);

    int saveID = 0;
    std::string error;
    std::string sign;
    std::string data;
    SaviourCode code = SaviourCode::Ok;
};

namespace CryptoUtils {

// MD5, as 32 lower-case hexadecimal digits.
std::string GetHash(std::string_view input);

}  // namespace CryptoUtils

namespace GameServerUtils {

inline constexpr char EXTRA_PARAMS[] = "sargs";
inline constexpr char RequestSignatureKey[] = "oycdfXpnqcpmnj";
// Where the save service and the game both cut their four digits out of a digest.
inline constexpr std::size_t SaviourSliceOffset = 8;

// Throws std::invalid_argument when the key is there already.
void AddParam(RequestParameters& parameters, std::string key, std::string value);

RequestParameters GenerateRequestData(bool addRandom, bool signRequest);
void AddBaseParams(RequestParameters& parameters, std::string_view sn, std::string_view toTable);
// For the message service. The parameters must hold "id".
void AddMessageParamsToReqeust(RequestParameters& parameters);
// Adds the message signature "ss". Throws unless the parameters hold "game", "sn" and "id".
void AddSignature(RequestParameters& parameters);
// Adds the request signature, over all the values so far.
void ApplySignature(RequestParameters& parameters);

// What the caller adds as "s".
std::string SaviourRequestSign(const RequestParameters& parameters, std::string_view body = "");
bool VerifySaviourRequestSign(const StateSaviourResponce& reply);

}  // namespace GameServerUtils
}  // namespace Kavro
