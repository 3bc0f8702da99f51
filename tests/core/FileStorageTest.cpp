/*
 * Checks how text files are stored, which names are refused, and when a shipped resource replaces
 * a stored copy. Each test writes through the storage functions and reads back to see what is
 * really left on disk.
 */
#include <gmock/gmock.h>

#include "core/files/FileStorageUtils.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace FileStorageUtils;

TEST(FileStorage, TextFilesCarryAByteOrderMarkThatReadersDoNotSee) {
    const std::string path = Constants::GetPlayerProgressPath();
    EXPECT_FALSE(LoadTextFile(path));

    ASSERT_TRUE(SaveTextFile(path, "é"));
    EXPECT_EQ(Files::Read(path, 64 << 20), "\xEF\xBB\xBFé");
    EXPECT_EQ(LoadTextFile(path), "é");

    // The file just written is used as a folder here, so the save must fail; it answers false and
    // does not throw.
    const ExpectedErrors errors{"PlayerProgress"};
    EXPECT_FALSE(SaveTextFile(path + "/below-a-file", "x"));
}

TEST(FileStorage, NamesCannotLeaveTheDataFolder) {
    SaveFileToPersistent("bundles", "index", "x");
    EXPECT_EQ(LoadFileFromPersistent("bundles", "index"), "x");

    EXPECT_THROW(SaveFileToPersistent("bundles", "../../escape", "x"), std::invalid_argument);
    EXPECT_THROW(DeletePersistentDirectory(""), std::invalid_argument);
    EXPECT_THROW(DeleteFileInCache("bundles", "/no/such/file"), std::invalid_argument);

    // With the last argument true the stored text is not given back, and the plain read that
    // follows finds it gone.
    EXPECT_FALSE(LoadFileFromPersistent("bundles", "index", true));
    EXPECT_FALSE(LoadFileFromPersistent("bundles", "index"));
}

TEST(FileStorage, ARejectedCopyIsReplacedByTheShippedText) {
    Resources::Mount(Resources::MemorySource({{"locales.json", "shipped"}}));
    const LoadableGameResource locales = Constants::LocalesResource();
    const auto load = [&] {
        return LoadTextFileOrCopyFromResourcesToPersistentIfNeeded(
            locales.LocalPath, locales, [](const std::string& text) { return text != "torn"; });
    };

    SaveTextFile(locales.LocalPath, "newer");
    EXPECT_EQ(load(), "newer");

    SaveTextFile(locales.LocalPath, "torn");
    // The check refuses "torn", so the shipped text is returned and also written over the local
    // copy.
    EXPECT_EQ(load(), "shipped");
    EXPECT_EQ(LoadTextFile(locales.LocalPath), "shipped");
}

}  // namespace
}  // namespace Kavro
