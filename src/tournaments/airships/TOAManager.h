// The airship race: its manager, the live model of each running one, and the queue steps that bring its windows up.
// The player joins by choosing an airship; every won level adds the propellers it collected; personal rewards pay the
// score steps, and the place in the group pays a league reward at the end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "offers/BaseOfferManager.h"
#include "offers/BaseOfferRepository.h"
#include "platform/base/Owner.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOManagerBase.h"
#include "tournaments/TOModelBase.h"
#include "tournaments/airships/TOAStateData.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

class IconSlotTOA;
class TOAAirshipChoosePopup;
class TOAInfoPopup;
class TOAInitialInfoPopup;
class TOALeaderboardPopup;
class TOALeagueChangePopup;
class TOAPersonalRewardUI;
class TOARewardUI;
class TOCountLevelPopup;
class TOLeagueChampionPopup;
class TOPreDefeatSlot;

class TOARepository : public BaseOfferRepository<TOAConfig> {
public:
    using BaseOfferRepository<TOAConfig>::BaseOfferRepository;
};

class TOAModel : public TOModelBase,
                 public ISubscriber<TOLeaderWinAnimationEvent>,
                 public ISubscriber<ShowTOClickedEvent> {
public:
    TOAModel(GameSession& gameSession, std::shared_ptr<TOAConfig> config, std::shared_ptr<TOAStateData> state,
             OfferResourcesConfig resourcesConfig);

    TOAStateData& TypedState() const { return static_cast<TOAStateData&>(*State); }
    const TOAConfig& TypedConfig() const { return static_cast<const TOAConfig&>(*Config); }
    std::shared_ptr<const TOAConfig> TypedConfigPtr() const {
        return std::static_pointer_cast<const TOAConfig>(Config);
    }

    using TOModelBase::OnEvent;
    void OnEvent(const TOLeaderWinAnimationEvent& e) override;
    void OnEvent(const ShowTOClickedEvent& e) override;

    bool CanGiveReward(std::string_view itemId, const GameData& gameData,
                       const PlayerProgress& playerProgress) const override;
    TournamentRewardTypes GetRewardType() const override;
    void UpdatePlacesLocally(bool updateInCommand) override;
    std::int64_t ResultStateStartTimestamp() const override;
    std::pair<int, int> GetLastGameScore(const Match3::Match3GameStatistics& statistics) const override;
    void EnqueueM3WinPopups(int score) override;
    Sprite GetIconSprite() const;

    void OnOfferStarted();
    void OnUpdateOffers();
    void OnTownEnter();
    void OnOffersIconClicked();
    void OnClickInitialState();
    void OnClickProgressState() { ShowLeaderboard(); }
    void OnClickResultsState();
    void ShowLeaderboard();
    void OpenLeaderboard(std::shared_ptr<LeaderBoardData> data) { ShowLeaderboardUI(std::move(data)); }
    void ShowLeaderboardUI(std::shared_ptr<LeaderBoardData> data);
    void ShowInfoPopup();
    void ShowInitialInfoPopup(std::function<void()> closeCallback);
    void ShowAirshipChoosePopup();
    bool IsAirshipChoosePopupOpened() const;
    /// Whether the race is still the manager's: one that has ended and left it opens no window.
    bool IsRunning() const;
    void JoinTO(int selectedAirship, const std::string& selectedAirshipNameKey, bool isPremiumAirship);

    std::vector<Reward> GetPersonalRewards(int index) const;
    void TryShowPersonalRewardUI(std::function<void(int)> onRewardOpened, std::function<void(int)> onRewardClosed,
                                 std::function<void()> noRewards);
    bool HaveAnyPrizes() const;

    TOResultLeagueAction GetLeagueResultAction() const;
    /// Opens the league window that the result calls for; none when it calls for none.
    std::function<void()> GetResultVisualLeagueAction();
    void ShowTounamentResultRewardUi();
    void OnResultLeaderBoardAnimationComplete() { ShowTounamentResultRewardUi(); }
    void CompleteTO();
    void CreateDemoteUI(int oldLeague);
    void CreatePromoteUI(int oldLeague);
    void CreateLeagueChampionUI();
    bool CanAddTOSpawnedAction() const;
    bool CanAddResultPopupAction() const;

    TOAInitialInfoPopup& GetInitialInfoUi();
    TOAAirshipChoosePopup& GetAirshipChoosePopup();
    TOAInfoPopup& GetTounamentInfoPopup();
    TOALeaderboardPopup& GetLeaderboardPopup();
    TOAPersonalRewardUI& GetPersonalRewardUi();
    TOARewardUI& GetTounamentRewardUi();
    TOALeagueChangePopup& GetTOLeagueChangePopup();
    TOLeagueChampionPopup& GetTOLeagueChampionPopup();
    TOCountLevelPopup& GetTOCountLevelPopup();
    IconSlotTOA& GetToOfferSlotIcon();
    TOPreDefeatSlot& GetTOPreDefeatSlot();

protected:
    void OnFinalLeaderboardReceived() override;

private:
    std::shared_ptr<TOAModel> Self() { return std::static_pointer_cast<TOAModel>(shared_from_this()); }
    void TryShowCutscene(const BaseCommand& seenCommand, const std::string& cutscene, std::function<void()> completed);
};

class TOAManager : public TOManagerBase<TOARepository, TOAConfig, TOAModel, TOAStateData> {
public:
    explicit TOAManager(GameSession& gameSession);

protected:
    /// The propellers at stake on the windows of a lost level.
    std::vector<std::shared_ptr<BaseUIDecorator>> MakeDecorators() const override;
    int PlayerProgress::*PlayerLeague() const override;
    void OnModelAdded(const std::string& id) override;
    void UpdateOffers() override;
};

namespace TOHelper {

/// The propellers that the level's destroyed chips carried; with `afterPreDefeat` only those after more moves.
int GetLastGameTOAScore(const TOAModel& model, const Match3::Match3GameStatistics& statistics, bool afterPreDefeat);

}  // namespace TOHelper

/// A town-queue step of one airship race that opens what its model shows. A welcome scene that comes before the
/// choice of an airship is part of the step: it lasts until the choice closes, and no longer than the scene when the
/// choice does not follow.
class TOAQueueAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    TOAQueueAction(GameSession& session, std::function<void()> showUiAction, std::string toId, int priority)
        : BaseQueueAction(session),
          _showUiAction(std::move(showUiAction)),
          _toId(std::move(toId)),
          _priority(priority) {}

    int GetPriority() const override { return _priority; }
    const std::string& ToId() const { return _toId; }
    void OnEvent(const UIClosedEvent& e) override;

protected:
    void DoExecute() override;
    // After the call: waits for the window that comes, or ends when none can.
    virtual void WaitForWindow() = 0;
    virtual bool IsMyWindow(const UIClosedEvent& e) const = 0;

    Owner _watch;

private:
    std::function<void()> _showUiAction;
    std::string _toId;
    int _priority;
};

class TOASpawnedPopupAction : public TOAQueueAction {
public:
    TOASpawnedPopupAction(std::function<void()> showUiAction, std::string toId, GameSession& session);

private:
    void WaitForWindow() override;
    bool IsMyWindow(const UIClosedEvent& e) const override;
};

class TOAResultPopupAction : public TOAQueueAction {
public:
    TOAResultPopupAction(std::function<void()> showUiAction, std::string toId, GameSession& session);

    // The race's final windows follow one another.
    std::string GetGroupId() const override { return ToId(); }

private:
    void WaitForWindow() override;
    bool IsMyWindow(const UIClosedEvent& e) const override;
};

/// The propellers of a won level, before its result window.
class Match3TOAWinPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    Match3TOAWinPopupAction(GameSession& session, std::string toId, int score)
        : BaseQueueAction(session), _toId(std::move(toId)), _score(score) {}

    int GetPriority() const override;
    void OnEvent(const UIClosedEvent& e) override;

protected:
    void DoExecute() override;

private:
    std::string _toId;
    int _score;
};

}  // namespace Kavro
