// The marathon: a row of timed stages, each a chain of its own levels split into sub-stages with rewards, and
// progress rewards for the levels completed over all stages. Its configuration, saved state, commands and model.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "events/SEConfig.h"
#include "events/SEModel.h"
#include "events/SEState.h"

namespace Kavro {

KAVRO_ENUM(MarathonPreCompleteReason, None, Success, Expired)

class MarathonStage {
public:
    void Describe(JsonFields& fields);
    /// The largest last level of its sub-stages.
    int GetLevelsCount() const;

    std::vector<SEStage> Stages;
    std::int64_t DurationSec = 0;
};

class MarathonReward {
public:
    void Describe(JsonFields& fields);

    int LevelIndex() const { return _levelIndex; }
    const std::vector<std::string>& Rewards() const { return _rewards; }
    int CollectionRewards() const { return _collectionRewards; }
    int SeasonalCollectionRewards() const { return _seasonalCollectionRewards; }

    int _levelIndex = 0;
    std::vector<std::string> _rewards;
    int _collectionRewards = 0;
    int _seasonalCollectionRewards = 0;
};

class SEMarathonConfig : public SEBaseConfig {
public:
    void Describe(JsonFields& fields) override;
    /// No stages, or a stage without sub-stages or time.
    std::string Problem(const GameData& gameData) const override;

    int GetTotalLevelsCount() const override;
    /// Of one stage; 0 for a stage that is not there.
    int GetTotalLevelsCount(int stageIndex) const;
    /// The levels of the stages before this one: where its level 1 stands in the event's level set.
    int GetTotalLevelsCountForStages(int stageIndex) const;
    std::vector<Reward> GetSpecialReward() const;
    /// The progress rewards by level count; equal counts keep their order.
    std::vector<const MarathonReward*> SortedRewards() const;

    bool MapEntranceEnabled = false;
    std::vector<MarathonStage> MarathonStages;
    std::vector<MarathonReward> MarathonRewards;
    MarathonReward SpecialReward;
    bool AutoExitToTownOnStageComplete = false;
};

class SEStateMarathon : public SEStateBase {
public:
    SEStateMarathon() = default;
    SEStateMarathon(std::string id, ManifestEntry manifest) : SEStateBase(std::move(id), std::move(manifest)) {}

    SEType GetSEType() const override { return SEType::marathon; }
    /// Counts and taken rewards only grow. A position that is not a number stops the sync there, with an error; a text
    /// of more positions than a marathon can have is refused before anything changes.
    void Sync(const SESyncData& syncData, std::int64_t inGameTime, OffersState& offersState) override;
    /// A fixed marathon counts from its entry's start, a float one from now.
    void Start() override;
    void Describe(JsonFields& fields) override;

    int GetLevelsComplete() const;
    int GetStageCompletedLevels(int stage) const;
    void SetStageCompletedLevels(int stage, int levels);
    bool IsPreCompleted() const { return PreCompleteReason != MarathonPreCompleteReason::None; }
    bool ShouldGiveSpecialReward() const { return WelcomeSceneSeen && GetLevelsComplete() < 5; }
    bool IsStageWelcomeCutsceneSeen(int stage) const;
    bool IsProgressRewardTaken(int rewardIndex) const;
    bool IsRewardTakenForSync(int index) const { return IsProgressRewardTaken(index); }
    /// For the older client's server: each stage's completed levels, "3,5,0".
    std::string GetCompletedLevelsForLegacySync() const;
    /// For the older client's server: a flag for each progress reward up to the last one taken, "1,0,1".
    std::string GetRewardsTakenForLegacySync() const;
    /// The stages and rewards of a save that no marathon has are dropped, each with a warning.
    void DropPositionsBeyondBounds();

    /// No marathon of the design data comes near this many stages or progress rewards; a stage or reward beyond it in
    /// a save or a sync is damage, and costs that stage or reward.
    static constexpr int MaxPositions = 1000;

    int LastSeenLevelsComplete = 0;
    /// Completed levels by stage number.
    std::optional<std::map<int, int>> LevelsCompleteInStage;
    std::optional<std::vector<int>> StageWelcomeCutscenesSeen;
    std::optional<std::vector<int>> RewardsTaken;
    int CurrentStage = 0;
    int LastSeenStage = 0;
    bool IsSpecialRewardAvailable = false;
    std::int64_t CurrentStageStartTime = 0;
    MarathonPreCompleteReason PreCompleteReason = MarathonPreCompleteReason::None;
    bool IsOutroCutsceneSeen = false;
    bool IsStageInitialized = false;
    std::optional<std::vector<SECollectionState>> StageCollections;
    std::optional<std::vector<SECollectionState>> LevelsCollections;
};

struct MarathonStageUpdatedEvent {
    std::string ToId;
    int Stage = 0;
};

class MarathonMainUI;
class BaseTownBuildingView;
class MarathonRewardUI;
class IBriefRewardItemSlot;

class SEMarathonModel : public SEBaseModel {
public:
    SEMarathonModel(GameSession& gameSession, std::shared_ptr<SERepository> repository,
                    std::shared_ptr<SEStateMarathon> state, OfferResourcesConfig resourcesConfig);

    std::shared_ptr<SEMarathonConfig> MarathonConfig() const {
        return std::static_pointer_cast<SEMarathonConfig>(Config);
    }
    std::shared_ptr<SEStateMarathon> MarathonState() const { return std::static_pointer_cast<SEStateMarathon>(State); }

    // One stage at a time: the map, the briefing and the level chain see the current stage's levels.
    int GetLevelsComplete() const override;
    int GetTotalLevelsCount() const override;
    /// The level of the current stage, in the event's one level set for all stages.
    int LevelIdInSet(int levelIndex) const;
    std::optional<std::vector<Reward>> GetLevelRewards(int levelId) const override;
    int GetNearestRewardLevel() const override;
    /// Among the sub-stages of the current stage.
    SeLevelsProgress GetProgressForRewardByLevelIndex(int levelIndex) const override;
    std::optional<std::vector<Reward>> GetProgressRewardByLevel(int levelIndex) const;
    bool CanGiveReward(std::string_view itemId, const GameData& gameData,
                       const PlayerProgress& playerProgress) const override;
    bool CanGiveAnyReward() const;
    /// The sub-stages of the current stage still to come and their drawn rewards.
    bool CanShowReward(std::string_view itemId) const override;
    /// An arrow at the last level of the first such sub-stage that pays the item.
    void ShowReward(std::string_view itemId) override;
    /// Each stage has a map of its own.
    std::string GetMapPrefabName() const override;

    void OnIconSlotClicked() override { ShowCutsceneAndMarathonView(); }
    void OnWinMatch3(const Match3::LevelResult& result) override;
    void OnFinishMatch3(const Match3::LevelResult& result) override;
    void OnOfferStarted() override;
    void OnUpdateOffers() override;
    void OnTownEnter() override;

    /// The way into the marathon from its icon, its building and its view step: the welcome story the first time,
    /// then the stage change when a new stage has begun, then the progress window.
    void ShowCutsceneAndMarathonView();
    void ShowStageChangeOrProgressView();
    void ShowMarathonStageChangeView(Action onClose);
    /// Opens nothing when the progress window is open already.
    void ShowMarathonProgressView();
    void ShowMarathonInfoUi(Action onClose);
    MarathonRewardUI& CreateMarathonRewardUi();
    /// Queues the view step in the town, unless one waits already.
    void MarathonShowViewAction();
    /// Queues a popup for each progress reward reached and not taken, by level, then the special reward's, then the
    /// view step.
    void TryShowMarathonRewards();
    void TryCompleteMarathon();
    /// The closing story of a pre-completed marathon, at once or in its turn in the town; `onCompleteOrSeen` runs
    /// after it, or at once when it was seen before.
    void TryShowOutroCutscene(bool immediate, Action onCompleteOrSeen);
    bool IsReadyForPreCompletion() const;
    bool IsStageComplete(int stage) const;
    bool IsCurrentStageComplete() const { return IsStageComplete(MarathonState()->CurrentStage); }
    bool IsCurrentStageLast() const;
    void UpdateLastSeenStage();
    /// Opens the briefing of the level of the current stage, or goes back to the town when the stage's time is over.
    void OnSeMapLevelClick(int levelIndex) override;
    /// Each stage has its own welcome story on its map, and a story after a won level where the bundle has one.
    bool IsLevelMapWelcomeCutsceneSeen() const override;
    std::optional<std::string> GetCutsceneName(int justCompletedLevel, int justFailedLevel) const override;
    void SetWelcomeCutsceneCompleted() override;
    /// The marathon's slot on its level briefings.
    IBriefRewardItemSlot* GetBriefReward() override;
    /// The last level of a part of a stage gets the stage's win window, whose OK opens the part's chest.
    WinUIBase& CreateWinUI(int levelId) override;
    /// The counter window over the marathon's map, from its bundle.
    MarathonMainUI& GetMarathonMainUI();
    /// A new item that flies from a won level's button to the counter.
    Node& GetLevelCompletedUIAnimation();
    /// The marathon's building for the town, from its bundle, named by the event's id; null, with one log line, when
    /// the bundle has no building template.
    BaseTownBuildingView* GetTownBuilding();
    /// The marathon's figures for the defeat windows and the start banner; null when the bundle has none.
    Node* GetPreDefeatCharacter();
    Node* GetDontGiveUpCharacter();
    Node* GetM3TaskCharacter();

protected:
    std::string_view StageRewardUIKey() const override { return "PREF_UI_MarathonStageRewardUI"; }

private:
    /// What the outro story calls when it ends.
    Action _outroCutsceneOnComplete;
    Owner _cutscenes;
    bool _townBuildingMissingLogged = false;
};

}  // namespace Kavro
