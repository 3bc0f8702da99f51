// What every test gets without asking: a fresh process state, a clock of its own and an empty folder.
#pragma once

#include <filesystem>

#include "platform/base/Clock.h"

namespace Kavro {

// Installed before each test.
ManualClock& TestClock();

// Empty at the start of each test and removed after it.
const std::filesystem::path& TestFolder();

}  // namespace Kavro
