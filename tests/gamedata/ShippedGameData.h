// The design data and levels that ship with the game, for tests that need real ones.
#pragma once

#include <functional>
#include <future>
#include <string>

#include "core/json/JsonValue.h"
#include "core/scheduling/ThreadHelper.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataLoading.h"
#include "platform/storage/Resources.h"

namespace Kavro {

inline std::string ShippedGameDataText() {
    return Resources::Read("EmbeddedGameData").value();
}

// Builds the tables as the game does, off the main thread. Throws what they throw.
inline std::shared_ptr<const TemplatesData> BuildTemplates(const std::string& text) {
    ThreadHelper::Init();
    return std::async(std::launch::async, [&] { return std::make_shared<TemplatesData>(JsonValue::Parse(text)); })
        .get();
}

// Also sets the lives limits. The tables and levels are read once for the whole process.
inline GameData ShippedGameData() {
    static const GameData shipped = [] {
        GameData data;
        data.SetTemplatesData(BuildTemplates(ShippedGameDataText()));
        data.SetMatch3Levels(GameDataLoading::ParseLevels(Resources::Read("levels.xml").value_or("")));
        data.SetMatch3EasyLevels(GameDataLoading::ParseLevels(Resources::Read("levels_easy.xml").value_or("")));
        return data;
    }();
    GameDataLoading::InitializeConstants(shipped.Templates());
    return shipped;
}

// The shipped text, which is compact JSON, with the first `from` replaced.
inline std::string ShippedGameDataTextWith(const std::string& from, const std::string& to) {
    std::string text = ShippedGameDataText();
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::invalid_argument("The shipped design data has no " + from);
    return text.replace(at, from.size(), to);
}

inline GameData ShippedGameDataWith(const std::string& from, const std::string& to) {
    GameData data = ShippedGameData();
    data.SetTemplatesData(BuildTemplates(ShippedGameDataTextWith(from, to)));
    GameDataLoading::InitializeConstants(data.Templates());
    return data;
}

}  // namespace Kavro
