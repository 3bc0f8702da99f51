/*
 * Judges a request's head in one pass over its lines, before anything else reads it. The method is
 * checked first, then each header name, and the first line that can't be taken decides the ruling
 * with the caller's bytes untouched. Lines to drop are left out of a copy, which replaces the head
 * only after the whole of it has passed.
 */
#include "services/Admission.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Kavro::Services {
namespace {

bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsNamed(std::string_view name, std::string_view lowered) {
    return std::ranges::equal(name, lowered,
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

HeadRuling AdmitHead(std::string& bytes, std::size_t& headEnd) {
    const std::string_view head = std::string_view(bytes).substr(0, headEnd);
    std::size_t at = head.find("\r\n");
    const std::string_view method = head.substr(0, std::min(at, head.find(' ')));
    if (method.empty()) return HeadRuling::Malformed;
    // Methods are told apart with their case.
    if (method != "GET" && method != "POST") return HeadRuling::Method;

    // The head's lines, each kept or left out, in order; built only once a line is left out.
    std::string kept;
    bool isCut = false;
    // A head that is just "GET" leaves `at` at npos, which wraps to 1 here; the search below then
    // finds no line end either, and the head is Malformed.
    for (at += 2; at < head.size();) {
        const std::size_t end = head.find("\r\n", at);
        if (end == std::string_view::npos) return HeadRuling::Malformed;
        const std::string_view line = head.substr(at, end - at);
        const std::size_t next = end + 2;
        if (line.empty()) {
            if (isCut) kept += head.substr(at);
            break;
        }
        const std::size_t colon = line.find(':');
        const std::string_view name = line.substr(0, colon);
        if (colon == std::string_view::npos || name.empty() || !std::ranges::all_of(name, IsNameCharacter))
            return HeadRuling::Malformed;
        if (IsNamed(name, "content-encoding")) return HeadRuling::Coding;
        if (IsNamed(name, "expect")) return HeadRuling::Expectation;
        const bool isUnused = IsNamed(name, "range") || IsNamed(name, "if-range") || IsNamed(name, "accept-encoding") ||
                              IsNamed(name, "te");
        // With a 16-byte request line, an 18-byte "Range" line, a 9-byte "Host" line and the blank
        // line, `kept` starts at 16 and grows to 25, then 27, so `headEnd` goes from 45 to 27.
        if (isUnused && !isCut) {
            kept.assign(head.substr(0, at));
            isCut = true;
        } else if (!isUnused && isCut) {
            kept += head.substr(at, next - at);
        }
        at = next;
    }
    if (isCut) {
        // `head` and the views cut from it point into `bytes`, so this write has to follow their
        // last use.
        bytes.replace(0, headEnd, kept);
        headEnd = kept.size();
    }
    return HeadRuling::Admitted;
}

}  // namespace Kavro::Services
