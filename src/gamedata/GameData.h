// The read-only design data of a session: the templates and the two sets of levels.
#pragma once

#include <memory>

#include "gamedata/TemplatesData.h"

namespace Kavro {

class Match3LevelsData;

// Empty until the start-up has loaded it. Asking for a part that is not in yet throws.
class GameData {
public:
    bool HasTemplates() const { return _templatesData != nullptr; }
    bool HasMatch3Levels() const { return _match3LevelsData && _match3EasyLevelsData; }

    const TemplatesData& Templates() const;
    // The main chain.
    const Match3LevelsData& Match3Levels() const;
    const Match3LevelsData& Match3EasyLevels() const;

    void SetTemplatesData(std::shared_ptr<const TemplatesData> templatesData) {
        _templatesData = std::move(templatesData);
    }
    void SetMatch3Levels(std::shared_ptr<const Match3LevelsData> levels) { _match3LevelsData = std::move(levels); }
    void SetMatch3EasyLevels(std::shared_ptr<const Match3LevelsData> levels) {
        _match3EasyLevelsData = std::move(levels);
    }

    void Dispose() { *this = {}; }

private:
    std::shared_ptr<const TemplatesData> _templatesData;
    std::shared_ptr<const Match3LevelsData> _match3LevelsData;
    std::shared_ptr<const Match3LevelsData> _match3EasyLevelsData;
};

}  // namespace Kavro
