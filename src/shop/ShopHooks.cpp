#include "shop/ShopHooks.h"

#include "platform/base/Reset.h"

namespace Kavro {
namespace {

const ResetRegistration reset(ResetPhase::Game, [] { ShopHooks::Instance() = {}; });

}  // namespace

ShopHooks& ShopHooks::Instance() {
    static ShopHooks hooks;
    return hooks;
}

}  // namespace Kavro
