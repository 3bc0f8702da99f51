/*
 * Turns byte strings into hexadecimal digests, and into Base64 and back, with OpenSSL's EVP
 * functions.
 */
#include "platform/storage/Digest.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Kavro::Digest {
namespace {

std::string HexDigest(std::string_view bytes, const EVP_MD* algorithm) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &size, algorithm, nullptr)) {
        throw std::runtime_error("The digest is not available on this system");
    }
    // Two digits for each byte keep the leading zeros: 0x0a becomes "0a".
    return fmt::format("{:02x}", fmt::join(digest, digest + size, ""));
}

unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}
const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string Md5(std::string_view bytes) {
    return HexDigest(bytes, EVP_md5());
}

std::string Sha1(std::string_view bytes) {
    return HexDigest(bytes, EVP_sha1());
}

std::string ToBase64(std::string_view bytes) {
    // Each three bytes begun take four characters, and the library adds a closing zero: 4 bytes
    // need 8 + 1, and the resize cuts the text back to 8.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size())));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](unsigned char c) { return std::isspace(c); });

    // The library decodes padding as zero bytes, wherever it stands.
    const std::size_t padding = digits.size() - std::min(digits.find('='), digits.size());
    // The padding is all that follows from the first '=', so "TQ==" has 2 and a text without one
    // has 0.
    if (padding > 2 || (padding > 0 && digits.back() != '=')) return std::nullopt;

    std::string bytes(digits.size(), '\0');
    const int size = EVP_DecodeBlock(Bytes(bytes), Bytes(digits), static_cast<int>(digits.size()));
    // A refused text gives -1, which is below any padding. "TQ==" gives 3, and taking off 2 leaves
    // the one real byte.
    if (size < static_cast<int>(padding)) return std::nullopt;

    bytes.resize(size - padding);
    return bytes;
}

}  // namespace Kavro::Digest
