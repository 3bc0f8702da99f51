#include "platform/scene/Stage.h"

#include <malloc.h>

#include <map>
#include <optional>

#include "platform/base/Clock.h"
#include "platform/base/Reset.h"
#include "platform/input/Input.h"
#include "platform/scene/Routine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/templates/Template.h"

namespace Kavro {

// The components that want a turn in each frame, in the order in which they were first enabled.
class ComponentRunner {
public:
    void Enlist(Component& component) {
        if (component._listed || (component._started && component._passes == 0)) return;
        component._listed = true;
        _components.push_back(&component);
    }

    void Update() { Pass(1, &Component::Update); }
    void LateUpdate() { Pass(2, &Component::LateUpdate); }
    void FixedUpdate() { Pass(4, &Component::FixedUpdate); }

    void StartNewcomers() {
        for (size_t i = 0; i < _components.size(); ++i) StartOnce(*_components[i]);
    }

    // Must run before destroyed components are freed.
    void DropIdle() {
        std::erase_if(_components, [](Component* component) {
            component->_listed = component->_running && component->_passes != 0;
            return !component->_listed;
        });
    }

private:
    static void StartOnce(Component& component) {
        if (component._running && !std::exchange(component._started, true)) Guarded([&] { component.Start(); });
    }

    void Pass(uint8_t pass, void (Component::*hook)()) {
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& component = *_components[i];
            StartOnce(component);
            if (component._running && (component._passes & pass)) Guarded([&] { (component.*hook)(); });
        }
    }

    std::vector<Component*> _components;
};

namespace {

struct StageState {
    ComponentRunner components;
    std::vector<std::shared_ptr<void>> destroyed;
    std::string sceneName;
    int sceneLoads = 0;
    double fixedTimeOwed = 0;
    bool paused = false, focused = true, quitRequested = false, sceneChanged = false, heapChurned = false;
    // What was last passed on to the listeners: none until the first report, which always passes.
    std::optional<bool> reportedPause;
    std::chrono::steady_clock::time_point stepBegan;
    // The `done` of scenes loaded in the previous frame, called once their components have started.
    std::vector<Callback<>> scenesLoaded;
    Signal<bool> pauseChanged, focusChanged;
    Signal<> quitting;
};

// Never freed, like the root: nodes must not be torn down among the statics at exit.
StageState& State() {
    static auto* state = new StageState;
    return *state;
}

auto& Systems() {
    static std::multimap<FramePhase, void (*)()> systems;
    return systems;
}

void RunSystems(FramePhase phase) {
    for (auto [system, end] = Systems().equal_range(phase); system != end; ++system) Guarded(system->second);
}

void AdvanceTime(float seconds) {
    Clock::Current().OnFrame(seconds);
    ++Time.frameCount;
    Time.unscaledDeltaTime = seconds;
    Time.unscaledTime += seconds;
    Time.deltaTime = std::min(seconds, Time.maximumDeltaTime) * Time.timeScale;
    Time.time += Time.deltaTime;
}

void RunFixedSteps() {
    StageState& state = State();
    const float frameDelta = std::exchange(Time.deltaTime, Time.fixedDeltaTime);
    for (state.fixedTimeOwed += frameDelta; state.fixedTimeOwed >= Time.fixedDeltaTime;) {
        state.fixedTimeOwed -= Time.fixedDeltaTime;
        state.components.FixedUpdate();
    }
    Time.deltaTime = frameDelta;
}

void FreeDestroyed() {
    // A destructor may destroy further nodes.
    do {
        State().components.DropIdle();
        const auto destroyed = std::exchange(State().destroyed, {});
    } while (!State().destroyed.empty());
}

// Pictures pass through buffers of some hundred kilobytes, which leave the allocator's pages full of holes; left alone,
// those pages stay resident and the game seems to grow with every level. A new scene, or a frame that has made new
// textures, is when most of them have just been freed.
void GiveBackFreePages() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void ClearScene() {
    while (Stage::Root().ChildCount() > 0) Stage::Root().DestroyChildren();
    FreeDestroyed();
}

const ResetRegistration resetScene(ResetPhase::Scene, ClearScene);
const ResetRegistration resetStage(ResetPhase::Work, [] {
    ClearScene();
    State() = {};
});

}  // namespace

FrameSystem::FrameSystem(FramePhase phase, void (*run)()) {
    Systems().emplace(phase, run);
}

void Stage::Step(float seconds) {
    State().stepBegan = std::chrono::steady_clock::now();
    ComponentRunner& components = State().components;
    AdvanceTime(seconds);
    RunSystems(FramePhase::Begin);
    components.StartNewcomers();
    // Before the updates, so that whoever waits on a load sees it done in this frame, not the next; what they build
    // starts before the updates too, as it would have had they been called a frame later.
    if (!State().scenesLoaded.empty()) {
        for (const Callback<>& done : std::exchange(State().scenesLoaded, {})) Guarded(done);
        components.StartNewcomers();
    }
    Input::Dispatch();
    RunFixedSteps();
    components.Update();
    RunSystems(FramePhase::Motion);
    AdvanceRoutines();
    components.LateUpdate();
    RunSystems(FramePhase::End);
    FreeDestroyed();
    const bool sceneChanged = std::exchange(State().sceneChanged, false);
    if (std::exchange(State().heapChurned, false) || sceneChanged) GiveBackFreePages();
}

std::chrono::steady_clock::time_point Stage::StepBegan() {
    return State().stepBegan;
}

void Stage::Run(float seconds) {
    for (long frames = std::lround(std::ceil(seconds * 60 - 1e-3f)); frames > 0; --frames) Step();
}

Node& Stage::Root() {
    static Node* const root = new Node;
    return *root;
}

Node& Stage::LoadScene(const std::string& name) {
    const Template scene = Template::Load("Scenes/" + name);
    for (Node* node : Root().Children()) {
        if (!node->IsKeptAcrossScenes()) node->Destroy();
    }
    State().sceneName = name;
    ++State().sceneLoads;
    State().sceneChanged = true;
    return scene.Instantiate();
}

void Stage::LoadSceneAsync(const std::string& name, const Owner* owner, Action done) {
    RunNextFrame(Owner::Process(), [name, done = Callback<>(owner, std::move(done))] {
        Guarded([&] { LoadScene(name); });
        // In the next frame, once the scene's components have started.
        State().scenesLoaded.push_back(done);
    });
}

const std::string& Stage::SceneName() {
    return State().sceneName;
}

void Stage::GiveBackFreedMemory() {
    State().heapChurned = true;
}

int Stage::SceneLoads() {
    return State().sceneLoads;
}

void Stage::SetPaused(bool paused) {
    State().paused = paused;
    if (State().reportedPause != paused) {
        State().reportedPause = paused;
        State().pauseChanged(paused);
    }
    // A paused game may never get another frame.
    if (paused) PlayerPrefs::Flush();
}

void Stage::SetFocused(bool focused) {
    if (focused != std::exchange(State().focused, focused)) State().focusChanged(focused);
}

bool Stage::IsPaused() {
    return State().paused;
}

Signal<bool>& Stage::PauseChanged() {
    return State().pauseChanged;
}

Signal<bool>& Stage::FocusChanged() {
    return State().focusChanged;
}

void Stage::RequestQuit() {
    State().quitRequested = true;
}

bool Stage::IsQuitRequested() {
    return State().quitRequested;
}

void Stage::Quit() {
    SetPaused(true);
    State().quitting();
    PlayerPrefs::Flush();
}

Signal<>& Stage::Quitting() {
    return State().quitting;
}

void Stage::FreeAtFrameEnd(std::shared_ptr<void> object) {
    State().destroyed.push_back(std::move(object));
}

void Stage::Enlist(Component& component) {
    State().components.Enlist(component);
}

}  // namespace Kavro
