// A level as the player sees it: the contexts that have windows, and the screen that joins those windows to the board.
#pragma once

#include <memory>

#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelResult.h"

namespace Kavro {

class BaseCommand;
class GameSession;
class Match3MainUI;
class WinUIBase;

}  // namespace Kavro

namespace Kavro::Match3 {

class WindowedM3Context : public BaseM3Context {
public:
    using BaseM3Context::BaseM3Context;

    LevelScreen* CreateScreen() final;
    Sprite GetIcon(const std::string& iconName) const override;

    // What takes the life and the boosters.
    virtual std::unique_ptr<BaseCommand> CreateStartCommand(GameSession& session) const = 0;

    // The HUD kept from an earlier level, or a new one; either way set up for the running level.
    Match3MainUI& GetMainUI(GameSession& session) const;
    void CloseMainUI(Match3MainUI& mainUi) const;
    virtual WinUIBase& GetWinUI(GameSession& session) const = 0;

    // The board has been won: what the win pays, and its windows.
    virtual void OnLevelWon(GameSession&, const LevelResult&) {}
    // The player leaves the level; `buildingId` is what GetLevelBuildingId gave at the start.
    virtual void OnLevelFinished(GameSession&, const LevelResult&, std::optional<std::string> /*buildingId*/,
                                 bool /*playNextLevelAfterExit*/) {}

protected:
    virtual Match3MainUI& CreateMainUI(GameSession& session) const;
};

}  // namespace Kavro::Match3
