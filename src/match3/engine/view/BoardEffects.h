// The few verbs that twins are written in: play an effect or a sound, move or drop a view, fly an icon over the HUD.
#pragma once

#include <string>

#include "match3/engine/grid/VisualHolder.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/engine/view/ReusableObject.h"
#include "platform/base/Callback.h"

namespace Kavro {
enum class SoundIds;
}

namespace Kavro::Match3 {

class VisualProcessBase;

// A twin that only acts as its step begins and, if it is given a second action, as the step ends.
VisualProcessBase* Cue(Action onEnter, Action onExit = {});

// Takes a pooled effect by its name, places it and plays it. An effect at a cell is at the depth of destroy effects.
ReusableFxBase& PlayFx(const std::string& name, Vec3 pos);
ReusableFxBase& PlayFx(const std::string& name, IPoint cell);

// The rest does nothing when there is no view or object, or the board runs without views, so logic may call it too.

void PlayBoardSound(SoundIds sound);
void PlaceView(const VisualHolder& holder, Vec3 pos);
void DestroyView(const VisualHolder& holder);
void ReturnToCache(const Handle<ReusableObject>& object);

// Both act on the first animator of a view.
void TriggerAnimation(const VisualHolder& holder, std::string_view trigger);
void SetAnimationBool(const VisualHolder& holder, std::string_view name, bool value);

namespace VisualHelper {

// Hides the part of a view that is behind a node's rectangle, wherever the view moves; null shows all of it again.
void SetSpriteMaskIteractable(const VisualHolder& holder, const Node* mask);

}  // namespace VisualHelper

// A pooled picture on the HUD's flight layer, placed in screen pixels. Without a HUD it does nothing.
class FlyingIcon {
public:
    void Show(const std::string& path, Vec2 pos);
    void Hide();

    void MoveTo(Vec2 pos) const;
    void SetAlpha(float alpha) const;
    void SetRotation(float degrees) const;
    void SetScale(float scale) const;

    // The usual flight: by the timings' curves for speed and opacity.
    void Fly(Vec2 from, Vec2 to, float progress) const;

    // Null while it is hidden.
    Node* GetNode() const { return _object ? &_object->GetNode() : nullptr; }

private:
    Handle<ReusableObject> _object;
};

}  // namespace Kavro::Match3
