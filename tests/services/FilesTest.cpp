// Bundles and config downloads, and that nothing outside the services' folders is ever served.

#include <zip.h>

#include "ServicesFixture.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

// Reads the bytes unchanged, as the zips compared below need. A file that cannot be opened gives
// an empty string and no error, so a missing file shows only where the other side of a comparison
// is not empty.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

std::filesystem::path Fixture() {
    return std::filesystem::path(KAVRO_SOURCE_DIR) / "tests/services/fixtures/tiny_bundle";
}

class FilesTest : public ServicesTest {
protected:
    // Packs the fixture afresh at each call, over the same zip, and gives back its bytes. The zip
    // stays in the bundles folder, so one call both sets up what the services serve and gives the
    // body to expect.
    std::string PackedFixture() {
        PackBundle(Fixture(), _folder / "content/bundles/tiny_bundle.zip");
        return ReadWhole(_folder / "content/bundles/tiny_bundle.zip");
    }
};

TEST_F(FilesTest, APackedBundleHoldsItsFilesAndComesOutTheSameEachTime) {
    const std::string zip = PackedFixture();
    // This call packs a second time, so anything that changes from one packing to the next, such
    // as the time of day, must stay out of the bytes.
    EXPECT_EQ(PackedFixture(), zip);

    int error = 0;
    zip_t* archive = zip_open((_folder / "content/bundles/tiny_bundle.zip").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    // The count is exact and the names are asked for by index, so both the set of entries and
    // their order are pinned: "config" at 0, "locales" at 1.
    ASSERT_EQ(zip_get_num_entries(archive, 0), 2);
    EXPECT_STREQ(zip_get_name(archive, 0, 0), "config");
    EXPECT_STREQ(zip_get_name(archive, 1, 0), "locales");
    zip_discard(archive);
}

TEST_F(FilesTest, PackingFollowsTheBundleFoldersAndRefusesALink) {
    const auto bundles = _folder / "bundles", zips = _folder / "content/bundles";
    std::filesystem::create_directories(bundles);
    // With no options, copy makes the folder and takes the files directly inside it but no
    // subfolders, which is enough for the fixture's two files.
    std::filesystem::copy(Fixture(), bundles / "one");
    std::filesystem::copy(Fixture(), bundles / "two");
    PackBundles(bundles, zips);
    EXPECT_TRUE(std::filesystem::exists(zips / "one.zip"));

    // The zip folder has to mirror the bundle folders: with the source of "two" gone, the next
    // packing must take away two.zip, which an earlier one left, and keep one.zip.
    std::filesystem::remove_all(bundles / "two");
    PackBundles(bundles, zips);
    EXPECT_TRUE(std::filesystem::exists(zips / "one.zip"));
    EXPECT_FALSE(std::filesystem::exists(zips / "two.zip"));

    // The link names a file outside the bundle. Were it followed, that file's content would go
    // into a zip that clients can download.
    std::filesystem::create_symlink("/etc/passwd", bundles / "one/passwd");
    // The refusal must leave one.zip as the earlier packing made it. It is compared with a fresh
    // pack of the fixture, whose files "one" copies, so the bytes must not depend on the bundle
    // folder's name either.
    EXPECT_THROW(PackBundles(bundles, zips), std::runtime_error);
    // Nothing of a bundle that could not be packed is left for the services to serve.
    EXPECT_EQ(ReadWhole(zips / "one.zip"), PackedFixture());
}

TEST_F(FilesTest, ServesABundleAtTheAddressThatTheManifestGives) {
    const std::string zip = PackedFixture();
    WriteCalendar(R"({"entries": [
      {"type": "news_message", "id": "n", "bundle": "tiny_bundle", "schedule": {"first_start": 0, "duration": "1d"}},
      {"type": "tournament_offer_colors", "id": "t", "bundle": "tournament_offer_colors_cup",
       "schedule": {"first_start": 0, "duration": "1d"}}]})");
    // A copy under the second name lets all three addresses below expect the same bytes. The
    // source exists only because PackedFixture ran first; copy_file throws without it.
    std::filesystem::copy_file(_folder / "content/bundles/tiny_bundle.zip",
                               _folder / "content/bundles/tournament_offer_colors_cup.zip");
    auto client = Client();

    // The plain and the downscale names both lead to tiny_bundle.zip, and v may be any of the
    // numbers tried: 1 and 7 get the same bytes.
    for (const char* path : {"/offers/feature/offer/news_message/tiny_bundle/android-tiny_bundle?v=1",
                             "/offers/feature/offer/news_message/tiny_bundle/android-downscale-tiny_bundle?v=7",
                             // The game folds the colour and bonus tournaments into one name.
                             "/offers/feature/single_bundle/tournament_offer_cup/android-tournament_offer_cup?v=1"}) {
        const auto reply = client.Get(path);
        ASSERT_EQ(reply->status, 200) << path;
        EXPECT_EQ(reply->body, zip) << path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "application/zip");
    }

    // One thing is wrong in each: a bundle that was never packed, a last part without "android-"
    // though tiny_bundle exists, and a v that is no number, which is 400 rather than 404.
    for (const auto& [path, status] : std::vector<std::pair<const char*, int>>{
             {"/offers/feature/offer/news_message/x/android-missing?v=1", 404},
             {"/offers/feature/offer/news_message/tiny_bundle/tiny_bundle?v=1", 404},
             {"/offers/feature/offer/news_message/tiny_bundle/android-tiny_bundle?v=new", 400},
         }) {
        const auto reply = client.Get(path);
        EXPECT_EQ(reply->status, status) << path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json") << path;
    }
}

TEST_F(FilesTest, ConfigDownloadsServeWhatIsPublishedWithItsDigest) {
    WriteFile("content/gamedata/50.24.0_gd", R"({"design": 1})");
    PackBundle(Fixture(), _folder / "content/levels/50.24.0/levels.zip");
    auto client = Client();

    EXPECT_EQ(client.Get("/content/gamedata/50.24.0_gd")->body, R"({"design": 1})");
    // No _hash file was written, so this digest has to be worked out from the _gd file beside it.
    EXPECT_EQ(client.Get("/content/gamedata/50.24.0_hash")->body, Md5Hex(R"({"design": 1})"));
    // The digest of the level set is of the text inside the archive, as the game keeps it.
    EXPECT_EQ(client.Get("/content/levels/50.24.0/levels_hash.txt")->body, Md5Hex(ReadWhole(Fixture() / "config")));
    EXPECT_EQ(client.Get("/content/levels/50.24.0/levels.zip")->body,
              ReadWhole(_folder / "content/levels/50.24.0/levels.zip"));

    // A published digest stands as it is.
    WriteFile("content/levels/50.24.0/levels_hash.txt", "ABC");
    EXPECT_EQ(client.Get("/content/levels/50.24.0/levels_hash.txt")->body, "ABC");

    // With nothing published for these versions, a digest is 404 too, not the digest of an empty
    // text.
    for (const char* path : {"/content/locales/50.24.0/locales_hash.txt", "/content/locales/50.24.0/locales.zip",
                             "/content/gamedata/1.0.0_hash", "/content/levels/9.9.9/levels.zip"})
        EXPECT_EQ(client.Get(path)->status, 404) << path;
}

TEST_F(FilesTest, NothingAboveTheServicesFoldersIsServedHoweverThePathIsSpelt) {
    WriteFile("secret.txt", "secret");
    WriteFile("content/gamedata/50.24.0_gd", "data");
    std::filesystem::create_symlink(_folder / "secret.txt", _folder / "content/gamedata/link_gd");
    std::filesystem::create_symlink(_folder / "secret.txt", _folder / "content/bundles/leak.zip");
    auto client = Client();

    // From content/gamedata two steps up reach the folder that holds secret.txt. The steps are
    // spelt plainly, with encoded slashes, dots and backslashes, and encoded twice: %252e decodes
    // once to %2e. The two links need no steps up, as their own names are well formed.
    for (const char* path : {
             "/content/gamedata/../../secret.txt",
             "/content/gamedata/..%2f..%2fsecret.txt",
             "/content/gamedata/%2e%2e%2f%2e%2e%2fsecret.txt",
             "/content/gamedata/%252e%252e%252fsecret.txt",
             "/content/levels/..%5c..%5c/x/levels.zip",
             "/content/levels/%2E%2E/50.24.0/levels.zip",
             "/offers/feature/x/android-..%2f..%2fsecret",
             "/content/gamedata/link_gd",
             "/offers/feature/offer/news_message/leak/android-leak",
             "/../data/services.sqlite",
         }) {
        const auto reply = client.Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
        EXPECT_EQ(reply->body.find("secret"), std::string::npos) << path;
    }
    // A plain file beside the link is still served, so the 404s above come from the paths and not
    // from a closed folder.
    EXPECT_EQ(client.Get("/content/gamedata/50.24.0_gd")->body, "data");
}

// Where the digest of design data that linked out of the content folder was worked out and served, and a version
// folder that linked out was served from: what lies, links followed, outside the content folder is not published.
TEST_F(FilesTest, WhatLinksOutOfTheContentFolderIsNotServedNorItsDigest) {
    namespace fs = std::filesystem;
    WriteFile("outside/secret_gd", "secret");
    PackBundle(Fixture(), _folder / "outside/levels/levels.zip");
    WriteFile("outside/locales_hash.txt", "secret");
    fs::create_directories(_folder / "content/gamedata");
    fs::create_symlink(_folder / "outside/secret_gd", _folder / "content/gamedata/9.0.0_gd");
    fs::create_directories(_folder / "content/levels");
    // Here the folder is the link and levels.zip inside it a plain file, so a check of the last
    // name alone would let it through.
    fs::create_symlink(_folder / "outside/levels", _folder / "content/levels/9.0.0");
    // The reverse case: a real version folder in which only the published digest is a link.
    fs::create_directories(_folder / "content/locales/9.0.0");
    fs::create_symlink(_folder / "outside/locales_hash.txt", _folder / "content/locales/9.0.0/locales_hash.txt");
    // A link that stays inside the content folder is published like the file it names.
    PackBundle(Fixture(), _folder / "content/levels/50.24.0/levels.zip");
    fs::create_symlink(_folder / "content/levels/50.24.0", _folder / "content/levels/50.24.1");
    auto client = Client();

    for (const char* path :
         {"/content/gamedata/9.0.0_gd", "/content/gamedata/9.0.0_hash", "/content/levels/9.0.0/levels.zip",
          "/content/levels/9.0.0/levels_hash.txt", "/content/locales/9.0.0/locales_hash.txt"}) {
        const auto reply = client.Get(path);
        // The status is what catches a leaked digest, since an MD5 of the secret would not contain
        // the word looked for below.
        EXPECT_EQ(reply->status, 404) << path << " " << reply->body;
        EXPECT_EQ(reply->body.find("secret"), std::string::npos) << path;
    }
    EXPECT_EQ(client.Get("/content/levels/50.24.1/levels_hash.txt")->body, Md5Hex(ReadWhole(Fixture() / "config")));
}

TEST_F(FilesTest, AnswersTheReachabilityProbeAndNothingElseUnknown) {
    const auto reply = Client().Get("/");
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "done");

    const auto unknown = Client().Get("/nowhere");
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(unknown->body, R"({"_status": "error", "_error": "not found"})");
}

}  // namespace
}  // namespace Kavro::Services
