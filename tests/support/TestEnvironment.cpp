/*
 * Wraps each test in a gtest listener that main registers. Its start hook empties the folder,
 * points the environment at it and installs the clock and the error listener; its end hook takes
 * them down again. An Error line that ExpectedErrors does not claim fails the test that is
 * running.
 */
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

std::optional<ManualClock> testClock;

class Environment : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        std::filesystem::remove_all(TestFolder());
        std::filesystem::create_directories(TestFolder());
        // No test may ever reach the developer's own saved game.
        setenv("XDG_DATA_HOME", TestFolder().c_str(), 1);
        // Dates and numbers read by the device's culture read alike on every developer's machine.
        unsetenv("LC_ALL");
        // LC_ALL outranks both of these, so they count only once it is unset.
        setenv("LC_TIME", "C", 1);
        setenv("LC_NUMERIC", "C", 1);
        testClock.emplace();

        if (!std::getenv("HARROWMIRE_TEST_LOG")) Log::SetHandler(nullptr);
        _errors.emplace([](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error && !ExpectedErrors::Claim(line)) ADD_FAILURE() << "Error line: " << line;
        });
    }

    void OnTestEnd(const testing::TestInfo&) override {
        // Goes first, while the clock and the error listener still stand, so an Error line logged
        // by the reset still fails the test.
        ResetProcess();
        _errors.reset();
        testClock.reset();
        std::error_code ignored;
        std::filesystem::remove_all(TestFolder(), ignored);
    }

    std::optional<Log::Listener> _errors;
};

}  // namespace

ManualClock& TestClock() {
    // Call it only between the start and the end of a test: outside that the optional is empty.
    return *testClock;
}

const std::filesystem::path& TestFolder() {
    // The process id keeps test programs that run side by side out of each other's folders.
    static const auto folder = std::filesystem::temp_directory_path() / fmt::format("harrowmire-test-{}", getpid());
    return folder;
}

}  // namespace Kavro

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Kavro::Environment);
    return RUN_ALL_TESTS();
}
