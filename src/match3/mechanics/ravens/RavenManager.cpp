/*
 * Gathers a level's ravens when it loads, tells when none of them is asleep, and then builds one
 * process that hits them all. That process takes the whole list with it, so the same ravens are
 * not sent off twice. The flight has two halves: the logic process draws a duration from the
 * manager's own random source, and the visual process moves a cached object over that many frames.
 */
#include "match3/mechanics/ravens/RavenManager.h"

#include <algorithm>

#include "core/random/RandomUtils.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/ravens/ChipModelRaven.h"

namespace Kavro::Match3 {

namespace {

using namespace Match3Constants;

class RavenFly_VisualProcess final : public VisualProcessBase {
public:
    // The course is fixed here: ten cells along the first axis and a random offset on the second.
    // From cell (2, 5) an offset of -1 gives the end (12, 4). The draw comes from GlobalRandom and
    // so does not advance the manager's _timing.
    RavenFly_VisualProcess(IPoint startCell, int durationFrames)
        : VisualProcessBase(durationFrames),
          _startCell(startCell),
          _startPos(Match3Utils::GridToWorld(startCell, FlyRavenMoveZ)),
          _endPos(Match3Utils::GridToWorld(startCell + IPoint{10, GlobalRandom().NextRange(-3, 4)}, FlyRavenMoveZ)) {}

    void OnUpdate() override {
        _go->GetNode().SetWorldPosition(Lerp(_startPos, _endPos, Timings::RavenFlyCurve.Evaluate(Clamp01(Progress()))));
    }

private:
    void DoOnEnter() override {
        _go = Core().ResourceManager->GetInstanceFromCache(PREF_FX_Raven_Fly);
        _go->GetNode().SetWorldPosition(_startPos);
        PlayFx(PREF_FX_Destroy_Raven, _startCell);
    }

    void DoOnExit() override { ReturnToCache(_go); }

    IPoint _startCell;
    Vec3 _startPos;
    Vec3 _endPos;
    Handle<ReusableObject> _go;
};

}  // namespace

void RavenManager::OnLevelLoaded() {
    Core().Grid->ForeachExistingChip([this](const Chip& chip) {
        if (chip.Properties.HasRaven) _ravens.push_back(chip.FindModel<ChipModelRaven>());
    });
}

bool RavenManager::CheckNeedRavensFlyAway() const {
    // The test for an empty list is needed because none_of is true of no ravens at all.
    return !_ravens.empty() && std::ranges::none_of(_ravens, &ChipModelRaven::IsAsleep);
}

LogicProcessTimedBase* RavenManager::GetRavensFlyAwayProcess() {
    const auto& reason = *New<HitReasonRavenFlyAway>(HitReasonBase::HitId());

    auto* flyAway = New<EmptyProcess>();
    // The exchange empties _ravens before the hits are built, so CheckNeedRavensFlyAway answers
    // false from here on.
    for (const ChipModelRaven* raven : std::exchange(_ravens, {})) {
        flyAway->AddChildProcess(New<HitCell_LogicProcess>(Core().Grid->GetCell(raven->RootChip->Pos), reason));
    }
    return flyAway;
}

float RavenManager::DrawSeconds(float min, float max) {
    return RandomUtils::RandomFromRange(_timing, min, max);
}

void RavenFly_LogicProcess::DoOnEnter() {
    SetTimer(Core().RavenManager->DrawSeconds(Timings::RavenMinFlyAwayDuration, Timings::RavenMaxFlyAwayDuration));
}

VisualProcessBase* RavenFly_LogicProcess::GetVisualProcess() {
    // The frame count rests on the timer that DoOnEnter sets, so the view lasts as long as the
    // logic.
    return New<RavenFly_VisualProcess>(_startCell, DurationFrames());
}

}  // namespace Kavro::Match3
