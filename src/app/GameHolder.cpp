/*
 * Ties the session's life to one component of the scene tree. Launch loads the start scene, Awake
 * sets up logging, threads and the server, and Start creates the session and gives its state
 * machine the first state; from then on frame and pause calls are passed to that machine. Through
 * the session's hooks the features are plugged in and the managers made.
 */
#include "app/GameHolder.h"

#include "analytics/logs/RedashLogger.h"
#include "app/Features.h"
#include "app/StartupChain.h"
#include "app/startup/StartPictures.h"
#include "core/Constants.h"
#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/scheduling/ThreadHelper.h"
#include "platform/base/Clock.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/templates/Template.h"
#include "platform/text/TextLayout.h"
#include "server/client/GameServer.h"
#include "session/GameSession.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

Handle<GameHolder> current;
// Never set back, so a new holder in the same process goes on counting.
int sessionsBegun = 0;

// How often the files beside the save that could not be written are tried again, in frame time.
constexpr double SideFileRetrySeconds = 10;

GameSessionHooks SessionHooks() {
    return {
        .Created =
            [](GameSession& session) {
                // The window manager comes first, so that the SessionCreated steps can already
                // rely on it.
                UiManager::Initilize();
                Features::Run(Moment::SessionCreated, session);
            },
        .CreateManagers = Features::CreateManagers,
        .Disposing = [](GameSession&) { UiManager::Dispose(); },
    };
}

}  // namespace

KAVRO_COMPONENT(GameHolder);

// Constructor and destructor are defined here because the header only declares the classes held by
// unique_ptr, and deleting those needs their full types.
GameHolder::GameHolder() = default;
GameHolder::~GameHolder() = default;

void GameHolder::PrepareLaunch() {
    TextLayout::PrepareFonts();
    StartPictures::DecodeAhead(StartPictures::Screen::Loading);
    StartPictures::StartNoting();
}

void GameHolder::Launch() {
    Stage::LoadScene(StartSceneName);
}

int GameHolder::SessionsBegun() {
    return sessionsBegun;
}

// Also null between Awake, which sets the holder, and Start, which makes the session.
GameSession* GameHolder::CurrentSession() {
    return current ? current->_gameSession.get() : nullptr;
}

void GameHolder::Awake() {
    current = this;

    GameLogger::Init(true);
    _logHandler = std::make_unique<LogHandlerWithPrefixDefines>();
    ThreadHelper::Init();
    // A server that was initialized earlier keeps its data type.
    if (!GameServer::Instance().IsInitialized()) GameServer::Instance().Initialize(ServerDataType::Production);
    _redashLogger = std::make_unique<RedashLogger>();
}

void GameHolder::Start() {
    // A browser paces the frames by itself.
    Time.targetFrameRate = Constants::CurrentPlatformIsFacebook() ? -1 : 60;
    Time.fixedDeltaTime = Time.maximumDeltaTime = Constants::FixedDeltaTime;

    // The holder owns the session, so it must survive the change from the start scene to later
    // ones.
    GetNode().KeepAcrossScenes();
    MonoGameHelper::Initialize();
    DeviceHelper::Instance().Initialize();
    Stage::PauseChanged().Add(this, [this](bool paused) { Pause(paused); });
    // Losing focus counts as a pause, hence the negation. The two signals are not merged, so the
    // states may be told twice in a row that they are paused.
    Stage::FocusChanged().Add(this, [this](bool hasFocus) { Pause(!hasFocus); });

    _gameSession = std::make_unique<GameSession>(SessionHooks());
    // Raised before the first state is made, so that state already sees the new number.
    ++sessionsBegun;
    _gameSession->FSM.SetState(StartupChain::Begin(*_gameSession));
}

void GameHolder::Update() {
    ThreadHelper::Update();
    // The limit starts at 0, so the first frame tries at once; a try at 12.5 seconds sets the next
    // for 22.5.
    if (Time.unscaledTime >= _nextSideFileRetry) {
        _nextSideFileRetry = Time.unscaledTime + SideFileRetrySeconds;
        Files::RetrySideFiles();
    }
    if (_gameSession) _gameSession->FSM.Update();
}

void GameHolder::LateUpdate() {
    ThreadHelper::LateUpdate();
}

void GameHolder::FixedUpdate() {
    if (_gameSession) _gameSession->FSM.FixedUpdate();
}

void GameHolder::Pause(bool paused) {
    // The signals are connected before the session is made, so one may arrive while there is none;
    // it is then dropped.
    if (_gameSession) _gameSession->FSM.Pause(paused);
}

// The session's tweens and delays end with their owners.
void GameHolder::OnDestroy() {
    // Only disposed here; the memory is freed with the holder.
    if (_gameSession) _gameSession->Dispose();
    MonoGameHelper::Dispose();
}

}  // namespace Kavro
