// How a bonus box looks as its sides break, and the bonuses that fly out of it.
#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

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
#include "platform/templates/Template.h"

namespace Kavro::Match3 {
namespace {

using namespace Match3Constants;
using Match3Utils::GridToWorld;

// The enum's value is the index, so the names must keep the enum's order, and only the four sides
// may be passed. The same names serve the template, the effect and the error texts.
std::string SideName(Direction side) {
    constexpr const char* Names[] = {"DOWN", "LEFT", "TOP", "RIGHT"};
    return Names[static_cast<size_t>(side)];
}

std::string IconPath(BonusType bonus) {
    const char* kind = bonus == BonusType::BLAST ? "Blast" : bonus == BonusType::STAR ? "Cross" : "Lightning";
    return fmt::format("{}PREF_Fly_BonusBoxGenerate_{}", Match3FxFlyPath, kind);
}

// One side of the box, with a whole and a broken picture. Attribute: direction, the side's name.
class BonusBoxSideVisual final : public Component {
public:
    Direction GetDirection() const { return _direction; }

    void SetBraked(bool broken) {
        Block->SetActive(!broken);
        Brack->SetActive(broken);
    }

    Ref<Node> Block{this, "block"};
    Ref<Node> Brack{this, "brack"};

private:
    void Configure(const TemplateElement& element) override {
        std::string name;
        // Without the attribute the side stays TOPLEFT, which is not among the box's sides, so the
        // controller never picks this picture.
        if (!element.Read("direction", name)) return;

        const auto side = std::ranges::find(ChipModelBonusBox::Sides, name, SideName);
        if (side == std::end(ChipModelBonusBox::Sides)) element.Fail("no side of a bonus box is called " + name);
        _direction = *side;
    }

    Direction _direction = Direction::TOPLEFT;  // No side until the template names one.
};

class BonusBoxController final : public Component {
public:
    // Each of the four sides needs its picture.
    void Initialize() {
        const std::vector<BonusBoxSideVisual*> sides = GetNode().GetAllInChildren<BonusBoxSideVisual>();
        // The map is built anew on each call, so no pointers from an earlier binding stay. If two
        // pictures claim one side, the first found is used.
        _sides.clear();
        for (const Direction side : ChipModelBonusBox::Sides) {
            const auto found = std::ranges::find(sides, side, &BonusBoxSideVisual::GetDirection);
            if (found == sides.end()) throw std::runtime_error("the bonus box has no side " + SideName(side));
            _sides[side] = *found;
        }
    }

    // Throws std::out_of_range for a side not in the map, so Initialize has to come first.
    void SetState(Direction side, bool broken) { _sides.at(side)->SetBraked(broken); }

private:
    std::map<Direction, BonusBoxSideVisual*> _sides;
};
KAVRO_COMPONENT(BonusBoxSideVisual);
KAVRO_COMPONENT(BonusBoxController);

// Moves an icon from the box to the piece, then swaps the piece's look. It keeps references, so
// both models must live until the flight ends.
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
        // Progress past the end, say 1.04, counts as 1, so the curves are read only from 0 to 1.
        const float progress = Clamp01(Progress());
        _icon->GetNode().SetWorldPosition(
            Lerp(_startPos, _endPos, Timings::BonusBoxGenerateBonusMove.Evaluate(progress)));
        _icon->GetNode().SetScale(Timings::BonusBoxGenerateBonusScale.Evaluate(progress));
    }

private:
    void DoOnEnter() override {
        _icon = Core().ResourceManager->GetInstanceFromCache(IconPath(_newModel.GetChipModelBonusType()));
        // Places the icon at once; until the next update it would otherwise keep the position and
        // scale it came with from the cache.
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
    view.Initialize();
    // A side is broken when it is no longer locked, so a view made late shows the true state: with
    // TOP and LEFT locked, DOWN and RIGHT appear broken.
    for (const Direction side : Sides) view.SetState(side, std::ranges::count(_lockedSides, side) == 0);
}

VisualProcessBase* BonusBoxUnlockSide_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        // The flag is read when the cue runs. A hit on a side already broken plays no effect, and
        // setting its picture again changes nothing.
        if (_isUnlockSide) PlayFx(FXUnlockSideBonusBox + SideName(_hitDir), _model->RootChip->Pos);
        _model->SceneObject->Require<BonusBoxController>().SetState(_hitDir, true);
    });
}

VisualProcessBase* BonusBoxGenerateBonus_LogicProcess::GetVisualProcess() {
    // Both pointers are set only once CheckPreconditions and DoOnEnter have run, so this has to be
    // called after them.
    return New<BonusBoxGenerateBonus_VisualProcess>(_startPos, *_oldModel, *_newModel, DurationFrames());
}

}  // namespace Kavro::Match3
