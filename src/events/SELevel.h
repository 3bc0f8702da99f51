// An event level as the player meets it: the welcome window that opens the event, the briefing of its next level,
// the level's context, which plays it from the event's own level set, and the win window.
#pragma once

#include <string>

#include "events/SEModel.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/level/WindowedLevel.h"
#include "match3/screens/win/WinUI.h"
#include "platform/motion/Animator.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class Match3LevelsData;
class SEBaseModel;
class SEMarathonModel;

/// The event's front window: its story and the way to its map.
class SEWelcomePopup : public UIPopupBase {
public:
    void Initialize(const std::string& eventId);
    const std::string& EventId() const { return _eventId; }

private:
    void OnPlayClicked();

    Ref<LocalizedText> _description{this, "description"};
    Ref<UniversalButton> _playButton{this, "playButton"};
    std::string _eventId;
};

/// The briefing of an event level: the level's goals and the stage reward it leads to.
class SEBriefingUI : public BriefingUI {
public:
    /// Throws for a level that the model cannot give; OpenBriefing asks first.
    void Initialize(SEBaseModel& model, int levelIndex);
    const std::string& SEId() const { return _eventId; }
    /// Notes the marathon's stage as the briefing opens.
    void InitializeForMarathon();

protected:
    /// Starts nothing once the marathon has gone on to another stage.
    void StartGame() override;

private:
    std::string _eventId;
    std::shared_ptr<const Match3LevelsData> _levels;
    std::shared_ptr<SEMarathonModel> _marathonModel;
    int _currentMarathonStage = 0;
};

/// The win window of an event level, with the way to the stage's prize: the levels of the stage won so far.
class SEWinLevelUI : public SagaWinUI {
public:
    void Initialize(const Kavro::LevelInfo& levelInfo, const Match3::Match3GameStatistics& gameStatistics,
                    const Kavro::BuildingState* building, std::span<const Reward> rewards) override;

protected:
    /// The subtitle, and the bar and its text filling up to the level just won a moment after the window opens.
    void ShowProgress(const std::string& subtitleTextId);
    /// The picture of the stage's prize: the bundle's icon for the stage, of the first `icons` of "RewardIcon0" to
    /// "RewardIcon2".
    void ShowRewardIcon(int icons);
    /// The animated prize, shown a moment after the window.
    void ShowAnimatedRewardIcon();

    Ref<LocalizedText> _progressText{this, "progressText", RefNeed::Optional};
    Ref<Image> _progressRewardIcon{this, "progressRewardIcon", RefNeed::Optional};
    /// The stage's prize as an animation whose "Level" is the stage, where the window has no still picture of it.
    Ref<Animator> _progressRewardIconAnimated{this, "progressRewardIconAnimated", RefNeed::Optional};
    /// The bar's fill, which shows the share of the stage's levels won.
    Ref<Image> _progressBar{this, "progressBar", RefNeed::Optional};
    std::string _offerId, _bundleId;
    SeLevelsProgress _progress;
};

/// The win window of a stage's last level: its OK first opens the stage's chest, and the level flow goes on once the
/// chest has closed.
class SEWinStageUI : public SEWinLevelUI, public ISubscriber<UIClosedEvent> {
public:
    void Initialize(const Kavro::LevelInfo& levelInfo, const Match3::Match3GameStatistics& gameStatistics,
                    const Kavro::BuildingState* building, std::span<const Reward> rewards) override;
    void TweenOutAndClose(bool playNext) override;
    void OnEvent(const UIClosedEvent& e) override;

    /// The stage's progress with the level won; nothing without the event's staged model.
    SeLevelsProgress GetProgressStage(const std::string& offerId, const Kavro::LevelInfo& levelInfo) const;

private:
    std::vector<Reward> _rewards;
    bool _playNext = false;
};

/// The win window of a marathon level.
class MarathonWinLevelUI : public SEWinLevelUI {
public:
    void Initialize(const Kavro::LevelInfo& levelInfo, const Match3::Match3GameStatistics& gameStatistics,
                    const Kavro::BuildingState* building, std::span<const Reward> rewards) override;
};

namespace Match3 {

/// A level of an event's chain, from the event's level set: its group is the event id and its id the number in the
/// chain.
class SEM3Context : public WindowedM3Context {
public:
    /// `levels` holds the level being played, which must outlive the event if the event ends meanwhile.
    SEM3Context(Kavro::LevelInfo levelInfo, std::vector<BoosterId> selectedBoosters, std::shared_ptr<MateData> mate,
                std::shared_ptr<const Match3LevelsData> levels, std::uint32_t seed)
        : WindowedM3Context(std::move(levelInfo), std::move(selectedBoosters), std::move(mate), seed, 1.0f),
          _levels(std::move(levels)) {}

    Match3GameReason GameReason() const override { return Match3GameReason::SE; }
    bool IsTrickUnlocked(const PlayerProgress& progress, const GameData& gameData, TrickId trickId) const override;
    /// The tournaments, the train race, the strongbox and the pass count an event's levels; no other offer does.
    bool IsOfferActiveInMatch3Context(OfferType offerType) const override;
    /// The event's picture for the name: the bundle's, else the shared atlas's under the name the event gives it, else
    /// the shared icon of the name itself.
    Sprite GetIcon(const std::string& iconName) const override;

    std::unique_ptr<BaseCommand> CreateStartCommand(GameSession& session) const override;
    WinUIBase& GetWinUI(GameSession& session) const override;
    /// The event's own head-up display, where its bundle has one.
    Match3MainUI& CreateMainUI(GameSession& session) const override;

    void OnLevelWon(GameSession& session, const LevelResult& result) override;
    void OnLevelFinished(GameSession& session, const LevelResult& result, std::optional<std::string> buildingId,
                         bool playNextLevelAfterExit) override;

private:
    std::shared_ptr<const Match3LevelsData> _levels;
};

}  // namespace Match3

namespace SELevelFlow {

/// Opens the briefing of the level; a level that the event's set lacks or the board refuses opens nothing.
bool OpenBriefing(GameSession& session, SEBaseModel& model, int levelIndex);
/// The open briefing, else a new one from the event's bundle.
SEBriefingUI& GetOrCreateBriefing(GameSession& session, SEBaseModel& model);
/// Back from a level: onto the event's map while the event runs, else to the town.
void ReturnFromLevel(GameSession& session, const std::string& eventId, int justCompletedLevel, int justFailedLevel);

/// Onto the event's map, with no level just won or lost.
void EnterMap(GameSession& session, const std::string& eventId);

}  // namespace SELevelFlow

/// The briefing of an event level, in its turn among the map's popups.
class SEBriefingPopupAction : public WindowQueueAction<SEBriefingUI> {
public:
    SEBriefingPopupAction(GameSession& gameSession, std::shared_ptr<SEBaseModel> model, int levelIndex)
        : WindowQueueAction(gameSession), _model(std::move(model)), _levelIndex(levelIndex) {}

    int GetPriority() const override { return 5; }

private:
    /// A briefing already open is taken again for this level.
    void DoExecute() override {
        // A level that the event's set lacks has no briefing to fill.
        if (!_model->GetLevelStructureByLevelIndex(_levelIndex)) return Complete();
        SELevelFlow::GetOrCreateBriefing(_gameSession, *_model).Initialize(*_model, _levelIndex);
    }

    std::shared_ptr<SEBaseModel> _model;
    int _levelIndex;
};

}  // namespace Kavro
