// Every field that the game reads of what the services keep for it has its type and bound in the one description of
// that format (assets/Data/stored-formats.json), which the services hold what they are sent to: a field added to a
// reader without a bound there fails here, not in play.
#include <gtest/gtest.h>

#include "core/StoredFormats.h"
#include "core/json/JsonHelper.h"
#include "legacy/LegacySyncData.h"
#include "progress/items/LivesState.h"

namespace Kavro {
namespace {

// The keys of `written` (an object as the game writes it, with every field filled) that its format lacks, and those
// of its objects, by the formats that the description names for them.
void ExpectDescribed(const JsonValue& written, std::span<const StoredFormats::Field> format, const std::string& where) {
    ASSERT_TRUE(written.IsObject()) << where;
    ASSERT_FALSE(format.empty()) << where << " names no format of the description";
    for (const JsonValue::Member& member : written.AsObject()) {
        const auto field = std::ranges::find(format, std::string_view(member.Key), &StoredFormats::Field::Name);
        if (field == format.end()) {
            ADD_FAILURE() << where << " '" << member.Key << "' has no bound in the description";
            continue;
        }
        const StoredFormats::Bound& bound = field->Value;
        const std::string at = where + " '" + member.Key + "'";
        if (bound.Type == StoredFormats::Kind::Object)
            ExpectDescribed(member.Value, StoredFormats::FieldsOf(bound.Format), at);
        const bool entriesAreObjects = field->Of.Type == StoredFormats::Kind::Object;
        if (bound.Type == StoredFormats::Kind::Map && entriesAreObjects) {
            for (const JsonValue::Member& entry : member.Value.AsObject())
                ExpectDescribed(entry.Value, StoredFormats::FieldsOf(field->Of.Format), at + " entry");
        }
        if (bound.Type == StoredFormats::Kind::List && entriesAreObjects) {
            for (const JsonValue& entry : member.Value.AsArray())
                ExpectDescribed(entry, StoredFormats::FieldsOf(field->Of.Format), at + " entry");
        }
    }
}

template <class T>
JsonValue Written(const T& value) {
    return JsonValue::Parse(JsonHelper::SerializeToStringNoFormatting(value));
}

TEST(DescribedFormats, EveryFieldOfTheSyncRecordHasItsBound) {
    LegacySyncData record;
    record.materials.emplace();
    record.collections.emplace();
    record.infiniteItems.emplace();
    record.paylogs.emplace();
    record.clansProfileID = "cp-1";
    SESyncData event;
    event.marathonLevels = "1,2";
    event.marathonRewards = "1,0";
    record.specialEvents["marathon"] = event;
    record.battlePasses["season_1"] = BPSyncData{};
    record.puzzlesData.activeId = "puzzle";
    record.puzzlesData.puzzles.push_back(PuzzleSyncData{});
    const JsonValue written = Written(record);
    // Each optional part is written, so that none goes unlooked at.
    for (const char* part : {"materials", "specialEvents", "battlePasses", "puzzlesData", "clansProfileID"})
        ASSERT_NE(written.Find(part), nullptr) << part;
    ExpectDescribed(written, StoredFormats::SyncRecord, "the sync record");
}

TEST(DescribedFormats, EveryFieldOfTheLivesHasItsBound) {
    ExpectDescribed(Written(LivesState()), StoredFormats::LivesState, "the lives");
}

}  // namespace
}  // namespace Kavro
