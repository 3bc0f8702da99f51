// The twins of the steps that add, change and destroy chips and their models.
#include <algorithm>
#include <cmath>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ChipObjectController.h"
#include "match3/engine/view/VisualFactory.h"

namespace Kavro::Match3 {

namespace {

constexpr float FxZ = Match3Constants::CommonDestroyFxZ;

// Lets a view stay for a share of the step.
class DestroyChip_VisualProcess : public VisualProcessBase {
public:
    // The view is picked up when the twin is made, so a later change of the holder's SceneObject
    // does not change which node is removed.
    DestroyChip_VisualProcess(const VisualHolder* holder, float destroyDelay, int durationFrames)
        : VisualProcessBase(durationFrames), _view(holder->SceneObject), _destroyDelay(destroyDelay) {}

    // Once the share is reached this runs again on later updates; the handle is tested first, so a
    // view that is already gone is left alone. With a delay of 0.5 and 20 frames, the view goes at
    // the first update that finds half the step done.
    void OnUpdate() override {
        if (Progress() >= _destroyDelay) DoOnExit();
    }

protected:
    void DoOnExit() override {
        if (_view) _view->Destroy();
    }

    Handle<Node> _view;

private:
    float _destroyDelay;
};

class DestroyChipModel_VisualProcess final : public DestroyChip_VisualProcess {
public:
    // What to play is settled here, while the model's controller can be read. A collected model
    // takes the controller's collected effect, even an empty one, over the name passed in.
    // Otherwise the passed name wins, and a null or empty name falls back to the effect of level
    // 1.
    DestroyChipModel_VisualProcess(const ChipModelBase* model, const char* fxName, bool isCollected, float destroyDelay,
                                   int durationFrames)
        : DestroyChip_VisualProcess(model, destroyDelay, durationFrames), _fxName(fxName ? fxName : "") {
        const BaseChipObjectController* controller = model->ChipObjectController.Get();
        // A view without a controller has no sound, but an effect named by the step still plays.
        if (!controller) return;

        _tint = controller->Tint;
        _sound = isCollected ? controller->TaskCollectedSoundFx : controller->GetDestroySoundFx();
        if (isCollected) {
            _fxName = controller->TaskCollectedFxName;
        } else if (_fxName.empty()) {
            _fxName = controller->GetDestroyFx();
        }
    }

private:
    // The sound comes before the test, so a model with no effect or no view is still heard.
    void DoOnEnter() override {
        PlayBoardSound(_sound);
        if (_fxName.empty() || !_view) return;

        ReusableFxBase& fx = PlayFx(_fxName, Vec3(Vec2(_view->WorldPosition()), FxZ));
        fx.SetTint(_tint);
        // The effect copies the picture from the view itself, so this has to happen on entry,
        // before an update removes the view.
        fx.Imitate(*_view);
    }

    std::string _fxName;
    SoundIds _sound = SoundIds::None;
    Color _tint;
};

// A band of light that crosses the board from the top left.
class Blink_VisualProcess final : public VisualProcessBase {
public:
    Blink_VisualProcess(const std::vector<Chip*>& chips, int durationFrames)
        : VisualProcessBase(durationFrames), _chips(chips) {}

    // Points with the same x - y lie on one diagonal, and that difference grows from the top left
    // to the bottom right. The band's place runs from -12 to 12, and a flash fades to nothing
    // three units away from it. Halfway the band is at 0, so a flash at offset (1, -0.5) has a
    // difference of 1.5 and an alpha of 0.5.
    void OnUpdate() override {
        constexpr float Travel = 24;
        constexpr float BandHalfWidth = 3;

        const Vec3 center = Match3Utils::CameraPosition();
        const float band = (Progress() - 0.5f) * Travel;
        for (const auto& fx : _flashes) {
            const Vec3 offset = fx->GetNode().WorldPosition() - center;
            fx->GetNode().SetAlpha(Clamp01(1 - std::abs(offset.x - offset.y - band) / BandHalfWidth));
        }
    }

private:
    // Chips whose top model names no blink effect are skipped. The update at the end sets the
    // alpha at once, since the pool hands the flashes out with their template's alpha.
    void DoOnEnter() override {
        for (const Chip* chip : _chips) {
            const std::string name = chip->TopModel()->GetBlinkPrefabName();
            if (!name.empty()) _flashes.emplace_back(PlayFx(name, chip->Pos));
        }
        OnUpdate();
    }

    void DoOnExit() override { std::ranges::for_each(_flashes, ReturnToCache); }

    // A reference to the step's own list, so the step must outlive this twin.
    const std::vector<Chip*>& _chips;
    std::vector<Handle<ReusableObject>> _flashes;
};

class AddMove_VisualProcess final : public VisualProcessBase {
public:
    AddMove_VisualProcess(IPoint start, std::string flyPrefab, int durationFrames)
        : VisualProcessBase(durationFrames), _start(start), _flyPrefab(std::move(flyPrefab)) {}

    // Both ends are worked out anew each time, so the icon follows if the board or the counter
    // moves during the flight.
    void OnUpdate() override {
        _icon.Fly(Match3Utils::GridToHud(_start), Core().Screen->GetMovesIconPosition(), Progress());
    }

private:
    void DoOnEnter() override { _icon.Show(_flyPrefab, Match3Utils::GridToHud(_start)); }
    void DoOnExit() override { _icon.Hide(); }

    IPoint _start;
    std::string _flyPrefab;
    FlyingIcon _icon;
};

}  // namespace

VisualProcessBase* AddChipToCell_LogicProcess::GetVisualProcess() {
    return Cue([this] { VisualFactory::CreateVisualChip(*_chip, SetVisualLevelParams::InGame); });
}

VisualProcessBase* AddModelOnTop_LogicProcess::GetVisualProcess() {
    return Cue([this] { VisualFactory::CreateVisualForChipModel(*_chip, *_model, SetVisualLevelParams::InGame); });
}

VisualProcessBase* DestroyChip_LogicProcess::GetVisualProcess() {
    return New<DestroyChip_VisualProcess>(_chip, _destroyDelay, DurationFrames());
}

VisualProcessBase* DestroyChipModel_LogicProcess::GetVisualProcess() {
    return New<DestroyChipModel_VisualProcess>(_model, _fxName, _isCollected, _destroyDelay, DurationFrames());
}

// The view changes to the new level, but the effect and sound are those of the level just lost:
// going from 2 to 1 shows level 1 and plays what level 2 names. A view without a controller skips
// both.
VisualProcessBase* DecrementModelLevel_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        _model->ShowLevel(_newLevel, SetVisualLevelParams::InGame);
        if (_model->ChipObjectController) ShowLevelKnockedOff(*_model->ChipObjectController, _oldLevel, FxZ);
    });
}

VisualProcessBase* IncrementModelLevel_LogicProcess::GetVisualProcess() {
    return Cue([this] { _model->ShowLevel(_newLevel, SetVisualLevelParams::InGame); });
}

// The old model's view goes before the new one is made, so the two never overlap.
VisualProcessBase* ReplaceChipModel_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        DestroyView(*_oldModel);
        VisualFactory::CreateVisualForChipModel(*_chip, *_newModel, SetVisualLevelParams::InGame);
    });
}

// The new chip's view is made in the first action and the old one's is removed in the second, so
// the cell does not stand empty in between. There may be no old chip.
VisualProcessBase* ReplaceChipProcess_LogicProcess::GetVisualProcess() {
    return Cue([this] { VisualFactory::CreateVisualChip(*_newChip, SetVisualLevelParams::InGame); },
               [this] {
                   if (_oldChip) DestroyView(*_oldChip);
               });
}

VisualProcessBase* Blink_LogicProcess::GetVisualProcess() {
    return New<Blink_VisualProcess>(_chips, DurationFrames());
}

VisualProcessBase* AddMoveCount_LogicProcess::GetVisualProcess() {
    return New<AddMove_VisualProcess>(_startPos, _collecableElement->GetFlyUiElementName(), DurationFrames());
}

}  // namespace Kavro::Match3
