// The frame loop and the scene that it runs.
#pragma once

#include <chrono>

#include <string>
#include <vector>

#include "platform/base/Callback.h"
#include "platform/scene/Node.h"

namespace Kavro {

// A frame runs: Begin, input, the fixed steps, updates, Motion, routines and delays, late updates, End.
enum class FramePhase { Begin, Motion, End };

// At namespace scope: gives a platform service its turn in every frame, for the life of the process.
struct FrameSystem {
    FrameSystem(FramePhase phase, void (*run)());
};

class Stage {
public:
    // Runs one frame that took `seconds`. It draws nothing: the window, or a screenshot, does that.
    static void Step(float seconds = 1.0f / 60);
    // When the latest Step() began, on the steady clock.
    static std::chrono::steady_clock::time_point StepBegan();
    // Runs frames of a sixtieth of a second until `seconds` have passed.
    static void Run(float seconds);

    // The parent of all root nodes.
    static Node& Root();
    template <class T>
    static T* Find() {
        return Root().GetInChildren<T>();
    }

    // Destroys the root nodes that are not kept across scenes and builds the template "Scenes/<name>".
    static Node& LoadScene(const std::string& name);
    // The same in a later frame. The scene loads even if the owner ends meanwhile; `done` is also called after a
    // failure, which is logged. It comes in the frame after the load, once the scene's components have started and
    // before that frame's updates, so that what waits on the load goes on in that frame.
    static void LoadSceneAsync(const std::string& name, const Owner* owner, Action done);
    static const std::string& SceneName();
    // How many scenes have been loaded: a change tells that what was drawn before has gone.
    static int SceneLoads();
    // For a frame that has let go of many large buffers, as one that made pictures into textures does: at its end the
    // allocator's free pages go back to the system, as they do after a new scene.
    static void GiveBackFreedMemory();

    // The window or a test reports these; listeners hear each change once, and the first pause report whatever it is.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    static bool IsPaused();
    static Signal<bool>& PauseChanged();
    static Signal<bool>& FocusChanged();

    // Asks the program to end after this frame.
    static void RequestQuit();
    static bool IsQuitRequested();
    // Pauses, then tells the listeners of Quitting(): the last chance to write files.
    static void Quit();
    static Signal<>& Quitting();

private:
    friend class Node;
    friend class Component;

    static void FreeAtFrameEnd(std::shared_ptr<void> object);
    static void Enlist(Component& component);
};

}  // namespace Kavro
