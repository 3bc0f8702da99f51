#include "GameDriver.h"

#include "ServicesHost.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>
#include <thread>

#include "app/GameHolder.h"
#include "app/startup/FirstStates.h"
#include "core/Constants.h"
#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "platform/base/HandOffs.h"
#include "platform/base/Reset.h"
#include "platform/controls/Button.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/input/Input.h"
#include "platform/network/Http.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Screen.h"
#include "playtest/LiveServices.h"
#include "session/GameSession.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr float FrameSeconds = 1.0f / 60;
// Services not hosted here, or behind something put in front of them, answer in real time, while the game's own waits
// for them (a bundle's download, a request's time-out) count frames. While a request to them is out, the fast clock
// runs at most this many times faster than the wall clock, so that those waits mean on a busy machine what they mean on
// a player's.
constexpr float MostSpeedWhileAnswersAreDue = 8;

void StepFrame() {
    Stage::Step(FrameSeconds);
    if (Http::HasPendingRequests() && GameDriver::KeepsRealTimeFloor())
        std::this_thread::sleep_for(std::chrono::duration<float>(FrameSeconds / MostSpeedWhileAnswersAreDue));
}
// Longer than the guard that buttons keep against a double tap.
constexpr float PauseAfterInput = 0.15f;
constexpr char ClockFileName[] = "playtest-clock";

void CompleteTutorials(GameSession& session) {
    TutorialsState& tutorials = session.PlayerProgress().TutorialsState;

    using State = TutorialsState;
    for (const auto flag : {&State::IntroTutorialLevelCompleted,
                            &State::IntroTutorialLevelCutsceneSeen,
                            &State::IntroTutorialDisenchantCompleted,
                            &State::IntroTutorialCompleted,
                            &State::IntroShowQuestTutorialCompleted,
                            &State::IntroCollectMaterialTutorialCompleted,
                            &State::IntroFindMaterialTutorialCompleted,
                            &State::IntroBriefingTutorialCompleted,
                            &State::UnlockBlastTutorialCompleted,
                            &State::UnlockStarTutorialCompleted,
                            &State::UnlockLightningTutorialCompleted,
                            &State::TrickHummerTutorialCompleted,
                            &State::TrickBombTutorialCompleted,
                            &State::TrickColorTutorialCompleted,
                            &State::TrickGloveTutorialCompleted,
                            &State::PrizePieceTutorialCompleted,
                            &State::UnlockMateTutorialCompleted,
                            &State::CollectionsTutorialCompleted,
                            &State::CollectionsNewTutorialCompleted,
                            &State::TROMatch3TutorialCompleted,
                            &State::TROMapTutorialCompleted,
                            &State::TOAMatch3TutorialCompleted,
                            &State::TOMLeaderboardTutorialCompleted,
                            &State::BPTutorialCompleted,
                            &State::ClansTutorialCompleted,
                            &State::SEBlockersBriefingTutorialCompleted}) {
        tutorials.*flag = true;
    }
    tutorials.Match3MateTutorialCompleted = EnumValues<MateId>();

    for (const auto& mechanic : session.GameData.Templates().GetMatch3MechanicPreviewTemplates()) {
        if (!tutorials.IsMatch3MechanicTutorialComplete(mechanic.Id))
            tutorials.SetMatch3MechanicTutorialComplete(mechanic.Id);
    }
}

// Where a finger reaches the node: its middle if that is free, else some other part of it.
std::optional<Vec2> ReachablePoint(const Node& node, const Input::PressTargets& targets) {
    const Rect rect = ScreenRect(node);
    for (const float y : {0.5f, 0.25f, 0.75f, 0.02f, 0.98f}) {
        for (const float x : {0.5f, 0.25f, 0.75f, 0.02f, 0.98f}) {
            const Vec2 point = glm::mix(rect.min, rect.max, Vec2(x, y));
            const bool isOnScreen = point == glm::clamp(point, Vec2(0), Screen::Size());
            if (isOnScreen && targets.At(point) == &node) return point;
        }
    }
    return std::nullopt;
}

std::optional<Vec2> ReachablePoint(const Node& node) {
    return ReachablePoint(node, Input::PressTargets());
}

bool TakesTaps(const Node& node) {
    const auto* button = node.Get<Button>();
    return node.IsActiveInHierarchy() && node.Get<IPressHandler>() &&
           (button ? button->TakesPresses() : node.IsInteractable());
}

// The test only looks, so the children are walked in place: a copy of each list costs more than the walk itself in a
// scene of many thousand nodes, such as a long inbox.
void CollectNodes(Node& parent, const std::function<bool(Node&)>& isWanted, std::vector<Node*>& into) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
        Node& node = parent.Child(i);
        if (!node.IsActiveSelf()) continue;
        if (isWanted(node)) into.push_back(&node);
        CollectNodes(node, isWanted, into);
    }
}

// The wanted node that CollectNodes would list last, found from the end so that the rest need not be looked at.
Node* FindLast(Node& parent, const std::function<bool(Node&)>& isWanted) {
    for (int i = parent.ChildCount() - 1; i >= 0; --i) {
        Node& node = parent.Child(i);
        if (!node.IsActiveSelf()) continue;
        if (Node* found = FindLast(node, isWanted)) return found;
        if (isWanted(node)) return &node;
    }
    return nullptr;
}

bool IsCalled(const Node& node, std::string_view name) {
    if (node.Id() == name || node.Name() == name) return true;
    const auto* window = node.Get<UiBase>();
    return window && TypeName(typeid(*window)) == name;
}

// The last name is the node's own, and the others those of ancestors, outermost first.
bool Matches(const Node& node, std::span<const std::string_view> path) {
    if (path.empty() || !IsCalled(node, path.back())) return false;

    auto names = path.first(path.size() - 1);
    for (const Node* above = node.Parent(); above && !names.empty(); above = above->Parent()) {
        if (IsCalled(*above, names.back())) names = names.first(names.size() - 1);
    }
    return names.empty();
}

// The child indices that lead from the root to the node, which order nodes as a walk of the scene meets them; none
// for a node outside the scene.
std::optional<std::vector<int>> PlaceInScene(const Node& node) {
    std::vector<int> place;
    const Node* at = &node;
    for (; at != &Stage::Root(); at = at->Parent()) {
        if (!at || !at->Parent()) return std::nullopt;
        place.push_back(at->SiblingIndex());
    }
    std::ranges::reverse(place);
    return place;
}

}  // namespace

bool GameDriver::KeepsRealTimeFloor() {
    // Offline, nothing answers at all.
    return !Http::AreLoopbackRequestsSettled() && Http::IsNetworkReachable();
}

GameDriver::GameDriver() : _isTemporary(true) {
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("harrowmire-playtest-{}", getpid());
    std::filesystem::remove_all(folder);
    UseFolder(folder);
}

GameDriver::GameDriver(const std::filesystem::path& dataFolder) {
    UseFolder(dataFolder);

    const auto milliseconds =
        Parsing::TryLong(Files::Read(_folder / ClockFileName, Files::SmallFileMaxBytes).value_or(""));
    if (milliseconds) _clock->Set(WallTime(std::chrono::milliseconds(*milliseconds)));
}

GameDriver::~GameDriver() {
    Guarded([this] {
        Quit();
        _services.reset();
        if (_isTemporary) std::filesystem::remove_all(_folder);
    });
    Files::SetDataFolder(_previousFolder);
}

void GameDriver::UseFolder(const std::filesystem::path& folder) {
    _folder = std::filesystem::absolute(folder);
    // As the game itself: two copies on one folder would write over each other's progress.
    _lock.emplace(_folder);
    if (_lock->IsHeldByAnother())
        throw std::runtime_error("Harrowmire is already running on the data folder " + _folder.string());
    _previousFolder = Files::DataFolder();
    Files::SetDataFolder(_folder);

    // The device's id seeds the player's luck, and a run must come out the same each time.
    const auto idFile = _folder / "device_id";
    if (!std::filesystem::exists(idFile)) Files::WriteAtomic(idFile, "0123456789abcdef0123456789abcdef");

    _clock = dynamic_cast<ManualClock*>(&Clock::Current());
    if (!_clock) _clock = &_ownClock.emplace();
    _services = std::make_unique<ServicesHost>(_folder, *_clock);
}

void GameDriver::Launch() {
    if (std::exchange(_isRunning, true)) throw std::logic_error("The game is running already");

    _services->PrepareLaunch();
    // The frames do not move on before what the game's threads hand back to it is there: on the fast clock a busy
    // machine would have it come frames later.
    HandOffs::SetAwaited(true);
    LiveServices::Apply();
    GameHolder::Launch();
    StepFrame();
}

void GameDriver::Boot(const BootOptions& options) {
    if (options.SkipFirstRun) {
        PlayerPrefs::SetInt(GDPRAcceptState::GdprPrefKey, 1);
        PlayerPrefs::SetInt(Constants::IsVideoIntroSeenFlag, 1);
    }

    Launch();
    if (IsOpen("StartupNoticeUI")) Tap("okButton");

    // The web build has no legacy sync, and passes straight on to the town's loader.
    WaitForState(Constants::CurrentPlatformIsFacebook() ? "InitialTownLoaderState" : "InitialLegacySyncState");
    if (options.SkipTutorials) CompleteTutorials(Session());
    if (options.Prepare) options.Prepare(Session());
    Session().PlayerProgress().SavePlayerProgress();

    WaitForState("TownState");
}

void GameDriver::Quit() {
    if (!std::exchange(_isRunning, false)) return;

    Stage::Quit();
    ResetProcess();
    KeepClock();
}

void GameDriver::KeepClock() const {
    if (!_isTemporary)
        Files::WriteAtomic(_folder / ClockFileName, std::to_string(_clock->Now().time_since_epoch().count()));
}

GameSession& GameDriver::Session() const {
    GameSession* session = GameHolder::CurrentSession();
    if (!session) throw std::logic_error("There is no session");
    return *session;
}

std::string GameDriver::StateName() const {
    const GameSession* session = GameHolder::CurrentSession();
    const GameStateBase* state = session ? session->FSM.CheatGetCurrentState() : nullptr;
    return state ? state->Name() : "";
}

void GameDriver::Wait(float seconds) {
    for (long frames = std::lround(std::ceil(seconds / FrameSeconds - 1e-3f)); frames > 0; --frames) StepFrame();
}

void GameDriver::WaitUntil(const std::function<bool()>& condition, std::string_view what, float timeout) {
    const auto start = std::chrono::steady_clock::now();
    for (float waited = 0; !condition(); waited += FrameSeconds) {
        if (waited > timeout && (!KeepsRealTimeFloor() || std::chrono::steady_clock::now() - start > RealTimeFloor))
            throw std::runtime_error(fmt::format("Waited {} s in vain for {}\n{}", timeout, what, DescribeScreen()));
        StepFrame();
    }
}

void GameDriver::WaitForState(std::string_view name) {
    WaitUntil([&] { return StateName() == name; }, name);
}

void GameDriver::WaitForWindow(std::string_view name) {
    WaitUntil([&] { return IsOpen(name); }, name);
}

void GameDriver::Tap(std::string_view id) {
    WaitUntil([&] { return FindControl(id); }, id, 10);
    Tap(*ReachablePoint(*FindControl(id)));
}

void GameDriver::Tap(Vec2 point) {
    Input::Press(point);
    StepFrame();
    Input::Release(point);
    Wait(PauseAfterInput);
}

void GameDriver::Drag(Vec2 from, Vec2 to, float seconds) {
    Input::Press(from);
    StepFrame();

    const int frames = std::max(1, static_cast<int>(seconds / FrameSeconds));
    for (int frame = 1; frame <= frames; ++frame) {
        Input::Move(glm::mix(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
        StepFrame();
    }

    Input::Release(to);
    Wait(PauseAfterInput);
}

void GameDriver::PressKey(Key key) {
    Input::PressKey(key);
    Wait(PauseAfterInput);
}

void GameDriver::Type(std::string text) {
    Input::Type(std::move(text));
    Wait(PauseAfterInput);
}

void GameDriver::Resize(int width, int height) {
    Screen::Resize(width, height);
    Wait(PauseAfterInput);
}

std::vector<std::string> GameDriver::Windows() const {
    // As the frame stacks them: by the order of their layer, and within a layer in the order of the scene. A message
    // over a screen may have opened before it.
    struct Stacked {
        int order;
        std::optional<std::vector<int>> place;
        const UiBase* window;
    };
    std::vector<Stacked> stacked;
    for (const UiBase* window : UiManager::OpenedUIs()) {
        const Node& node = window->GetNode();
        stacked.push_back({DrawState::Of(node, {}).order, PlaceInScene(node), window});
    }
    // Those outside the scene come after those in it.
    std::ranges::stable_sort(stacked, [](const Stacked& a, const Stacked& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.place.has_value() != b.place.has_value()) return a.place.has_value();
        return a.place && *a.place < *b.place;
    });
    std::vector<std::string> names;
    for (const Stacked& window : stacked) names.push_back(TypeName(typeid(*window.window)));
    return names;
}

bool GameDriver::IsOpen(std::string_view window) const {
    return std::ranges::count(Windows(), window) > 0;
}

bool GameDriver::ClearTheWay(std::initializer_list<std::string_view> keep) {
    const auto kept = [&](std::string_view window) {
        return window == "TownMainUI" || window == "SettingsUI" || std::ranges::count(keep, window) > 0;
    };
    const std::vector<std::string> windows = Windows();
    // An unfolded side panel holds the town's steps that wait for it to fold.
    if (!windows.empty() && windows.back() == "SettingsUI" && std::ranges::count(keep, "SettingsUI") == 0 &&
        FindControl("SettingsUI/veil")) {
        Tap("SettingsUI/veil");
        return true;
    }
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (kept(*window)) continue;
        for (const char* button : {"/skipButton", "/closeButton"}) {
            if (!FindControl(*window + button)) continue;
            Tap(*window + button);
            return true;
        }
    }
    return false;
}

void GameDriver::WaitClearing(const std::function<bool()>& condition, std::string_view what, float timeout,
                              std::initializer_list<std::string_view> keep) {
    const float step = 0.5f;
    const int rounds = static_cast<int>(timeout / step);
    for (Rounds round(rounds); !condition() && round.Next();) {
        ClearTheWay(keep);
        Wait(step);
    }
    WaitUntil(condition, what, step);
}

std::vector<Node*> GameDriver::Controls() const {
    std::vector<Node*> controls;
    const Input::PressTargets targets;
    CollectNodes(
        Stage::Root(), [&](Node& node) { return TakesTaps(node) && ReachablePoint(node, targets); }, controls);
    return controls;
}

Node* GameDriver::FindControl(std::string_view id) const {
    const std::vector<std::string_view> path = Strings::SplitView(id, "/");
    const Input::PressTargets targets;
    return FindLast(Stage::Root(), [&](Node& node) {
        return Matches(node, path) && TakesTaps(node) && ReachablePoint(node, targets);
    });
}

Node* GameDriver::FindSettlingControl(std::string_view id) const {
    const std::vector<std::string_view> path = Strings::SplitView(id, "/");
    const Input::PressTargets targets;
    return FindLast(Stage::Root(), [&](Node& node) {
        const auto* button = node.Get<Button>();
        return Matches(node, path) && node.IsActiveInHierarchy() && button && button->IsInteractable() &&
               !button->TakesPresses() && ReachablePoint(node, targets);
    });
}

std::string GameDriver::TextOf(std::string_view id) const {
    const std::vector<std::string_view> path = Strings::SplitView(id, "/");
    const Label* label = nullptr;
    FindLast(Stage::Root(), [&](Node& node) {
        if (!Matches(node, path) || !node.IsActiveInHierarchy()) return false;
        label = node.Get<Label>() ? node.Get<Label>() : node.GetInChildren<Label>();
        return label != nullptr;
    });
    if (!label) throw std::runtime_error(fmt::format("No label {} is shown\n{}", id, DescribeScreen()));
    return label->Text();
}

std::optional<Vec2> GameDriver::WhereToTap(std::string_view id) const {
    const Node* control = FindControl(id);
    if (!control) return std::nullopt;
    const Vec2 point = *ReachablePoint(*control);
    return Vec2(point.x, Screen::Size().y - point.y);
}

std::string GameDriver::DescribeScreen() const {
    std::string text = fmt::format("state {}\n", StateName());
    for (const UiBase* window : UiManager::OpenedUIs()) {
        text += fmt::format("window {}{}\n", TypeName(typeid(*window)),
                            window->IsInteractable() ? "" : " (takes no input)");
    }
    // A step that never ends holds up every later one, and the taps that queue theirs.
    if (const auto* queue = TownActionQueueManager::TryGetInstance(); queue && queue->CurrentAction())
        text += fmt::format("town step {}\n", TypeName(typeid(*queue->CurrentAction())));

    const Input::PressTargets targets;
    for (const Node* control : Controls()) {
        const Vec2 point = *ReachablePoint(*control, targets);
        const auto* window = control->GetInParents<UiBase>();
        text += fmt::format("tap {}{} at {:.0f} {:.0f}\n", window ? TypeName(typeid(*window)) + "/" : "",
                            control->Name(), point.x, Screen::Size().y - point.y);
    }
    return text;
}

void GameDriver::Shot(const std::filesystem::path& pngFile) const {
    std::filesystem::create_directories(std::filesystem::absolute(pngFile).parent_path());
    if (!Screen::SaveScreenshot(pngFile)) throw std::runtime_error("Can't write " + pngFile.string());
}

}  // namespace Kavro
