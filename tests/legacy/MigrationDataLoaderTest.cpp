/*
 * Calls the loader's load and post functions with callbacks that share one counter, lets the
 * session run, and expects the counter to be still at zero.
 */
#include <gtest/gtest.h>

#include "legacy/MigrationDataLoader.h"
#include "progress/SessionTest.h"
#include "support/LoopbackServer.h"

namespace Kavro {
namespace {

// The older client's conversion service is gone: asking it anything sends nothing and answers never.
TEST_F(SessionTest, TheOldConversionServiceIsNeverAskedAndNeverAnswers) {
    int answers = 0;
    // Declared ahead of the callbacks, which hold its address, and alive until the test ends.
    const Owner owner;
    const GameServer::SuccessCallback onSuccess(&owner, [&](const ServerResponce&) { ++answers; });
    const GameServer::ErrorCallback onError(&owner, [&](const ServerErrorResponce&) { ++answers; });
    using namespace MigrationDataLoader;
    LoadTestStateById("u", onSuccess, onError);
    LoadDataFromCollection("u", "c", onSuccess, onError);
    LoadTestMobileStateById("u", onSuccess, onError);
    LoadFlashMigrationData("u", onSuccess, onError);
    LoadVelqorMigrationData("u", onSuccess, onError);
    PostVelqorMigrationData("u", "{}", onSuccess, onError);
    PostDataToCollection("u", "{}", "c", onSuccess, onError);
    PostVelqorMigrationErrorData("u", "{}", onSuccess, onError);
    // The count is checked only after this run, so that an answer arriving late, not just one
    // given within the call, would be noticed.
    RunWithRequests(5);
    EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace Kavro
