// Touches and keys of the current frame, ray casts, and the door through which the window and tests feed them in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Callback.h"
#include "platform/base/Enum.h"
#include "platform/input/Pointer.h"

namespace Kavro {

class DrawList;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0}, deltaPosition{0};
};

// The letters are the keys of the letters alone, without Ctrl, Alt or the system's key; with Ctrl, A, C, V and X are
// the text's SelectAll, Copy, Paste and Cut.
KAVRO_ENUM(Key, Back, Enter, Backspace, Delete, Left, Right, Home, End, Paste, SelectAll, Copy, Cut, Space, A, B, C, D,
           E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z)

namespace Input {

// The mouse is finger 0 from its press through its release. A touch begins and ends in different frames.
const std::vector<Touch>& Touches();
// Whether no finger is down and nothing was pressed, scrolled or typed in this frame.
bool IsIdle();
// Notches of the wheel in this frame.
Vec2 ScrollDelta();
// Whether the key went down in this frame and no text field took it. Escape is Key::Back.
bool WasPressed(Key key);

struct Hit {
    Node* node;
    bool onCanvas;
};
// The nodes whose graphics are at the screen point, from the top down.
std::vector<Hit> Raycast(Vec2 screenPoint);
bool IsOverCanvas(Vec2 screenPoint);
// The node that a press at the screen point would go to; null when none would take it.
Node* PressTargetAt(Vec2 screenPoint);
// Answers as PressTargetAt does, for many points of a scene that does not change meanwhile, and looks at the scene
// only once.
class PressTargets {
public:
    PressTargets();
    ~PressTargets();
    PressTargets(const PressTargets&) = delete;
    PressTargets& operator=(const PressTargets&) = delete;

    Node* At(Vec2 screenPoint) const;

private:
    mutable std::unique_ptr<const DrawList> _list;
};

// Whoever has the keyboard. It is let go when the owner ends.
struct TextReceiver {
    Callback<const std::string&> typed;
    Callback<const std::string&> composing;  // the unfinished text of an input method
    Callback<Key> keyPressed;
    Rect area;  // on the screen, for the input method's window
};
void SetTextReceiver(TextReceiver receiver);
const TextReceiver& CurrentTextReceiver();
// What lies over the whole game, as a phone's own dialogs do, has the keys before any text field or window: while the
// owner lives, every key goes to it alone.
void SetKeyCatcher(Callback<Key> catcher);

// How far a pointer must travel before a press becomes a drag; 10 at first.
void SetDragThreshold(float pixels);

// Told of every press before its target is.
Signal<const PointerEvent&>& Pressed();

// Each of these takes effect at the start of the next frame.
void Press(Vec2 position, int fingerId = 0);
void Move(Vec2 position, int fingerId = 0);
void Release(Vec2 position, int fingerId = 0);
void CancelTouches();
void Scroll(Vec2 position, Vec2 notches);
void PressKey(Key key);
void Type(std::string text);
void Compose(std::string text);

// The frame loop's part.
void Dispatch();

}  // namespace Input
}  // namespace Kavro
