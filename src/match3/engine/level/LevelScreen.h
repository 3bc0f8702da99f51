// All that the board knows of the HUD, the popups and the level's action queue.
// This base is a level without windows: it starts at once, and whoever drives it answers the offer of more moves.
#pragma once

#include <memory>

#include "gamedata/GameEnums.h"
#include "match3/engine/level/LevelEnums.h"
#include "platform/base/Math.h"

namespace Kavro {
class Node;
}

namespace Kavro::Match3 {

class ChargingMateLinker;
class Chip;
class LevelTaskProgressBase;

// Shared by the popups of one near defeat, so that the later ones know what the player chose in the earlier.
struct PreDefeatToken;

class LevelScreen {
public:
    virtual ~LevelScreen() = default;

    // The HUD.
    virtual void EnableInput(bool /*isEnabled*/) {}
    virtual bool IsInputBlockedByUi() const { return false; }
    virtual void OnTaskProgressChanged(const LevelTaskProgressBase&) {}
    virtual void ShowStartTask() {}

    // For twins: the node that collected elements fly under, null without a HUD, and world positions on the HUD.
    virtual Node* GetFlightLayer() { return nullptr; }
    virtual Vec3 GetTaskIconPos(const LevelTaskProgressBase&) const { return {}; }
    virtual Vec3 GetMovesIconPosition() const { return {}; }
    virtual void OnChipCollected(const LevelTaskProgressBase&) {}

    // Tricks: the chosen slot with its description, the window that sells more, and the hint on a slot.
    virtual void SelectTrick(TrickId) {}
    virtual void DeselectTrick() {}
    virtual void ShowBuyTrick(TrickId) {}
    virtual void ShowTrickHint(TrickId) {}
    virtual void HideTrickHint() {}

    // The pet's view, null without one.
    virtual ChargingMateLinker* GetMateView() { return nullptr; }

    // The prize piece: the action that starts its ActivatePrizePiece_LogicProcess, where on the HUD it comes from, the
    // node that it returns to, and its arrival there.
    virtual void EnqueueShowPrizePiece(Chip* targetChip);
    virtual Vec3 GetPrizePieceStartPos() const { return {}; }
    virtual Node* GetPrizePieceTarget() { return nullptr; }
    virtual void OnPrizePieceArrived() {}

    // The start. The last two actions end in M3Core::PlaceBoosters and M3Core::OnStartTasksCompleted.
    virtual void EnqueueStartTaskPanel() {}
    virtual void EnqueuePlaceBoosters();
    virtual void EnqueueStartTasksCompleted();

    // The end.
    virtual void ShowTimeBombExplosion() {}
    virtual bool IsPreDefeatShown() const { return _isDefeatPending; }
    virtual std::shared_ptr<PreDefeatToken> EnqueuePreDefeatPopup(DefeatReason, int /*continuedTimes*/) { return {}; }
    virtual void EnqueueCheckDefeat(const std::shared_ptr<PreDefeatToken>&) { _isDefeatPending = true; }
    virtual void EnqueueWinFinish() {}

    // Closes the popups, then the HUD.
    virtual void Close() {}

private:
    bool _isDefeatPending = false;
};

}  // namespace Kavro::Match3
