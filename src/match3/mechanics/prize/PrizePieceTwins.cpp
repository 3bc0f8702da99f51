// The prize piece's flights: from the HUD's panel to its chip, and back again.
#include "core/sound/SoundIds.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "platform/motion/Animator.h"
#include "platform/window/Screen.h"

namespace Kavro::Match3 {

using namespace Match3Constants;
using Match3Utils::GridToHud;

namespace {

// Marks the piece's view among the children of its chip.
class PrizePieceController : public Component {};

// The trigger picks which of the template's animations plays; it is skipped if showing the piece
// gave no node.
void ShowPiece(FlyingIcon& piece, Vec2 pos, const char* trigger) {
    piece.Show(PREF_FX_PrizePiece, pos);
    if (Node* node = piece.GetNode()) node->Require<Animator>().SetTrigger(trigger);
}

// Flies the piece from the panel to its chip. The process outlasts the flight: the chip gets its
// own view of the piece on arrival, and the flying one is hidden at the very end.
class ActivatePrizePiece_VisualProcess final : public VisualProcessWithStepsBase {
public:
    ActivatePrizePiece_VisualProcess(Chip& chip, int durationFrames)
        : VisualProcessWithStepsBase(durationFrames), _chip(chip) {}

private:
    void DoOnEnter() override {
        PlayBoardSound(SoundIds::M3PrizePieceShow);
        _portal.Show(PREF_FX_PrizePiecePortal, StartPos());
        ShowPiece(_piece, StartPos(), PrizePieceFly_AnimationStartTrigger);

        const double arrival = TimeStart + Timings::PrizePieceCreateChipTime;
        AddStep({.TimeStart = TimeStart,
                 .TimeEnd = arrival,
                 .Update = [this](float progress) { Fly(progress); },
                 .OnExit = [this] { Arrive(); }});
        // An empty step that fills the time between the arrival and the end of the process.
        AddStep({.TimeStart = arrival, .TimeEnd = TimeEnd});
        StartSteps();
    }

    void DoOnExit() override { _piece.Hide(); }

    void Fly(float progress) {
        _portal.MoveTo(StartPos());
        // Both ends are read again at each update, so the flight follows the panel when the layout
        // changes and the chip when its position does.
        _piece.MoveTo(Lerp(StartPos(), GridToHud(_chip.Pos), Timings::PrizePieceMoveCurve1.Evaluate(progress)));
    }

    void Arrive() {
        _portal.Hide();
        // From here the piece is drawn as part of the chip.
        VisualFactory::CreateVisualPrizePiece(_chip);
    }

    static Vec2 StartPos() { return Core().Screen->GetPrizePieceStartPos(); }

    Chip& _chip;
    FlyingIcon _portal;
    FlyingIcon _piece;
};

// Returns the piece to the panel in two stages: first it plays its animation over the chip's cell,
// then a box made under the panel's target flies from that cell to its parent.
class CollectPrizePiece_VisualProcess final : public VisualProcessWithStepsBase {
public:
    // The position and the mark are taken now and the chip itself is not kept, so the flight does
    // not need it afterwards. Without a scene object there is no mark to remove.
    CollectPrizePiece_VisualProcess(const Chip& chip, int durationFrames)
        : VisualProcessWithStepsBase(durationFrames), _startPos(chip.Pos) {
        const auto* mark = chip.SceneObject ? chip.SceneObject->GetInChildren<PrizePieceController>() : nullptr;
        if (mark) _mark = mark->GetNode();
    }

private:
    void DoOnEnter() override {
        PlayBoardSound(SoundIds::M3PrizePieceCollect);
        ShowPiece(_piece, GridToHud(_startPos), PrizePieceFly_AnimationMatchTrigger);
        // Removed as the flying piece appears in its place, so that the two are not seen together.
        if (_mark) _mark->Destroy();

        // The steps meet at this moment: the first only waits and then swaps piece for box, the
        // second moves the box.
        const double takeOff = TimeStart + Timings::PrizePieceFlightUpDuration;
        AddStep({.TimeStart = TimeStart, .TimeEnd = takeOff, .OnExit = [this] { TakeOff(); }});
        AddStep({.TimeStart = takeOff, .TimeEnd = TimeEnd, .Update = [this](float progress) { Fly(progress); }});
        StartSteps();
    }

    void DoOnExit() override {
        // Zero is the box's place relative to the target, so it rests exactly there wherever the
        // last update left it.
        if (_box) _box->SetPosition(Vec2(0));
        // The screen is told even when no box was made.
        Core().Screen->OnPrizePieceArrived();
    }

    // The box stays on the panel for the rest of the level.
    void TakeOff() {
        _piece.Hide();
        // Without a target the box stays null; Fly then does nothing, and the process still runs
        // its full time.
        if (Node* target = Core().Screen->GetPrizePieceTarget())
            _box = Core().ResourceManager->InstantiatePrefab(PREF_FX_PrizePieceUI, target);
        // Moves the new box to the start of its path at once, as it was created at the panel.
        Fly(0);
    }

    void Fly(float progress) {
        if (!_box) return;

        // Landscape uses one curve for both axes, which gives a straight path; portrait has a
        // curve for each, so the path can bend.
        const Vec2 share = Screen::IsLandscape() ? Vec2(Timings::PrizePieceMoveCurve3.Evaluate(progress))
                                                 : Vec2(Timings::PrizePieceMoveCurve2X.Evaluate(progress),
                                                        Timings::PrizePieceMoveCurve2Y.Evaluate(progress));
        const Vec2 start = GridToHud(_startPos);
        // Each axis covers its own share of the way. From (100, 50) to (300, 450) with shares 0.5
        // and 0.25, the box is at (200, 150). The parent's position is read each time, so a moved
        // panel is still met.
        _box->SetWorldPosition(start + (Vec2(_box->Parent()->WorldPosition()) - start) * share);
    }

    IPoint _startPos;
    Handle<Node> _mark;
    Handle<Node> _box;
    FlyingIcon _piece;
};

}  // namespace

KAVRO_COMPONENT(PrizePieceController);

VisualProcessBase* ActivatePrizePiece_LogicProcess::GetVisualProcess() {
    return New<ActivatePrizePiece_VisualProcess>(*_targetChip, DurationFrames());
}

// Call this while the chip still has its view: the constructor looks for the piece's mark there,
// and the chip must not be null.
VisualProcessBase* CollectPrizePiece_LogicProcess::GetVisualProcess() {
    return New<CollectPrizePiece_VisualProcess>(*_chip, DurationFrames());
}

}  // namespace Kavro::Match3
