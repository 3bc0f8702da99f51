/*
 * These tests run Files against real entries of the file system, pipes, links, folders and plain
 * files, made in the folder that TestFolder() returns. They check what is read or refused, how
 * things are set aside and removed, and how a failed write waits to be tried again. A
 * Files::WriteFault makes writes fail as on a full disk for as long as the object lives, so its
 * scope decides which calls see the fault. TestFolder() has to return the same folder throughout
 * one test, since several tests call it more than once.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <thread>

#include "platform/base/Log.h"
#include "platform/storage/Files.h"
#include "support/ExpectedErrors.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;

// A reader of the data folder must never wait on a pipe or read a device until memory runs out.
TEST(Files, OnlyARegularFileWithinItsBoundIsRead) {
    const fs::path folder = TestFolder();
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does, so the kind has to be known before a plain open.
    mkfifo((folder / "pipe").c_str(), 0600);
    // This device never ends, so reading up to the end of the file would go on until memory is
    // gone.
    fs::create_symlink("/dev/zero", folder / "zeros");
    fs::create_symlink(folder / "pipe", folder / "to-pipe");
    fs::create_directory(folder / "folder");
    Files::WriteAtomic(folder / "large", std::string(2000, 'x'));
    Files::WriteAtomic(folder / "small", "kept");
    fs::create_symlink(folder / "small", folder / "to-small");

    // The error says in words what failed and why, as the line that tells the player's log does.
    const std::pair<const char*, const char*> refusals[] = {{"pipe", "it is not a plain file"},
                                                            {"zeros", "it is not a plain file"},
                                                            {"to-pipe", "it is not a plain file"},
                                                            {"folder", "it is a folder"},
                                                            {"large", "it is larger than 1000 bytes"}};
    for (const auto& [refused, reason] : refusals) {
        const auto start = std::chrono::steady_clock::now();
        try {
            // A link is judged by what it leads to: "to-pipe" is refused like the pipe itself,
            // while "to-small" is read below.
            Files::Read(folder / refused, 1000);
            // This records a failure without leaving the test, so the remaining names are still
            // tried.
            ADD_FAILURE() << refused << " was read";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(DescribeException(error), error.what());
            EXPECT_THAT(error.what(),
                        testing::StartsWith("The file " + (folder / refused).string() + " can't be read: " + reason));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << refused;
    }
    // The bound is inclusive: "kept" has 4 bytes and is read with a bound of 4, as the 2000 bytes
    // of "large" are with a bound of 2000.
    EXPECT_EQ(Files::Read(folder / "small", 4), "kept");
    EXPECT_EQ(Files::Read(folder / "to-small", 4), "kept");
    EXPECT_EQ(Files::Read(folder / "large", 2000)->size(), 2000u);
    // A missing file is an ordinary answer, an empty optional, and not an exception like the
    // refusals above.
    EXPECT_EQ(Files::Read(folder / "missing", 4), std::nullopt);
}

// What is set aside lies beside it as it was, whatever its kind, under the first name that is free.
TEST(Files, AFileIsSetAsideAsItIs) {
    const fs::path folder = TestFolder();
    mkfifo((folder / "pipe").c_str(), 0600);
    fs::create_symlink("/dev/zero", folder / "zeros");
    fs::create_directories(folder / "folder" / "inside");
    Files::WriteAtomic(folder / "plain", "kept");
    // This takes the first name, so the copy of "plain" has to go to ".refused-2" and leave the
    // earlier one alone.
    Files::WriteAtomic(folder / "plain.refused-1", "earlier");

    for (const char* name : {"pipe", "zeros", "folder"}) {
        // symlink_status looks at the link and not at its target, so "zeros" counts as a link here
        // and must still be one after the move.
        const auto kind = fs::symlink_status(folder / name).type();
        EXPECT_EQ(Files::SetAside(folder / name), folder / (std::string(name) + ".refused-1"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / name))) << name;
        EXPECT_EQ(fs::symlink_status(folder / (std::string(name) + ".refused-1")).type(), kind) << name;
    }
    EXPECT_TRUE(fs::exists(folder / "folder.refused-1" / "inside"));
    // Unlike SetAside, CopyAside leaves the original where it is, which the next read confirms.
    EXPECT_EQ(Files::CopyAside(folder / "plain"), folder / "plain.refused-2");
    EXPECT_EQ(Files::Read(folder / "plain", 10), "kept");
    EXPECT_EQ(Files::Read(folder / "plain.refused-2", 10), "kept");
    EXPECT_EQ(Files::Read(folder / "plain.refused-1", 10), "earlier");

    // The predicate is true whatever the path, and the object lives to the end of the test. The
    // last read therefore runs under the fault too and shows that it stops writes, not reads.
    const Files::WriteFault full([](const fs::path&) { return true; });
    try {
        Files::SetAside(folder / "plain");
        ADD_FAILURE() << "set aside on a full disk";
    } catch (const Files::FileError& error) {
        EXPECT_EQ(error.what(), "The file " + (folder / "plain").string() + " can't be set aside: the disk is full");
    }
    EXPECT_EQ(Files::Read(folder / "plain", 10), "kept");
}

// Where a file that could not be removed was told in the library's own text, with its type's name.
TEST(Files, AFileThatCantBeRemovedIsToldInWords) {
    const fs::path full = TestFolder() / "full";
    // The inner folder is what makes Remove fail, since it doesn't empty a folder first; RemoveAll
    // below does.
    fs::create_directories(full / "inside");
    const std::error_code notEmpty = std::make_error_code(std::errc::directory_not_empty);
    try {
        Files::Remove(full);
        ADD_FAILURE() << "removed";
    } catch (const Files::FileError& error) {
        EXPECT_EQ(DescribeException(error), "The file " + full.string() + " can't be removed: directory not empty");
    }
    // A bare library error doesn't say which action was meant, so the text falls back to "handled"
    // but still names the path and the reason.
    EXPECT_EQ(DescribeException(fs::filesystem_error("cannot remove", full, notEmpty)),
              "The file " + full.string() + " can't be handled: directory not empty");
    EXPECT_TRUE(Files::RemoveAll(full));
    // Removing what is no longer there returns false and doesn't throw.
    EXPECT_FALSE(Files::Remove(full));
}

// Failed side files wait in memory, one entry for each path with its latest content, until
// RetrySideFiles can write them.
TEST(Files, ASideFileThatCantBeWrittenIsToldOnceAndWrittenOnceThereIsRoom) {
    const fs::path plan = TestFolder() / "plan.json", tags = TestFolder() / "tags.json";
    Files::WriteAtomic(plan, "old");
    {
        const ExpectedErrors errors{"A file beside the save can't be written"};
        const Files::WriteFault full([](const fs::path&) { return true; });
        EXPECT_FALSE(Files::WriteSideFile(plan, "new"));
        // The second write to the same path replaces the waiting content. Three failed writes thus
        // leave two files waiting, and "new" never reaches the disk.
        EXPECT_FALSE(Files::WriteSideFile(plan, "newer"));
        EXPECT_FALSE(Files::WriteSideFile(tags, "tags"));
        // A retry while the disk is still full must neither drop what waits nor add another error
        // line.
        Files::RetrySideFiles();
        EXPECT_EQ(errors.Lines().size(), 1u);
        EXPECT_EQ(Files::WaitingSideFiles(), 2u);

        // The game reads what it last wrote; the disk keeps the old file whole.
        EXPECT_EQ(Files::Read(plan, 100), "newer");
        EXPECT_FALSE(fs::exists(plan.string() + ".tmp"));
    }
    // The fault ended with the block above, so this retry succeeds and empties the queue.
    Files::RetrySideFiles();
    EXPECT_EQ(Files::WaitingSideFiles(), 0u);
    EXPECT_EQ(Files::Read(plan, 100), "newer");
    EXPECT_EQ(Files::Read(tags, 100), "tags");

    // A file removed meanwhile is not brought back.
    {
        const ExpectedErrors errors{"A file beside the save can't be written"};
        const Files::WriteFault full([](const fs::path&) { return true; });
        EXPECT_FALSE(Files::WriteSideFile(TestFolder() / "cache" / "a", "a"));
        // Forgetting a folder also drops the files waiting below it; otherwise the retry after
        // this block would write "cache/a" again.
        Files::ForgetSideFiles(TestFolder() / "cache");
    }
    Files::RetrySideFiles();
    EXPECT_FALSE(fs::exists(TestFolder() / "cache" / "a"));
}

TEST(Files, TheInstanceLockKeepsASecondCopyOffTheFolder) {
    const Files::InstanceLock first(TestFolder());
    EXPECT_FALSE(first.IsHeldByAnother());
    // Both locks belong to one process, so the lock must tell holders apart within it. A POSIX
    // record lock, which belongs to the process, would let the second one through.
    EXPECT_TRUE(Files::InstanceLock(TestFolder()).IsHeldByAnother());
    EXPECT_FALSE(Files::InstanceLock(TestFolder() / "other").IsHeldByAnother());
}

}  // namespace
}  // namespace Kavro
