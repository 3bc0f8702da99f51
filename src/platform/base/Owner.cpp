/*
 * Makes an owner's token when a lifetime is first asked for, and drops it to expire the lifetimes
 * handed out.
 */
#include "platform/base/Owner.h"

#include <stdexcept>

#include "platform/base/Reset.h"
#include "platform/base/TypeName.h"

namespace Kavro {
namespace {
const ResetRegistration reset(ResetPhase::Work, [] { Owner::Process()->Renew(); });
}

Lifetime Owner::GetLifetime() const {
    // After the end no token is made, so a new lifetime is dead from the start.
    if (!_token && !_ended) _token = std::make_shared<char>();
    Lifetime lifetime;
    lifetime._token = _token;
    return lifetime;
}

void Owner::EndLifetime() {
    _ended = true;
    _token.reset();
}

void Owner::Renew() {
    _ended = false;
    // The next request makes a fresh token; old lifetimes stay dead.
    _token.reset();
}

Owner* Owner::Process() {
    static Owner process;
    return &process;
}

void ThrowDeadHandle(const std::type_info& type) {
    throw std::logic_error(FullTypeName(type) + " is empty, or its target has been destroyed");
}

}  // namespace Kavro
