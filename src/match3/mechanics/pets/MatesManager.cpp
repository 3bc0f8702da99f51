/*
 * Charges the pet and spends its charge through pairs of processes: logic processes change the
 * model, and visual processes show the same event for the same time. A destroyed chip's token
 * carries one point to MateData, and the HUD view is refreshed when the token lands. Activation
 * empties the charge, then starts one child process for each bonus in the pet's list. Each child
 * pins a random plain chip, waits while the pet performs and throws, and puts the bonus chip in
 * its cell. The view is asked for anew at each use and may be absent, while the logic runs on
 * regardless.
 */
#include "match3/mechanics/pets/MatesManager.h"

#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/random/RandomUtils.h"
#include "match3/engine/chips/LogicFactory.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/petards/ChipModelPetard.h"
#include "match3/mechanics/pets/ChargingMateLinker.h"

namespace Kavro::Match3 {

using Match3Utils::GridToHud;

namespace {

// Stands for the pet, so that a token takes the same time on every screen.
constexpr IPoint MatePoint{3, -2};
constexpr float TokenCellsPerSecond = 10;

Vec2 MateHudPosition() {
    const ChargingMateLinker* view = Core().Screen->GetMateView();
    // Without a view the zero point stands in, so tokens still have somewhere to fly to and from.
    return view ? view->GetFlyCollectPos() : Vec2(0);
}

class ChargeCat_VisualProcess final : public VisualProcessBase {
public:
    ChargeCat_VisualProcess(IPoint startPos, const MateData& mate, int durationFrames)
        : VisualProcessBase(durationFrames), _startPos(startPos), _mate(mate) {}

    // From where the chip was when the token set off, to wherever the pet is now.
    void OnUpdate() override { _token.Fly(_start, MateHudPosition(), Progress()); }

private:
    void DoOnEnter() override {
        _start = GridToHud(_startPos);
        _token.Show(_mate.GetFlyPrefabName(), _start);
        _token.SetScale(1);
    }

    void DoOnExit() override {
        _token.Hide();
        // The gauge is refreshed only as the token lands, not when the chip is destroyed.
        if (ChargingMateLinker* view = Core().Screen->GetMateView()) view->OnValueChanged(_mate);
    }

    IPoint _startPos;
    Vec2 _start{0};
    // A reference, not a copy: the pet's data must outlive the flight, since the charge is read
    // from it at the end.
    const MateData& _mate;
    FlyingIcon _token;
};

// The pet performs, then throws the bonus onto its cell. A petard grows in its paws meanwhile.
class MateGenerateBonus_VisualProcess final : public VisualProcessBase {
public:
    // Both ends are taken as the pet chooses the chip: from the pet to the chip's cell.
    MateGenerateBonus_VisualProcess(const Chip& oldChip, Chip& newChip, BonusType bonus, int durationFrames)
        : VisualProcessBase(durationFrames),
          _oldChip(oldChip),
          _newChip(newChip),
          _bonus(bonus),
          _startPos(MateHudPosition()),
          _endPos(GridToHud(newChip.Pos)),
          _cellHeight(GridToHud(newChip.Pos + IPoint::UP).y - _endPos.y) {}

    void OnUpdate() override {
        constexpr float ThrowTime = Timings::MateActivateDelayBonusFly;
        const bool isPetard = _bonus == BonusType::PETARD;
        const bool isThrown = TimeSpent() >= ThrowTime;
        // A petard is shown from the first update so that it can grow; other bonuses appear only
        // at the throw. The node check keeps a token already on screen from being shown again.
        if (!_token.GetNode() && (isThrown || isPetard)) _token.Show(TokenPrefab(), _startPos);

        if (!isThrown) return _token.SetScale(Timings::MateGeneratePetardScale.Evaluate(TimeSpent() / ThrowTime));

        // Restarts the count from the throw. If the throw came at 1 second of 3, then 2 seconds
        // would give 0.5, halfway along the arc.
        const float progress = InverseLerp(ThrowTime, Timings::MateActivateDuration, TimeSpent());
        _token.MoveTo(Arc().At(progress));
        _token.SetScale(isPetard ? 1 : Timings::BonusBoxGenerateBonusScale.Evaluate(progress));
    }

private:
    void DoOnExit() override {
        // The old chip keeps its view until now, so it stays visible under the flying token and is
        // swapped for the bonus as the token lands.
        _token.Hide();
        PlayFx(Match3Constants::FxName_ChipGlow, _newChip.Pos);
        DestroyView(_oldChip);
        VisualFactory::CreateVisualChip(_newChip, SetVisualLevelParams::InGame);
    }

    std::string TokenPrefab() const {
        // The bonus is part of the template's name, and a petard adds its matching value, as it
        // has one template for each colour.
        const std::string path =
            fmt::format("{}PREF_Fly_MateGenerate_{}", Match3Constants::UiElementsPath_TaskFly_Path, _bonus);
        return _bonus == BonusType::PETARD ? fmt::format("{}_{}", path, _newChip.GetMatchingValue()) : path;
    }

    // Its top is one cell above the higher end.
    SplinePath Arc() const {
        // From (0, 100) to (200, 300) with cells 80 high, the middle point is (100, 380).
        return SplinePath({Vec3(_startPos, 0),
                           Vec3((_startPos.x + _endPos.x) / 2, std::max(_startPos.y, _endPos.y) + _cellHeight, 0),
                           Vec3(_endPos, 0)});
    }

    const Chip& _oldChip;
    Chip& _newChip;
    BonusType _bonus;
    Vec2 _startPos, _endPos;
    float _cellHeight;
    FlyingIcon _token;
};

// Does nothing when no plain chip is free.
class MateGenerateBonus_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit MateGenerateBonus_LogicProcess(BonusType bonus) : _bonus(bonus) {}

private:
    void DoOnEnter() override {
        const auto candidates =
            Core().Grid->GetChipsByFunc([](const Chip& chip) { return chip.IsValidForAddingBonusByMate(); });
        // With no candidate the timer is zero and _oldChip stays null, which also turns off the
        // exit step and the visual process.
        SetTimer(candidates.empty() ? 0 : Timings::MateActivateDuration);
        if (candidates.empty()) return;

        // Marked now, so that the next bonus of this activation takes another chip.
        _oldChip = RandomUtils::GetRandomElementFromList(*Core().Random, candidates);
        Pin(*_oldChip);

        // The bonus chip exists from the start, because the visual process needs its cell and
        // colour, but it enters the grid only on exit. It takes over the old chip's matching value
        // as its colour.
        _newChip = CreateBonusChip(_oldChip->Pos, static_cast<ChipColor>(_oldChip->GetMatchingValue()));
    }

    void DoOnExit() override {
        if (!_oldChip) return;

        // The pin belongs to the old chip, so it is released before the cell is given the new one;
        // the board is asked to settle only after the swap.
        Unpin(*_oldChip);
        Core().Grid->GetCell(_oldChip->Pos)->Chip = _newChip;
        RequestSettle();
    }

    VisualProcessBase* GetVisualProcess() override {
        // Depends on the choice made in DoOnEnter: asked any earlier, it would find no chip and
        // give no visual.
        return _oldChip ? New<MateGenerateBonus_VisualProcess>(*_oldChip, *_newChip, _bonus, DurationFrames())
                        : nullptr;
    }

    Chip* CreateBonusChip(IPoint pos, ChipColor color) const {
        // A petard has a chip model of its own, so it does not go through CreateBonus.
        if (_bonus == BonusType::PETARD) return LogicFactory::CreateChip<ChipModelPetard>(pos, color);
        return LogicFactory::CreateBonus(pos, _bonus, color);
    }

    BonusType _bonus;
    Chip* _oldChip = nullptr;
    Chip* _newChip = nullptr;
};

class ActivateMate_LogicProcess final : public ImmediateProcessBase {
public:
    explicit ActivateMate_LogicProcess(const std::vector<BonusType>& bonuses) : _bonuses(bonuses) {}

private:
    void DoOnEnter() override {
        // Emptied before any bonus is made, so a point that arrives during the performance counts
        // towards the next charge.
        Core().MatesManager->ActivateMate();
        for (const BonusType bonus : _bonuses) AddChildProcess(New<MateGenerateBonus_LogicProcess>(bonus));
        Analytics().IncrementVar(AnalyticsVar::MateUsed);
    }

    VisualProcessBase* GetVisualProcess() override {
        return Cue([] {
            if (ChargingMateLinker* view = Core().Screen->GetMateView()) view->OnActivate();
        });
    }

    // Refers to the caller's list, which must live as long as this process.
    const std::vector<BonusType>& _bonuses;
};

}  // namespace

MatesManager::MatesManager(const GameData* gameData, MateData* mate) : Mate(mate) {
    // If either is missing the list stays empty, and an activation then makes nothing.
    if (gameData && mate) _bonuses = mate->GetActivateBoosters(*gameData);
}

MateData* MatesManager::GetMateToChargeByChip(const Chip& chip) const {
    // The pet is tested first, so a level without one never looks at the chip. With a pet, the
    // chip must still have its top model.
    const bool charges =
        Mate && chip.TopModel()->IsValidForChargingCat() && chip.Properties.Color == static_cast<int>(Mate->Color);
    return charges ? Mate : nullptr;
}

// Ask for this only when there is a pet, since the process resets its charge without a null check.
LogicProcessBase* MatesManager::GetActivateMateProcess() const {
    return New<ActivateMate_LogicProcess>(_bonuses);
}

// The time comes from grid distance alone, so the layout of the screen cannot change when the
// point is added. The pet's data must not be null.
ChargeCat_LogicProcess::ChargeCat_LogicProcess(IPoint startPos, MateData* mateData)
    : LogicProcessTimedBase(IPoint::Distance(startPos, MatePoint) / TokenCellsPerSecond),
      _startPos(startPos),
      _mateData(mateData) {}

VisualProcessBase* ChargeCat_LogicProcess::GetVisualProcess() {
    return New<ChargeCat_VisualProcess>(_startPos, *_mateData, DurationFrames());
}

}  // namespace Kavro::Match3
