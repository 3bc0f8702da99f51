/*
 * Runs the two puzzle popups on timers: the info popup waits for a tap on its veil, while the win
 * popup picks a picture for the reward and closes without input.
 */
#include "town/puzzles/PuzzlePopups.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "platform/scene/Routine.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {

KAVRO_COMPONENT(PuzzleInfoPopupUI);
KAVRO_COMPONENT(PuzzleLevelWinPopupUI);

void PuzzleInfoPopupUI::Initialize() {
    TweenIn();
    // Not at once, so that a double tap on the info button does not close it unread.
    RunAfter(this, 0.5f, [this] { _blackVeil->SetCallback(this, [this] { OnClose(); }); });
}

// The device's back button arrives here too, through the veil's click. The callback is cleared
// first so that closing runs once, and the 0.15 s lets the close clip begin before the popup
// tweens out.
void PuzzleInfoPopupUI::OnClose() {
    _blackVeil->SetCallback(this, {});
    _animator->SetTrigger("close");
    RunAfter(this, 0.15f, [this] { TweenOutAndClose(); });
}

void PuzzleLevelWinPopupUI::Configure(const TemplateElement& element) {
    UIPopupBase::Configure(element);
    element.Read("closeAfter", _closeAfter);
}

void PuzzleLevelWinPopupUI::Initialize(const GameData& gameData, const Reward& reward) {
    _amountText->Initialize(
        RewardHelper::GetRewardLocalizedTextData(gameData, reward, "+", RewardHelper::RewardDescriptionType::SHORT));

    // A puzzle piece has its own ready-made node; other rewards load their icon from the atlas.
    const bool isPiece = reward.Type == RewardType::PuzzlePiece;
    _puzzleImage->SetActive(isPiece);
    _rewardImage->GetNode().SetActive(!isPiece);
    if (!isPiece) {
        _rewardImage->SetSprite(ResourcesHelper::LoadSprite(RewardHelper::GetRewardDescription(gameData, reward).Icon,
                                                            Constants::IconsAtlasPath));
    }

    RunAfter(this, _closeAfter, [this] { CloseUI(); });
}

}  // namespace Kavro
