// The two popups of the puzzles: how they work, and what a won hard level has paid.
#pragma once

#include "gamedata/Reward.h"
#include "platform/motion/Animator.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class GameData;

class PuzzleInfoPopupUI : public UIPopupBase {
public:
    void Initialize();

private:
    void OnClose();
    void HandleDeviceExitButton() override { _blackVeil->HandleClick(); }

    Ref<Animator> _animator{this, ""};
};

/// Closes by itself. Attribute: closeAfter, in seconds.
class PuzzleLevelWinPopupUI : public UIPopupBase {
public:
    void Initialize(const GameData& gameData, const Reward& reward);

private:
    void Configure(const TemplateElement& element) override;

    Ref<LocalizedText> _amountText{this, "amount"};
    Ref<Node> _puzzleImage{this, "piece"};
    Ref<Image> _rewardImage{this, "reward"};
    float _closeAfter = 1;
};

}  // namespace Kavro
