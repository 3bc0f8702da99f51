// The states of the web build's start-up chain that differ from the installed game's: it reads only what is shipped,
// one file a state on the main thread, and has its progress from the remote progress store.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/startup/LoadingStates.h"
#include "app/startup/TownEntryStates.h"
#include "platform/base/Enum.h"

namespace Kavro {

class JsonFields;

class ResourcesGameDataLoadingState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
    void OnExit() override;
};

class InitializeSoundsState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
};

KAVRO_ENUM(ProgressResponseCode, Ok, NotFound, Error)

// Asks the remote progress store for the player's save. A player whom it doesn't know starts anew; while it can't be
// reached, or answers nonsense, the state asks again, since a new progress would take the place of the stored one.
class RemotePlayerProgressLoadingState : public BasePlayerProgressLoadingState {
public:
    // The first wait before asking again; each later one is twice as long, up to MostRetrySeconds.
    static constexpr float RetrySeconds = 5;
    static constexpr float MostRetrySeconds = 64;

    // The store's reply.
    struct ProgressResponce {
        void Describe(JsonFields& fields);

        std::string error;
        std::string sign;
        // Base64 of the save's text.
        std::string data;
        int code = 0;
    };

    explicit RemotePlayerProgressLoadingState(GameSession& gameSession) : BasePlayerProgressLoadingState(gameSession) {}

    // The social network's player, or else the page's; none on other builds without one.
    std::optional<std::string> GetUserId() const;

private:
    void OnEnter() override { LoadPlayerProgressData(); }
    void LoadPlayerProgressData();
    void OnReply(const std::string& reply);
    void OnFailure(const std::string& error);
    void Loaded(std::optional<std::string> text);

    bool IsPlayerProgressDataLoaded() const override { return _isLoaded; }
    std::unique_ptr<PlayerProgress> TakeLoadedPlayerProgress() override;
    std::string GenerateId() const override;

    bool _isLoaded = false;
    float _retrySeconds = RetrySeconds;
    std::optional<std::string> _playerProgressData;
};

class ResourcesLocalesLoadingState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
    void OnExit() override;
};

class ResourcesLevelsLoadingState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
    void OnExit() override;
};

class WebGLInitFacebookState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    void OnEnter() override;
};

// The page plays the film, which a browser allows only after a press.
class HtmlIntroVideoState : public BaseIntroVideoState {
public:
    using BaseIntroVideoState::BaseIntroVideoState;

    bool NeedsUserInteract() const override { return true; }

private:
    void CreateUi() override;
};

}  // namespace Kavro
