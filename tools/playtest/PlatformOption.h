// The option of the verbs that can play the web build.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "core/Constants.h"

namespace Kavro {

// Holds "an" unless the command line asks for the web build, "fb".
inline void AddPlatformOption(CLI::App& app, std::string& platform) {
    platform = Constants::SN_Android;
    app.add_option("--platform", platform, "\"fb\" plays the web build, against the desktop's stand-in for its page")
        ->check(CLI::IsMember({Constants::SN_Android, Constants::SN_Facebook}));
}

}  // namespace Kavro
