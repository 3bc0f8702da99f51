/*
 * Turns a type_info into a readable full name and a brief one, and keeps both in one table behind
 * a mutex. A type is demangled on its first request; later calls find the entry and return a
 * reference into it.
 */
#include "platform/base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Kavro {
namespace {

struct Names {
    std::string full;
    std::string brief;
};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
}

Names Demangle(const std::type_info& type) {
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr);
    std::string full = demangled ? demangled : type.name();
    std::free(demangled);
    ReplaceAll(full, "(anonymous namespace)::", "");
    ReplaceAll(full, "::", ".");

    // Searching back from the first '<' skips the dots within template arguments: A.B<C.D> gives
    // B<C.D>.
    const size_t lastDot = full.rfind('.', full.find('<'));
    return {full, lastDot == std::string::npos ? full : full.substr(lastDot + 1)};
}

const Names& NamesOf(const std::type_info& type) {
    static std::mutex mutex;
    // Never deleted, and inserting doesn't move its elements, so the references handed out stay
    // valid.
    static auto* known = new std::unordered_map<std::type_index, Names>;

    const std::lock_guard lock(mutex);
    auto found = known->find(type);
    if (found == known->end()) found = known->emplace(type, Demangle(type)).first;
    return found->second;
}

}  // namespace

const std::string& FullTypeName(const std::type_info& type) {
    return NamesOf(type).full;
}

const std::string& TypeName(const std::type_info& type) {
    return NamesOf(type).brief;
}

}  // namespace Kavro
