/*
 * Lets logic and visual processes act on the scene in short calls. Effects and flying icons come
 * out of the resource manager's cache, while sounds and views are reached through guards that turn
 * a missing view, or a board without visuals, into no action. Masking a view rests on a component
 * that is added on demand and works against a rectangle fixed in the world. A flying icon keeps
 * its pooled object from Show on, and its setters work on that object.
 */
#include "match3/engine/view/BoardEffects.h"

#include "core/sound/SoundManager.h"

#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/ResourceManager.h"
#include "platform/draw/Mask.h"
#include "platform/motion/Animator.h"

namespace Kavro::Match3 {

namespace {

// Keeps its node's mask open above and below a rectangle that stands still in the world.
class OutsideMask : public Component {
public:
    void Follow(const Node& mask) {
        // The rectangle is read once, so later moves of the mask node have no effect here. The
        // direct LateUpdate call sets the mask up at once instead of in the next frame.
        _hidden = mask.WorldRect();
        LateUpdate();
    }

private:
    void LateUpdate() override {
        constexpr float Reach = 4;
        // Mask rectangles are local to the node, so the fixed world rectangle is converted anew as
        // the view moves. A local height from -0.5 to 0.5 leaves open the bands 0.5 to 4.5 and
        // -4.5 to -0.5.
        const Rect hidden = GetNode().LocalToWorld().Inverse()(_hidden);
        GetNode().GetOrAdd<Mask>().SetRects({{{-Reach, hidden.max.y}, {Reach, hidden.max.y + Reach}},
                                             {{-Reach, hidden.min.y - Reach}, {Reach, hidden.min.y}}});
    }

    Rect _hidden;
};

class CueProcess final : public VisualProcessBase {
public:
    CueProcess(Action onEnter, Action onExit) : _onEnter(std::move(onEnter)), _onExit(std::move(onExit)) {}

private:
    // Called without a test, so Cue needs a real first action; just the second may be empty.
    void DoOnEnter() override { _onEnter(); }

    void DoOnExit() override {
        if (_onExit) _onExit();
    }

    Action _onEnter;
    Action _onExit;
};

}  // namespace

VisualProcessBase* Cue(Action onEnter, Action onExit) {
    return New<CueProcess>(std::move(onEnter), std::move(onExit));
}

ReusableFxBase& PlayFx(const std::string& name, Vec3 pos) {
    ReusableFxBase& fx = Core().ResourceManager->GetFxInstanceFromCache(name);
    // Placed before it plays, since a pooled effect may still stand where it was last used.
    fx.GetNode().SetWorldPosition(pos);
    fx.Play();
    return fx;
}

ReusableFxBase& PlayFx(const std::string& name, IPoint cell) {
    return PlayFx(name, Match3Utils::GridToWorld(cell, Match3Constants::CommonDestroyFxZ));
}

void PlayBoardSound(SoundIds sound) {
    if (WithVisual() && sound != SoundIds::None) SoundManager::Instance().Play(sound);
}

void PlaceView(const VisualHolder& holder, Vec3 pos) {
    if (holder.SceneObject) holder.SceneObject->SetWorldPosition(pos);
}

void DestroyView(const VisualHolder& holder) {
    if (holder.SceneObject) holder.SceneObject->Destroy();
}

void ReturnToCache(const Handle<ReusableObject>& object) {
    if (object) object->ReturnToCache();
}

void TriggerAnimation(const VisualHolder& holder, std::string_view trigger) {
    if (!holder.SceneObject) return;
    if (auto* animator = holder.SceneObject->GetInChildren<Animator>()) animator->SetTrigger(trigger);
}

void SetAnimationBool(const VisualHolder& holder, std::string_view name, bool value) {
    if (!holder.SceneObject) return;
    if (auto* animator = holder.SceneObject->GetInChildren<Animator>()) animator->SetBool(name, value);
}

void VisualHelper::SetSpriteMaskIteractable(const VisualHolder& holder, const Node* mask) {
    Node* view = holder.SceneObject.Get();
    if (!view) return;

    if (mask) {
        view->GetOrAdd<OutsideMask>().Follow(*mask);
    } else if (auto* present = view->Get<OutsideMask>()) {
        present->Destroy();
        // Require can count on a mask, because Follow adds one in the same call that adds the
        // component.
        view->Require<Mask>().Destroy();
    }
}

void FlyingIcon::Show(const std::string& path, Vec2 pos) {
    Node* layer = Core().ResourceManager->FlightRoot();
    if (!layer) return;

    _object = Core().ResourceManager->GetInstanceFromCache(path, layer);
    MoveTo(pos);
    if (auto* fx = GetNode()->Get<ReusableFxBase>()) fx->Play();
}

void FlyingIcon::Hide() {
    ReturnToCache(_object);
}

void FlyingIcon::MoveTo(Vec2 pos) const {
    if (Node* node = GetNode()) node->SetWorldPosition(pos);
}

void FlyingIcon::SetAlpha(float alpha) const {
    // Clamped because a curve may overshoot: 1.1 becomes 1.
    if (Node* node = GetNode()) node->SetAlpha(Clamp01(alpha));
}

void FlyingIcon::SetRotation(float degrees) const {
    if (Node* node = GetNode()) node->SetRotation(degrees);
}

void FlyingIcon::SetScale(float scale) const {
    if (Node* node = GetNode()) node->SetScale(scale);
}

void FlyingIcon::Fly(Vec2 from, Vec2 to, float progress) const {
    // From x 100 to x 300, a curve value of 0.25 puts the icon at 150.
    MoveTo(Lerp(from, to, Timings::LevelTask_FlyElement_Speed.Evaluate(progress)));
    SetAlpha(Timings::LevelTask_FlyElement_Alpha.Evaluate(progress));
}

}  // namespace Kavro::Match3
