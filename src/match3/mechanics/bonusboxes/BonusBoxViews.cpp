// How a bonus box looks as its sides break, and the bonuses that fly out of it.
#include <fmt/format.h>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/bonusboxes/BonusBoxManager.h"
#include "match3/mechanics/bonusboxes/ChipModelBonusBox.h"

namespace Kavro::Match3 {
namespace {

using namespace Match3Constants;
using Match3Utils::GridToWorld;

std::string SideName(Direction side) {
    constexpr const char* Names[] = {"DOWN", "LEFT", "TOP", "RIGHT"};
    return Names[static_cast<size_t>(side)];
}

std::string IconPath(BonusType bonus) {
    const char* kind = bonus == BonusType::BLAST ? "Blast" : bonus == BonusType::STAR ? "Cross" : "Lightning";
    return fmt::format("{}PREF_Fly_BonusBoxGenerate_{}", Match3FxFlyPath, kind);
}

// Its template has a whole and a broken picture for each side, such as "blockTOP" and "brackTOP".
class BonusBoxController final : public Component {
public:
    void SetState(Direction side, bool broken) {
        GetNode().ById("block" + SideName(side)).SetActive(!broken);
        GetNode().ById("brack" + SideName(side)).SetActive(broken);
    }
};
KAVRO_COMPONENT(BonusBoxController);

class BonusBoxGenerateBonus_VisualProcess final : public VisualProcessBase {
public:
    BonusBoxGenerateBonus_VisualProcess(IPoint start, ChipModelBase& oldModel, ChipModelBase& newModel,
                                        int durationFrames)
        : VisualProcessBase(durationFrames),
          _startPos(GridToWorld(start, BonusBoxGenerate_IconZ)),
          _endPos(GridToWorld(newModel.RootChip->Pos, BonusBoxGenerate_IconZ)),
          _oldModel(oldModel),
          _newModel(newModel) {}

    void OnUpdate() override {
        const float progress = Clamp01(Progress());
        _icon->GetNode().SetWorldPosition(
            Lerp(_startPos, _endPos, Timings::BonusBoxGenerateBonusMove.Evaluate(progress)));
        _icon->GetNode().SetScale(Timings::BonusBoxGenerateBonusScale.Evaluate(progress));
    }

private:
    void DoOnEnter() override {
        _icon = Core().ResourceManager->GetInstanceFromCache(IconPath(_newModel.GetChipModelBonusType()));
        OnUpdate();
    }

    void DoOnExit() override {
        PlayFx(FxName_ChipGlow, _endPos);
        DestroyView(_oldModel);
        VisualFactory::CreateVisualForChipModel(*_newModel.RootChip, _newModel, SetVisualLevelParams::InGame);
        ReturnToCache(_icon);
    }

    Vec3 _startPos;
    Vec3 _endPos;
    ChipModelBase& _oldModel;
    ChipModelBase& _newModel;
    Handle<ReusableObject> _icon;
};

}  // namespace

void ChipModelBonusBox::OnVisualCreated(SetVisualLevelParams params) {
    ChipModelBase::OnVisualCreated(params);

    auto& view = SceneObject->Require<BonusBoxController>();
    for (const Direction side : Sides) view.SetState(side, std::ranges::count(_lockedSides, side) == 0);
}

VisualProcessBase* BonusBoxUnlockSide_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        if (_isUnlockSide) PlayFx(FXUnlockSideBonusBox + SideName(_hitDir), _model->RootChip->Pos);
        _model->SceneObject->Require<BonusBoxController>().SetState(_hitDir, true);
    });
}

VisualProcessBase* BonusBoxGenerateBonus_LogicProcess::GetVisualProcess() {
    return New<BonusBoxGenerateBonus_VisualProcess>(_startPos, *_oldModel, *_newModel, DurationFrames());
}

}  // namespace Kavro::Match3
