// The states of the start-up chain that read the design data, the texts, the levels and the player's save.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "core/states/FSM.h"
#include "server/texts/LocaleManager.h"

namespace Kavro {

class GameData;
class Match3LevelsData;
class PlayerProgress;
class TemplatesData;

// Shared by the loading states of both builds.
void InitializeSounds(const GameData& gameData);
void CollectDebugInfo(const TemplatesData& templates);

// Worker threads only read and parse; the main thread hands their results to the session. They are waited for when
// the state is freed.
class ThreadedLoadResourcesState : public GameStateBase {
public:
    using GameStateBase::GameStateBase;

private:
    struct LevelSets {
        std::shared_ptr<const Match3LevelsData> main, easy;
    };

    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

    void StartThreads();
    // Whether everything is in. Throws when a shipped file is unusable.
    bool TakeResults();
    void ConvertOlderClientSave();
    void ShowFailure();

    // Each is valid until its result has been taken.
    std::future<std::shared_ptr<const TemplatesData>> _templates;
    std::future<LocalesData> _locales;
    std::future<LevelSets> _levels;
    std::future<bool> _saveFound;
    bool _hasFailed = false;
};

// Gives the session its progress, and on the way out its managers.
class BasePlayerProgressLoadingState : public GameStateBase {
public:
    // Deletes the stored copies of the data files when the client is newer than the one that last did so.
    static void DeleteCachedConfigsIfNeed();

protected:
    using GameStateBase::GameStateBase;

    virtual bool IsPlayerProgressDataLoaded() const = 0;
    // Null when the player has to start anew.
    virtual std::unique_ptr<PlayerProgress> TakeLoadedPlayerProgress() = 0;
    virtual std::string GenerateId() const = 0;
    // Hands the progress over and moves on, once it is at hand.
    void PassWhenLoaded();

private:
    void OnUpdate() override { PassWhenLoaded(); }
    void OnExit() override;
    std::unique_ptr<PlayerProgress> InitPlayerProgress();

    bool _isNewPlayerProgress = false;
};

class LocalPlayerProgressLoadingState : public BasePlayerProgressLoadingState {
public:
    explicit LocalPlayerProgressLoadingState(GameSession& gameSession) : BasePlayerProgressLoadingState(gameSession) {}

private:
    // The save was preloaded before, so the state passes within the frame it is entered.
    void OnEnter() override { PassWhenLoaded(); }
    bool IsPlayerProgressDataLoaded() const override { return true; }
    std::unique_ptr<PlayerProgress> TakeLoadedPlayerProgress() override;
    std::string GenerateId() const override;
};

}  // namespace Kavro
