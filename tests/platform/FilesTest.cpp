#include <gmock/gmock.h>
#include <sys/stat.h>

#include <thread>

#include "platform/storage/Files.h"
#include "support/ExpectedErrors.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;

// A reader of the data folder must never wait on a pipe or read a device until memory runs out.
TEST(Files, OnlyARegularFileWithinItsBoundIsRead) {
    const fs::path folder = TestFolder();
    mkfifo((folder / "pipe").c_str(), 0600);
    fs::create_symlink("/dev/zero", folder / "zeros");
    fs::create_symlink(folder / "pipe", folder / "to-pipe");
    fs::create_directory(folder / "folder");
    Files::WriteAtomic(folder / "large", std::string(2000, 'x'));
    Files::WriteAtomic(folder / "small", "kept");
    fs::create_symlink(folder / "small", folder / "to-small");

    for (const char* refused : {"pipe", "zeros", "to-pipe", "folder", "large"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(Files::Read(folder / refused, 1000), fs::filesystem_error) << refused;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << refused;
    }
    EXPECT_EQ(Files::Read(folder / "small", 4), "kept");
    EXPECT_EQ(Files::Read(folder / "to-small", 4), "kept");
    EXPECT_EQ(Files::Read(folder / "large", 2000)->size(), 2000u);
    EXPECT_EQ(Files::Read(folder / "missing", 4), std::nullopt);
}

TEST(Files, ASideFileThatCantBeWrittenIsToldOnceAndWrittenOnceThereIsRoom) {
    const fs::path plan = TestFolder() / "plan.json", tags = TestFolder() / "tags.json";
    Files::WriteAtomic(plan, "old");
    {
        const ExpectedErrors errors{"A file beside the save can't be written"};
        const Files::WriteFault full([](const fs::path&) { return true; });
        EXPECT_FALSE(Files::WriteSideFile(plan, "new"));
        EXPECT_FALSE(Files::WriteSideFile(plan, "newer"));
        EXPECT_FALSE(Files::WriteSideFile(tags, "tags"));
        Files::RetrySideFiles();
        EXPECT_EQ(errors.Lines().size(), 1u);
        EXPECT_EQ(Files::WaitingSideFiles(), 2u);

        // The game reads what it last wrote; the disk keeps the old file whole.
        EXPECT_EQ(Files::Read(plan, 100), "newer");
        EXPECT_FALSE(fs::exists(plan.string() + ".tmp"));
    }
    Files::RetrySideFiles();
    EXPECT_EQ(Files::WaitingSideFiles(), 0u);
    EXPECT_EQ(Files::Read(plan, 100), "newer");
    EXPECT_EQ(Files::Read(tags, 100), "tags");

    // A file removed meanwhile is not brought back.
    {
        const ExpectedErrors errors{"A file beside the save can't be written"};
        const Files::WriteFault full([](const fs::path&) { return true; });
        EXPECT_FALSE(Files::WriteSideFile(TestFolder() / "cache" / "a", "a"));
        Files::ForgetSideFiles(TestFolder() / "cache");
    }
    Files::RetrySideFiles();
    EXPECT_FALSE(fs::exists(TestFolder() / "cache" / "a"));
}

TEST(Files, TheInstanceLockKeepsASecondCopyOffTheFolder) {
    const Files::InstanceLock first(TestFolder());
    EXPECT_FALSE(first.IsHeldByAnother());
    EXPECT_TRUE(Files::InstanceLock(TestFolder()).IsHeldByAnother());
    EXPECT_FALSE(Files::InstanceLock(TestFolder() / "other").IsHeldByAnother());
}

}  // namespace
}  // namespace Kavro
