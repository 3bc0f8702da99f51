/*
 * Keeps one flag, which reaches the game's three constants only through Apply, so SetHosted has to
 * come before it.
 */
#include "playtest/LiveServices.h"

#include "core/Constants.h"

namespace Kavro::LiveServices {
namespace {

bool hosted = false;

}  // namespace

bool Hosted() {
    return hosted;
}

void SetHosted(bool value) {
    hosted = value;
}

void Apply() {
    Constants::ManifestLoadingEnabled = Constants::SaviourExchangeEnabled = Constants::ChargesEnabled = hosted;
}

}  // namespace Kavro::LiveServices
