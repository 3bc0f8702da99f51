// Developer panels that have their controls and no behaviour behind them.
#pragma once

#include "ui/windows/UiBase.h"

namespace Kavro {

class TownCheatBotUI : public UiBase {
    void HandleDeviceExitButton() override { CloseUI(); }
};

class Match3CheatBotUI : public UiBase {};

KAVRO_ENUM(MigrationCheatUIType, TEST_SINGLE_STATE, TEST_LIST_STATES, SAVE_SINGLE_STATE)

class MigrationCheatsUI : public UiBase {
public:
    MigrationCheatUIType Type = MigrationCheatUIType::TEST_SINGLE_STATE;
};

}  // namespace Kavro
