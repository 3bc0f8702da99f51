// A save of two weeks of play that holds a state of every kind of offer, special event, tournament, train race and
// pass, and the player's clan, with each field of one state of each kind given a value other than its default. Read
// and written again it must come back byte for byte, so that a field left out of what a state reads or writes is lost
// here as it would be on a player's restart.

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "core/Constants.h"
#include "core/json/JsonHelper.h"
#include "core/json/JsonTypeNames.h"
#include "core/json/JsonValue.h"
#include "platform/storage/Files.h"
#include "progress/PlayerProgress.h"
#include "progress/SessionTest.h"
#include "progress/offers/OfferStateBase.h"
#include "progress/save/LocalSave.h"
#include "support/Recordings.h"

namespace Kavro {
namespace {

constexpr std::string_view Recording = "every-state.save.json";

std::string WithoutMark(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

// The paths at which `read` and `written` differ, each a key, an index or a value.
void Differences(const JsonValue& read, const JsonValue& written, const std::string& path,
                 std::vector<std::string>& found) {
    if (read.GetKind() != written.GetKind()) {
        found.push_back(path + ": " + read.ToJson() + " came back as " + written.ToJson());
    } else if (read.IsObject()) {
        for (const auto& [key, value] : read.AsObject()) {
            if (const JsonValue* again = written.Find(key))
                Differences(value, *again, path + "/" + key, found);
            else
                found.push_back(path + "/" + key + " is lost");
        }
        for (const auto& [key, value] : written.AsObject()) {
            if (!read.Find(key)) found.push_back(path + "/" + key + " is new");
        }
    } else if (read.IsArray()) {
        const auto& a = read.AsArray();
        const auto& b = written.AsArray();
        if (a.size() != b.size())
            found.push_back(path + ": " + std::to_string(a.size()) + " entries came back as " +
                            std::to_string(b.size()));
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            Differences(a[i], b[i], path + "[" + std::to_string(i) + "]", found);
    } else if (!(read == written)) {
        found.push_back(path + ": " + read.ToJson() + " came back as " + written.ToJson());
    }
}

TEST(EveryStateSaveTest, EveryFieldOfEveryStateComesBackAsItWasSaved) {
    const std::string recorded = ReadRecording(Recording);
    const std::unique_ptr<PlayerProgress> progress = PlayerProgress::Deserialize(recorded);
    ASSERT_TRUE(progress);
    const std::string written = progress->Serialize();

    std::vector<std::string> differences;
    Differences(JsonValue::Parse(WithoutMark(recorded)), JsonValue::Parse(WithoutMark(written)), "", differences);
    std::string listed;
    for (const std::string& difference : differences) listed += "\n" + difference;
    EXPECT_TRUE(differences.empty()) << differences.size() << " fields differ:" << listed;
    // And in the same layout, the file's mark of its encoding aside.
    const std::string file = WithoutMark(recorded);
    const auto [at, _] = std::ranges::mismatch(file, written);
    EXPECT_TRUE(file == written) << "the text differs from byte " << (at - file.begin()) << ": "
                                 << file.substr(static_cast<std::size_t>(at - file.begin()), 200);
}

// The game's own start reads it as it stands: nothing in it is a value that the game never writes, which would have the
// file copied aside, and it passes the check that a progress from a server must pass.
class EveryStateLoadTest : public SessionTest {};

TEST_F(EveryStateLoadTest, TheGamesOwnReaderTakesTheSaveAsItStands) {
    const std::string recorded = ReadRecording(Recording);
    for (const LocalSave::Source source : {LocalSave::Source::Device, LocalSave::Source::Remote}) {
        SCOPED_TRACE(source == LocalSave::Source::Device ? "from the file" : "from a server");
        if (source == LocalSave::Source::Device)
            Files::WriteAtomic(Constants::GetPlayerProgressPath(), recorded);
        else
            LocalSave::PreloadText(recorded, source);
        const std::unique_ptr<PlayerProgress> taken = LocalSave::TakeProgress(session.GameData);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->Serialize(), WithoutMark(recorded));
    }
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(Constants::GetPlayerProgressPath()).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("refused"), std::string::npos) << entry.path();
}

// Each leaf of a document by its path: a key, or "[]" for every entry of a list. A list is a leaf too, its length.
void Leaves(const JsonValue& value, const std::string& path, std::multimap<std::string, JsonValue>& leaves) {
    if (value.IsObject()) {
        for (const auto& [key, member] : value.AsObject()) Leaves(member, path + "/" + key, leaves);
    } else if (value.IsArray()) {
        leaves.emplace(path, static_cast<std::int64_t>(value.AsArray().size()));
        for (const JsonValue& entry : value.AsArray()) Leaves(entry, path + "[]", leaves);
    } else {
        leaves.emplace(path, value);
    }
}

// The recording holds a state of every kind that a save can hold, and one state of each kind has every field that a
// new state of the kind writes, with another value: a field added to a kind fails here until the recording has it.
TEST(EveryStateSaveTest, OneStateOfEachKindHoldsEveryFieldWithAValueOfItsOwn) {
    const JsonValue recorded = JsonValue::Parse(WithoutMark(ReadRecording(Recording)));
    const std::vector<std::string> kinds = JsonTypes::NamesUnder(typeid(OfferStateBase));
    ASSERT_GE(kinds.size(), 22U);

    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        const std::shared_ptr<OfferStateBase> fresh(
            static_cast<OfferStateBase*>(JsonTypes::Create(typeid(OfferStateBase), kind)));
        std::multimap<std::string, JsonValue> defaults;
        Leaves(JsonValue::Parse(JsonHelper::SerializeToString(fresh)), "", defaults);
        defaults.erase("/$type");

        // The state of the kind that leaves the fewest fields at their defaults, and those fields.
        std::optional<std::vector<std::string>> fewest;
        for (const JsonValue& state : recorded["OffersState"]["_offers"].AsArray()) {
            if (state["$type"].AsString() != kind) continue;
            std::multimap<std::string, JsonValue> leaves;
            Leaves(state, "", leaves);
            std::vector<std::string> left;
            for (const auto& [path, value] : defaults) {
                const auto [first, last] = leaves.equal_range(path);
                if (first == last) left.push_back(path + " is missing");
                for (auto leaf = first; leaf != last; ++leaf) {
                    if (leaf->second == value) left.push_back(path + " keeps its default " + value.ToJson());
                }
            }
            if (!fewest || left.size() < fewest->size()) fewest = std::move(left);
        }
        ASSERT_TRUE(fewest) << "no state of this kind";
        EXPECT_THAT(*fewest, testing::IsEmpty());
    }
}

// The same of the offers' own fields, the clan's and each other part of the progress: a new player writes no field
// that the recording lacks.
TEST(EveryStateSaveTest, TheRecordingHoldsEveryFieldThatANewPlayerWrites) {
    const JsonValue recorded = JsonValue::Parse(WithoutMark(ReadRecording(Recording)));
    std::multimap<std::string, JsonValue> leaves, fresh;
    Leaves(recorded, "", leaves);
    Leaves(JsonValue::Parse(WithoutMark(PlayerProgress("u7").Serialize())), "", fresh);
    std::set<std::string> missing;
    for (const auto& [path, value] : fresh) {
        if (!leaves.contains(path)) missing.insert(path);
    }
    EXPECT_THAT(missing, testing::IsEmpty());

    // Of the offers' own fields and the clan's, every one has a value other than a new player's.
    std::vector<std::string> defaults;
    for (const char* part : {"OffersState", "ClansState"}) {
        std::multimap<std::string, JsonValue> ofPart, ofNew;
        Leaves(recorded[part], "", ofPart);
        Leaves(JsonValue::Parse(WithoutMark(PlayerProgress("u7").Serialize()))[part], "", ofNew);
        for (const auto& [path, value] : ofPart) {
            if (path.starts_with("/_offers")) continue;
            const auto [first, last] = ofNew.equal_range(path);
            for (auto leaf = first; leaf != last; ++leaf) {
                if (leaf->second == value) defaults.push_back(std::string(part) + path);
            }
        }
    }
    EXPECT_THAT(defaults, testing::IsEmpty());
}

}  // namespace
}  // namespace Kavro
