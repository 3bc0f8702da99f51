/*
 * Builds the step that shows a collected element flying from the board to its goal's icon. Each
 * logic step fixes its length in its constructor, before any picture exists, and its
 * GetVisualProcess fills a Flight with the start, curves, turning and sounds. One visual process
 * plays them all, so the kinds of flight differ only in that data. It shows the icon on entry,
 * moves it in each update, and on exit hides it and tells the screen that the element has arrived.
 */
#include "match3/mechanics/flights/GoalFlights.h"

#include <algorithm>
#include <cmath>

#include "core/random/Random.h"
#include "core/sound/SoundIds.h"
#include "match3/engine/chips/ChipModelBase.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"

namespace Kavro::Match3 {

using Match3Utils::GridToWorld;

namespace {

// Stands for the goal panel, so that a flight takes the same time on every screen.
constexpr IPoint GoalPanelPoint{9, -5};
constexpr float GoldbarFlightDuration = 2;

// The curve gives the length for the distance, and the multiplier stretches it at random. With a
// multiplier of 0.5 and a draw of 0.4, a flight of 1 second lasts 1.2.
float DrawFlightDuration(IPoint pos, const ICollecableInUI& element) {
    const float duration = element.GetFlyDurationByDistanceCurve().Evaluate(IPoint::Distance(pos, GoalPanelPoint));
    const float multiplier = element.GetFlyMaxDurationMultiplier();
    // Returns before the draw, so elements of fixed length leave the level's random sequence as it
    // was.
    if (multiplier == 0) return duration;
    return duration * (1 + multiplier * static_cast<float>(Core().Random->NextDouble()));
}

// Counts from the positive x axis towards positive y, so (1, 0) gives 0 and (0, 1) gives 90.
float DegreesOf(Vec2 direction) {
    return std::atan2(direction.y, direction.x) * RadToDeg;
}

// Upright never turns the icon, NoseToGoal aims it at what is left of the way, and AlongLeap
// follows the movement since the last frame.
enum class Heading { Upright, NoseToGoal, AlongLeap };

struct Flight {
    const LevelTaskProgressBase* Task;
    std::string FlyPrefab;
    Vec3 Start;  // In the world.
    // One curve for each axis: where they differ the path bends, and where they are the same it is
    // a straight line.
    const Curve* CurveX;
    const Curve* CurveY;

    float Wait = 0;  // Seconds at the start, which count towards the step's length.
    Heading Turns = Heading::Upright;
    bool Fades = true;
    bool MayOvershoot = true;
    SoundIds StartSound = SoundIds::None;
    SoundIds EndSound = SoundIds::None;
};

Flight FlightOf(const LevelTaskProgressBase* task, IPoint pos, const ICollecableInUI& element) {
    return {task, element.GetFlyUiElementName(), GridToWorld(pos), &element.GetFlyCurveX(), &element.GetFlyCurveY()};
}

class CollectLevelTask_Fly_VisualProcess final : public VisualProcessBase {
public:
    CollectLevelTask_Fly_VisualProcess(Flight flight, int durationFrames)
        : VisualProcessBase(durationFrames), _flight(std::move(flight)) {}

    // Both ends are read again in every frame, as the screen may turn.
    void OnUpdate() override {
        Node* node = _icon.GetNode();
        if (!node || TimeSpent() < _flight.Wait) return;

        // The wait is cut off the front of the step. With a wait of 0.5 in a step of 2 seconds,
        // progress is still 0 at 0.5 and reaches one half at 1.25.
        const float progress = InverseLerp(_flight.Wait, DurationTime, TimeSpent());
        Vec2 share{_flight.CurveX->Evaluate(progress), _flight.CurveY->Evaluate(progress)};
        // The curves may leave the range from 0 to 1, which carries the icon behind its start or
        // past its goal. The clamp stops that on both axes.
        if (!_flight.MayOvershoot) share = glm::clamp(share, 0.0f, 1.0f);

        const Vec2 before = node->WorldPosition();
        const Vec2 start = Match3Utils::WorldToHud(_flight.Start);
        // Takes off the offset from the node's pivot to the centre of its picture, so that the
        // centre and not the pivot lands on the icon.
        const Vec2 end = Vec2(Core().Screen->GetTaskIconPos(*_flight.Task)) - (node->WorldRect().Center() - before);
        const Vec2 pos = start + (end - start) * share;

        _icon.MoveTo(pos);
        if (_flight.Fades) _icon.SetAlpha(Timings::LevelTask_FlyElement_Alpha.Evaluate(progress));

        // At the goal no direction is left, so the icon keeps its last angle instead of snapping
        // to 0.
        if (_flight.Turns == Heading::NoseToGoal && pos != end) {
            // Doubling the horizontal part flattens the tilt: a direction of (1, 1) gives about 27
            // degrees instead of 45.
            _icon.SetRotation(DegreesOf((end - pos) * Vec2(2, 1)));
        } else if (_flight.Turns == Heading::AlongLeap && pos != before) {
            // Movement towards positive y means no turn and movement to the right means -90. The
            // clamp holds any other direction to that quarter, so a leap to the left stays at 0.
            _icon.SetRotation(std::clamp(DegreesOf(pos - before) - 90, -90.0f, 0.0f));
        }
    }

private:
    void DoOnEnter() override {
        PlayBoardSound(_flight.StartSound);
        _icon.Show(_flight.FlyPrefab, Match3Utils::WorldToHud(_flight.Start));
    }

    void DoOnExit() override {
        PlayBoardSound(_flight.EndSound);
        _icon.Hide();
        Core().Screen->OnChipCollected(*_flight.Task);
    }

    Flight _flight;
    FlyingIcon _icon;
};

}  // namespace

// The extra time is added after the random stretch, so it keeps its exact length.
CollectLevelTask_Fly_LogicProcess::CollectLevelTask_Fly_LogicProcess(LevelTaskProgressBase* task, IPoint pos, int delta,
                                                                     const ICollecableInUI& element,
                                                                     float extraDuration)
    : ChangeLevelTaskValue_LogicProcess(task, delta, DrawFlightDuration(pos, element) + extraDuration),
      _pos(pos),
      _collectableElement(element) {}

VisualProcessBase* CollectLevelTask_Fly_LogicProcess::GetVisualProcess() {
    return New<CollectLevelTask_Fly_VisualProcess>(FlightOf(_task, _pos, _collectableElement), DurationFrames());
}

VisualProcessBase* CollectLevelTaskFishFly_LogicProcess::GetVisualProcess() {
    Flight flight = FlightOf(_task, _pos, _collectableElement);
    flight.Turns = Heading::NoseToGoal;
    return New<CollectLevelTask_Fly_VisualProcess>(std::move(flight), DurationFrames());
}

// The wait adds nothing to the duration here, so unless the caller passes extra time the crouch
// shortens the flight itself.
VisualProcessBase* CollectLevelTaskToadFly_LogicProcess::GetVisualProcess() {
    Flight flight = FlightOf(_task, _pos, _collectableElement);
    flight.Wait = Timings::ToadCollectDelay;
    flight.Turns = Heading::AlongLeap;
    return New<CollectLevelTask_Fly_VisualProcess>(std::move(flight), DurationFrames());
}

// Lengthens the step by the same delay that GetVisualProcess sets as the wait, so the flight keeps
// its full time. The two must change together.
CollectLevelTaskOwlFly_LogicProcess::CollectLevelTaskOwlFly_LogicProcess(LevelTaskProgressBase* task, IPoint pos,
                                                                         int delta, const ICollecableInUI& owl)
    : CollectLevelTask_Fly_LogicProcess(task, pos, delta, owl, Timings::OwlCollectDelay) {}

VisualProcessBase* CollectLevelTaskOwlFly_LogicProcess::GetVisualProcess() {
    Flight flight = FlightOf(_task, _pos, _collectableElement);
    flight.Wait = Timings::OwlCollectDelay;
    flight.MayOvershoot = false;
    flight.StartSound = SoundIds::Glass1Owl;
    return New<CollectLevelTask_Fly_VisualProcess>(std::move(flight), DurationFrames());
}

// Starts at the book's own place in the world, while the duration was measured from the shelf's
// cell. The colour number ends the prefab's name.
VisualProcessBase* CollectLevelTaskBookFly_LogicProcess::GetVisualProcess() {
    using namespace Match3Constants;

    Flight flight{_task, fmt::format("{}{}{}", UiElementsPath_TaskFly_Path, PREF_Fly_Book, _bookColor), _bookPos,
                  &_collectableElement.GetFlyCurveX(), &_collectableElement.GetFlyCurveY()};
    flight.Fades = false;
    return New<CollectLevelTask_Fly_VisualProcess>(std::move(flight), DurationFrames());
}

// The length is fixed, so neither distance nor the random source plays a part.
CollectLevelTaskGoldbarFly_LogicProcess::CollectLevelTaskGoldbarFly_LogicProcess(LevelTaskProgressBase* task,
                                                                                 IPoint pos, std::string flyPrefab,
                                                                                 int delta)
    : ChangeLevelTaskValue_LogicProcess(task, delta, GoldbarFlightDuration),
      _pos(pos),
      _flyPrefab(std::move(flyPrefab)) {}

VisualProcessBase* CollectLevelTaskGoldbarFly_LogicProcess::GetVisualProcess() {
    // Both axes share this curve, so the bar goes in a straight line and the curve sets only its
    // pace.
    const Curve* speed = &Timings::LevelTask_FlyGoldbarSpeed.Get();
    Flight flight{_task, _flyPrefab, GridToWorld(_pos), speed, speed};
    flight.Fades = false;
    flight.EndSound = SoundIds::UndertileTask;
    return New<CollectLevelTask_Fly_VisualProcess>(std::move(flight), DurationFrames());
}

}  // namespace Kavro::Match3
