// The twins of a move: the hint that suggests it, the selection, the swap, and the merge into a bonus.
#include <algorithm>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Cell.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/input/SwapChip.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/matching/MatchSteps.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/engine/view/VisualFactory.h"
#include "platform/scene/Routine.h"

namespace Kavro::Match3 {

using Match3Constants::HintZ;
using Match3Utils::GridToWorld;

namespace {

// Keeps a new hint out of sight until the player has had time to think. Attribute: delay.
class HintController : public ReusableFxBase {
public:
    void Initialize() {
        OnHideHint();
        RunAfter(this, _delay, [this] { OnShowHint(); });
    }

    // A pooled mark on a cell, turned in the world's frame.
    void AddMark(const char* name, IPoint cell, float degrees) {
        Node& mark = Core().ResourceManager->GetFxInstanceFromCache(name, _marks.Get()).GetNode();
        mark.SetWorldPosition(GridToWorld(cell, HintZ));
        mark.SetRotation(degrees - GetNode().Rotation());
    }

    void Remove() {
        for (ReusableObject* mark : _marks->GetAllInChildren<ReusableObject>()) mark->ReturnToCache();
        ReturnToCache();
    }

private:
    void Configure(const TemplateElement& element) override { element.Read("delay", _delay); }

    void OnHideHint() { _content->SetActive(false); }

    void OnShowHint() {
        _content->SetActive(true);
        Play();
    }

    Ref<Node> _content{this, "content"};
    Ref<Node> _marks{this, "marks"};
    float _delay = 0;
};

class ShowHint_VisualProcess final : public VisualProcessBase {
public:
    explicit ShowHint_VisualProcess(Hint* hint) : _hint(hint), _cells(hint->MatchInfo.Points) {}

private:
    void DoOnEnter() override {
        const Move move = _hint->Move;
        Node& node = Core().ResourceManager->GetFxInstanceFromCache(Match3Constants::HintFx).GetNode();
        node.SetWorldPosition((GridToWorld(move.Pos1, HintZ) + GridToWorld(move.Pos2, HintZ)) / 2.0f);
        node.SetRotation(move.IsVertical() ? 0 : 90);
        _hint->SetSceneObject(&node);

        auto& controller = node.Require<HintController>();
        const bool makesBonus = _cells.size() > 3;
        Include(move.Pos1);
        if (makesBonus) {
            Include(move.Pos2);
            DrawBorders(controller);
        } else {
            std::erase(_cells, move.Pos2);
            for (const IPoint cell : _cells) controller.AddMark(Match3Constants::HintHighlightFx, cell, 0);
        }
        controller.Initialize();
    }

    void DrawBorders(HintController& controller) const {
        constexpr std::pair<IPoint, float> Sides[] = {
            {IPoint::UP, 0}, {IPoint::LEFT, 90}, {IPoint::RIGHT, -90}, {IPoint::Down, 180}};
        for (const IPoint cell : _cells) {
            for (const auto& [side, degrees] : Sides) {
                if (!Contains(cell + side)) controller.AddMark(Match3Constants::HintBorderFx, cell, degrees);
            }
        }
    }

    bool Contains(IPoint cell) const { return std::ranges::find(_cells, cell) != _cells.end(); }

    void Include(IPoint cell) {
        if (!Contains(cell)) _cells.push_back(cell);
    }

    Hint* _hint;
    std::vector<IPoint> _cells;
};

class SwapChip_VisualProcess final : public VisualProcessBase {
public:
    // The chips are in their new cells already.
    SwapChip_VisualProcess(Chip* chip1, Chip* chip2, int durationFrames)
        : VisualProcessBase(durationFrames),
          _chip1(chip1),
          _chip2(chip2),
          _pos1(GridToWorld(chip1->Pos)),
          _pos2(GridToWorld(chip2->Pos)) {}

    // The chip that the player moves passes in front.
    void OnUpdate() override {
        const float share = Timings::SwapChipMoveCurve.Evaluate(Progress());
        PlaceView(*_chip1, Lerp(_pos2, _pos1, share) + Vec3(0, 0, 1));
        PlaceView(*_chip2, Lerp(_pos1, _pos2, share));
    }

private:
    void DoOnEnter() override { OnUpdate(); }

    // A swap back has begun by now, and places the chips anew before they are drawn.
    void DoOnExit() override {
        PlaceView(*_chip1, _pos1);
        PlaceView(*_chip2, _pos2);
    }

    Chip* _chip1;
    Chip* _chip2;
    Vec3 _pos1;
    Vec3 _pos2;
};

// A chip's view is a bare node over its models' views; the copy is one too, beside it, with a copy of each model.
Node& CopyOf(const Node& view) {
    Node& copy = Node::Create(view.Name(), view.Parent());
    copy.SetLocalPosition(view.LocalPosition());
    copy.SetRotation(view.Rotation());
    copy.SetScale(view.Scale());
    for (int i = 0; i < view.ChildCount(); ++i) view.Child(i).Clone(&copy);
    return copy;
}

// Copies of the matched chips slide from where they are into the bonus cell, where the bonus appears.
class HandleMatch_VisualProcess final : public VisualProcessBase {
public:
    HandleMatch_VisualProcess(const std::vector<Handle<Node>>& gos, Chip* bonus)
        : VisualProcessBase(FrameManager::TimeToFrames(Timings::ChipMergerBonusGenerateDuration)),
          _bonus(bonus),
          _endPos(GridToWorld(bonus->Pos, 0)) {
        for (const Handle<Node>& go : gos) {
            // The hits of the entry may have taken a view away already; a dead handle must not be touched.
            if (!go) continue;
            Node& copy = CopyOf(*go);
            _copies.emplace_back(copy, copy.WorldPosition());
        }
    }

    void OnUpdate() override {
        if (Progress() >= 1) return DoOnExit();

        const float share = Timings::MatchMergeMoveCurve.Evaluate(Progress());
        for (const auto& [copy, start] : _copies) copy->SetWorldPosition(Lerp(start, _endPos, share));
    }

private:
    void DoOnEnter() override {
        VisualFactory::CreateVisualChip(*_bonus, SetVisualLevelParams::InGame);
        OnUpdate();
    }

    void DoOnExit() override {
        for (const auto& [copy, start] : _copies) copy->Destroy();
        _copies.clear();
    }

    Chip* _bonus;
    Vec3 _endPos;
    std::vector<std::pair<Handle<Node>, Vec3>> _copies;
};

}  // namespace

KAVRO_COMPONENT(HintController);

VisualProcessBase* ShowHint_LogicProcess::GetVisualProcess() {
    return New<ShowHint_VisualProcess>(_hint);
}

VisualProcessBase* HideHint_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        if (const Handle<Node> view = std::exchange(_hint->SceneObject, nullptr))
            view->Require<HintController>().Remove();
    });
}

VisualProcessBase* SetSelectedChip_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        if (Node* old = Core().ResourceManager->BoardRoot().FindByPath(Match3Constants::SelectedChipFx)) {
            old->Require<ReusableObject>().ReturnToCache();
        }
        if (!_pos.IsNAN()) PlayFx(Match3Constants::SelectedChipFx, GridToWorld(_pos, HintZ));
    });
}

VisualProcessBase* HandleMatchMerge_LogicProcess::GetVisualProcess() {
    return _bonusChip ? New<HandleMatch_VisualProcess>(_gos, _bonusChip) : nullptr;
}

VisualProcessBase* SwapChip_LogicProcess::GetVisualProcess() {
    return New<SwapChip_VisualProcess>(_chip1, _chip2, DurationFrames());
}

}  // namespace Kavro::Match3
