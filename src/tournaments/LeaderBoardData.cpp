#include "tournaments/LeaderBoardData.h"

#include <fmt/format.h>

#include <cmath>

#include "core/json/JsonValue.h"
#include "core/log/GameLogger.h"
#include "core/text/TextInputHelper.h"

namespace Kavro {
namespace {

std::string TextOf(const JsonValue& row, std::string_view key) {
    const JsonValue* value = row.Find(key);
    if (!value || value->IsNull()) return {};
    try {
        return value->AsString();
    } catch (const JsonException&) {
        return {};
    }
}

std::optional<int> WholeOf(const JsonValue& row, std::string_view key) {
    const JsonValue* value = row.Find(key);
    if (!value || value->IsNull()) return 0;
    try {
        // Compared as a double first: a number beyond a long long has no whole value to convert to.
        const double number = value->AsDouble();
        if (!(number >= INT32_MIN && number <= INT32_MAX) || number != std::trunc(number)) return std::nullopt;
        return static_cast<int>(value->AsLong());
    } catch (const JsonException&) {
        return std::nullopt;
    }
}

// Another player's row that can't be believed costs that row alone, with one error line; what is shown of it is cut,
// since a row may be of any length.
void LeftOut(std::string_view why, const JsonValue& row) {
    constexpr std::size_t shown = 200;
    GameLogger::LogError(fmt::format("A leaderboard row is left out, {}: {}", why, row.ToJson().substr(0, shown)));
}

std::shared_ptr<LeaderBoardItemData> ReadRow(const JsonValue& row, bool isPlayers) {
    if (!row.IsObject()) {
        LeftOut("it is not an object", row);
        return nullptr;
    }
    auto item = std::make_shared<LeaderBoardItemData>();
    item->InternalId = TextOf(row, "internalId");
    item->Name = TextInputHelper::BoundName(TextOf(row, "name"));
    item->PhotoURL = TextOf(row, "photoURL");
    // A place is where a player stands among all who play: never below 0 nor past the most of anything the game
    // believes. The player's own beyond that would be sent on as the player's place and added to, so it refuses the
    // whole board; another's is that row's fault alone.
    const std::optional<int> place = WholeOf(row, "place");
    if (!place || *place < 0 || *place > LeaderBoardData::MaxPlace) {
        if (isPlayers) throw JsonException(fmt::format("a leaderboard row with the place {}", row["place"].ToJson()));
        LeftOut("of its place", row);
        return nullptr;
    }
    item->Place = *place;
    item->RegularAvatarId = TextOf(row, "avatarID");
    item->PremiumAvatarId = TextOf(row, "premiumAvatarID");
    const std::optional<int> score = WholeOf(row, "score");
    if (!score || *score < 0 || *score > LeaderBoardData::MaxScore) {
        if (!isPlayers) {
            LeftOut("of its score", row);
            return nullptr;
        }
        GameLogger::LogWarning(
            fmt::format("A leaderboard row with the score {} is shown with 0", row["score"].ToJson()));
        item->Score = 0;
    } else {
        item->Score = *score;
    }
    return item;
}

// `index` is the position of the player's row, which is kept whatever it holds, and moves with the rows left out.
std::optional<LeaderBoardRows> ReadRows(const JsonValue& root, std::string_view key, int* index = nullptr) {
    const JsonValue* rows = root.Find(key);
    if (!rows || !rows->IsArray()) return std::nullopt;
    LeaderBoardRows read;
    const int playerAt = index ? *index : -1;
    for (std::size_t i = 0; i < rows->AsArray().size(); ++i) {
        const bool isPlayers = static_cast<int>(i) == playerAt;
        if (auto row = ReadRow(rows->AsArray()[i], isPlayers)) {
            if (isPlayers) *index = static_cast<int>(read.size());
            read.push_back(std::move(row));
        } else if (index && static_cast<int>(i) < playerAt) {
            --*index;
        }
    }
    return read;
}

}  // namespace

std::string LeaderBoardItemData::AvatarId() const {
    if (!RegularAvatarId.empty() && RegularAvatarId != "-1") return RegularAvatarId;
    if (!PremiumAvatarId.empty()) return PremiumAvatarId;
    return "avatar";
}

LeaderBoardData LeaderBoardData::Parse(const std::string& json) {
    const JsonValue root = JsonValue::Parse(json);
    if (!root.IsObject()) throw JsonException("a leaderboard is a JSON object");

    LeaderBoardData data;
    // -1 is "not on the board"; an index past any place, or one that is no whole number, refuses the board whole.
    const std::optional<int> at = WholeOf(root, "index");
    if (!at || *at < -1 || *at > MaxPlace)
        throw JsonException(fmt::format("a leaderboard with the index {}", root["index"].ToJson()));
    data.Index = *at;
    if (const JsonValue* me = root.Find("me"); me && me->IsObject()) data.Me = ReadRow(*me, true);
    int index = data.Me ? -1 : data.Index;
    data.Leaderboard = ReadRows(root, "leaderboard", &index);
    if (!data.Me) data.Index = index;
    data.After = ReadRows(root, "after");
    data.Before = ReadRows(root, "before");
    data.FBAppFriends = ReadRows(root, "fb_app_friends");
    return data;
}

TournamentData TournamentData::Parse(const std::string& json) {
    const JsonValue root = JsonValue::Parse(json);
    if (!root.IsObject()) throw JsonException("a tournament reply is a JSON object");
    // Absent, an id is 0: the player has not joined. The servers hand out ids far below the edge of an int, and a
    // reply that gives one out of that span is refused whole, as one that is no number.
    const auto id = [&root](std::string_view key) {
        const std::optional<int> id = WholeOf(root, key);
        if (!id || *id < 0 || *id > TournamentData::MaxId)
            throw JsonException(fmt::format("a tournament reply with the {} {}", key, root[key].ToJson()));
        return *id;
    };
    TournamentData data(id("internalUserID"), id("leaderboardID"));
    data._levelWinType = TextOf(root, "levelWinType");
    data._payerType = TextOf(root, "payerType");
    data._userLevelWinType = TextOf(root, "userLevelWinType");
    data._userPayerType = TextOf(root, "userPayerType");
    data.JsonData = TextOf(root, "data");
    return data;
}

}  // namespace Kavro
