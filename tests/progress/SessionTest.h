// A session with the shipped design data and a new player, without windows or game states.
#pragma once

#include <gmock/gmock.h>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/time/TimeHelper.h"
#include "gamedata/ShippedGameData.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "progress/items/ItemChangeReason.h"
#include "progress/levels/LevelsManager.h"
#include "progress/player/AccountCommands.h"
#include "session/GameSession.h"
#include "support/ExpectedErrors.h"
#include "support/TestEnvironment.h"

namespace Kavro {

/// Keeps every event of one kind that is published while it exists.
template <class Event>
struct Heard : ISubscriber<Event>, std::vector<Event> {
    Heard() { this->Subscribe(); }
    void OnEvent(const Event& e) override { this->push_back(e); }
};

/// Stands in for the analytics hub while it exists.
class SentAnalytics : public IAnalyticsManager {
public:
    SentAnalytics() { PlugIn(); }

    /// One parameter of each event of that id.
    std::vector<std::string> Values(std::string_view eventId, std::string_view key) const {
        std::vector<std::string> values;
        for (const AnalyticEventData& event : _events) {
            if (event.EventId() == eventId) values.push_back(event.Params().at(key).ToString());
        }
        return values;
    }

    /// "id value" for each event whose id starts with `prefix`, in the order sent, with the value of its `key`. Those
    /// events are not given again.
    std::vector<std::string> Take(std::string_view prefix, std::string_view key) {
        std::vector<std::string> taken;
        std::erase_if(_events, [&](const AnalyticEventData& event) {
            if (!event.EventId().starts_with(prefix)) return false;
            taken.push_back(event.EventId() + " " + event.Params().at(key).ToString());
            return true;
        });
        return taken;
    }

private:
    void Dispatch(AnalyticEventData& event, AnalyticsApiTypes) override { _events.push_back(event); }

    std::vector<AnalyticEventData> _events;
};

class SessionTest : public testing::Test {
protected:
    SessionTest() {
        session.GameData = ShippedGameData();
        session.SetPlayerProgress(std::make_unique<PlayerProgress>("u7"));
        session.SetCommandProcessor();
        session.Managers.Add(std::make_unique<LevelsManager>(data, Progress()));
        Run(InitialCommand());
    }

    PlayerProgress& Progress() { return session.PlayerProgress(); }
    const CommandContext& Context() { return session.CommandProcessor().Context(); }

    /// Whether the command passed its checks and ran to its end. A refusal is not logged.
    bool Run(const BaseCommand& command) {
        return command.CheckFast(Context()) && session.CommandProcessor().Execute(command);
    }
    RequirementCheckResult Refusal(const BaseCommand& command) { return command.CheckPreconditions(Context()).back(); }

    int Count(std::string_view itemId) { return Progress().Items.GetItemCount(itemId); }
    void Give(std::string_view itemId, int count) { Progress().Items.SetDelta(itemId, count, {}); }
    static void Skip(std::int64_t seconds) { TestClock().Skip(std::chrono::seconds(seconds)); }

    /// Changes one table of the design data.
    void EditTable(std::string_view name, const std::function<void(JsonValue::Array&)>& edit) {
        JsonValue::Array rows = _document[name].AsArray();
        edit(rows);
        _document.Set(name, std::move(rows));
        data.SetTemplatesData(BuildTemplates(_document.ToJson()));
    }

    void SetSetting(GameSettingId id, const char* value) {
        EditTable("GameSettingsTemplates", [&](JsonValue::Array& rows) {
            for (JsonValue& row : rows) {
                if (row["GameSettingId"].AsString() == EnumName(id)) row.Set("Value", value);
            }
        });
    }

    /// A main set of ids from 0 on, which cannot be played.
    void SetLevelCount(int count) {
        std::vector<Match3LevelData> levels;
        for (int id = 0; id < count; ++id) levels.emplace_back(id, 1, "");
        data.SetMatch3Levels(std::make_shared<Match3LevelsData>(std::move(levels)));
    }

    GameSession session;
    GameData& data = session.GameData;

private:
    JsonValue _document = JsonValue::Parse(ShippedGameDataText());
};

}  // namespace Kavro
