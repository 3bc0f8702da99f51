// The live side of a running special event: the model that both kinds share, and the staged event's model with its
// rules for rewards, blockers, roll-back, scenes and windows.
#pragma once

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/SEConfig.h"
#include "events/SEState.h"
#include "gamedata/levels/LevelOutcome.h"
#include "offers/BaseOfferModel.h"
#include "ui/queues/BaseQueueAction.h"
// ShowSEClickedEvent, which the event's icons and the news that link to it publish.
#include "offers/news/NMManager.h"

namespace Kavro {

class ILevelStructure;
class SEStageRewardUI;
class SEBriefingReward;
class SEWinRewardSlot;
class SEPreDefeatSlot;
class WinUIBase;
class IBriefRewardItemSlot;
class IconSlotBase;
class Match3MainUI;

namespace Match3 {
class BaseM3Context;
class Match3GameStatistics;
struct LevelResult;
}  // namespace Match3

/// No level: what the map is told when none was just won or lost.
inline constexpr int SENoLevel = INT_MIN;

/// A stage reward was paid for the level.
struct SELevelRewardReceivedEvent {
    std::string OfferId;
    int Level = 0;
};

struct SeLevelsProgress {
    int LevelsCompleted = 0;
    int LevelsRequired = 0;
    int RewardLevel = 0;
};

class SEBaseModel : public BaseOfferModel {
public:
    SEBaseModel(GameSession& gameSession, std::shared_ptr<SERepository> repository, std::shared_ptr<SEStateBase> state,
                OfferResourcesConfig resourcesConfig);
    /// The offer framework's form, which an event cannot use: its model needs the repository with the level set.
    /// SEManager makes the models.
    SEBaseModel(GameSession& gameSession, std::shared_ptr<SEBaseConfig> config, std::shared_ptr<SEStateBase> state,
                OfferResourcesConfig resourcesConfig);

    std::shared_ptr<SEStateBase> SEState() const { return std::static_pointer_cast<SEStateBase>(State); }
    std::shared_ptr<SEBaseConfig> SEConfigBase() const { return std::static_pointer_cast<SEBaseConfig>(Config); }
    const SERepository& Repository() const { return *_repository; }

    virtual void Initialize() {}
    virtual int GetLevelsComplete() const { return SEState()->LevelsComplete; }
    virtual int GetTotalLevelsCount() const { return 0; }
    /// Null, with one log line, for a level that the set lacks or the board refuses.
    const ILevelStructure* GetLevelStructureByLevelIndex(int levelIndex) const;
    /// Where a level of the chain stands in the event's level set.
    virtual int LevelIdInSet(int levelIndex) const { return levelIndex; }
    /// The last level of the stage that the next level belongs to.
    virtual int GetNearestRewardLevel() const { return 0; }
    virtual void SetWelcomeCutsceneCompleted() {}
    virtual bool IsLevelMapWelcomeCutsceneSeen() const { return true; }
    /// The story that the map plays as it opens, or nothing.
    virtual std::optional<std::string> GetCutsceneName(int /*justCompletedLevel*/, int /*justFailedLevel*/) const {
        return std::nullopt;
    }
    /// The event's own slot on its level briefings; a new instance, or null.
    virtual IBriefRewardItemSlot* GetBriefReward() { return nullptr; }
    /// The name of the event's map in its bundle.
    virtual std::string GetMapPrefabName() const;
    /// A new instance of the event's map, from its bundle; throws when the bundle lacks it.
    Node& CreateLevelMapPrefab();
    /// A new instance of the picture that the curtains show on the way onto the map; null when the bundle has none.
    Node* GetLoadingImage();
    /// The head-up display of the event's levels: the bundle's own, else the game's.
    Match3MainUI& GetMatch3MainUi();
    /// A new instance of the event's icon, from its bundle, not yet bound to the model; throws when the bundle lacks
    /// it.
    IconSlotBase& GetSlotIcon();
    /// Whether the event can point the player at where on its open map an item is won, and doing so.
    virtual bool CanShowReward(std::string_view /*itemId*/) const { return false; }
    virtual void ShowReward(std::string_view /*itemId*/) {}
    /// The win window of the level: a stage's or a level's.
    virtual WinUIBase& CreateWinUI(int levelId);
    /// The chest window of a finished stage, from the event's bundle.
    virtual SEStageRewardUI& GetStageRewardUI();
    /// The same, or null with a warning when the bundle has no such window.
    SEStageRewardUI* TryGetStageRewardUI();
    /// The level to play next: the levels complete plus 1, while any is left.
    bool IsAllLevelsCompleted() const { return GetLevelsComplete() >= GetTotalLevelsCount(); }
    virtual bool SEHasLevelAvailableToPlay() const { return !IsAllLevelsCompleted(); }

    /// The rewards that winning the level pays, or nothing.
    virtual std::optional<std::vector<Reward>> GetLevelRewards(int /*levelId*/) const { return std::nullopt; }
    /// Where the level stands in its stage: its place, the stage's levels and the stage's index.
    virtual SeLevelsProgress GetProgressForRewardByLevelIndex(int /*levelIndex*/) const { return {}; }

    virtual void OnIconSlotClicked() {}
    virtual void OnWinMatch3(const Match3::LevelResult& /*result*/) {}
    virtual void OnFinishMatch3(const Match3::LevelResult& /*result*/) {}
    virtual void OnOfferStarted() {}
    virtual void OnUpdateOffers() {}
    virtual void OnTownEnter() {}
    /// A tap on the next level of the event's map.
    virtual void OnSeMapLevelClick(int /*levelIndex*/) {}

    /// The level was just finished; for the roll-back, the level lost last.
    int JustLostAtLevel = SENoLevel;

protected:
    /// A new instance of the bundle's figure that the resources name for `key`; null when the bundle has none.
    Node* GetPrefabFromBundleSafe(std::string_view key);
    /// The map of this event while it is the open one; null elsewhere.
    Node* OpenMap() const;
    /// The open map's view of the kind that stands for the level; null without one.
    template <class TView>
    Node* FindMapViewOfLevel(int levelIndex) const {
        Node* map = OpenMap();
        for (TView* view : map ? map->GetAllInChildren<TView>() : std::vector<TView*>{}) {
            if (view->LevelIndex() == levelIndex) return &view->GetNode();
        }
        return nullptr;
    }
    /// The key of the stage chest's window in the event's bundle.
    virtual std::string_view StageRewardUIKey() const { return "PREF_UI_SEStageRewardUI"; }

    std::shared_ptr<SERepository> _repository;
};

class SEModel;

/// Tells the town's icon of the keys won in the last saga level.
class SEShowLastCollectedKeysAction : public BaseQueueAction {
public:
    /// `keys` are those won when the step is queued; running it sets the model's count back to 0.
    SEShowLastCollectedKeysAction(GameSession& gameSession, std::shared_ptr<SEModel> model, std::string offerId,
                                  int keys)
        : BaseQueueAction(gameSession), _model(std::move(model)), _offerId(std::move(offerId)), _keys(keys) {}

    int GetPriority() const override { return 2; }

private:
    void DoExecute() override;

    std::shared_ptr<SEModel> _model;
    std::string _offerId;
    int _keys;
};

class SEModel : public SEBaseModel, public ISubscriber<Match3WonEvent> {
public:
    SEModel(GameSession& gameSession, std::shared_ptr<SERepository> repository, std::shared_ptr<SEStateDefault> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<SEStateDefault> StagedState() const { return std::static_pointer_cast<SEStateDefault>(State); }
    std::shared_ptr<SEConfig> StagedConfig() const { return std::static_pointer_cast<SEConfig>(Config); }
    SEStateBlockers* BlockersState() const { return dynamic_cast<SEStateBlockers*>(State.get()); }
    SEStateRollBack* RollBackState() const { return dynamic_cast<SEStateRollBack*>(State.get()); }

    void Dispose() override;

    int GetTotalLevelsCount() const override { return StagedConfig()->GetTotalLevelsCount(); }
    int GetNearestRewardLevel() const override;
    SeLevelsProgress GetProgressForRewardByLevelIndex(int levelIndex) const override;
    bool SEHasLevelAvailableToPlay() const override;
    bool IsLastLevelInRollBackSE(int levelId) const;

    std::optional<std::vector<Reward>> GetLevelRewards(int levelId) const override;
    std::vector<Reward> GetAllRewards() const;
    bool CanGiveReward(std::string_view itemId, const GameData& gameData,
                       const PlayerProgress& playerProgress) const override;
    bool CanShowReward(std::string_view /*itemId*/) const override { return true; }
    /// An arrow at the first closed gate on the way to the item, else at the chest of the next stage that pays it.
    void ShowReward(std::string_view itemId) override;

    void OnIconSlotClicked() override;
    void OnWinMatch3(const Match3::LevelResult& result) override;
    void OnFinishMatch3(const Match3::LevelResult& result) override;
    void OnOfferStarted() override;
    void OnUpdateOffers() override;
    void OnTownEnter() override;
    void OnEvent(const Match3WonEvent& e) override;
    /// Queues the briefing of the level, unless one is already queued.
    void OnSeMapLevelClick(int levelIndex) override;
    /// New instances of the keys slots of the building's briefing and win window.
    SEBriefingReward& GetSEBriefingRewardSlot();
    SEWinRewardSlot& GetSEWinRewardSlot();
    SEPreDefeatSlot& GetSEPreDefeatSlot();
    /// The window of the keys' tutorial on the building's briefing, from the event's bundle.
    template <class TWindow>
    TWindow& GetBriefingTutorialUI() {
        return OfferResources::GetOrCreateUi<TWindow>(
            _gameSession, BundleId(), ResourcesConfig.GetResourceName("PREF_UI_TutorialSEBlockersBriefingUI"));
    }
    /// The event's figures for the defeat windows and the start banner; null when the bundle has none.
    Node* GetPreDefeatCharacter();
    Node* GetDontGiveUpCharacter();
    Node* GetM3TaskCharacter();

    // Blockers; for another kind each gives the value that lets the chain run.
    int GetKeysRewardCountForSagaLevel(bool isHardLevel) const;
    int GetCurrentBlockerKeysCount() const;
    int GetNextBlockerCost() const;
    bool IsEnoughKeysToUnblockNext() const;
    int GetLevelBeforeNextBlocker() const;
    int GetLastUnlockedBlockerLevelId() const;
    std::optional<std::string> GetLastUnblockedCutsceneName() const;
    bool TryUnblock();
    void SetLastSeenIsEnoughKeys(bool isEnoughKeys);

    // Scenes.
    bool IsLevelMapWelcomeCutsceneSeen() const override;
    bool IsLevelFailedCutsceneSeen() const;
    void SetWelcomeCutsceneCompleted() override;
    void SetLevelFailedCutsceneCompleted();
    std::optional<std::string> GetCutsceneName(int justCompletedLevel, int justFailedLevel) const override;
    std::string GetIntroCutsceneName() const;
    std::string GetOutroCutsceneName(int justCompletedLevel) const;

    /// The stage win window for a level that pays a stage reward, else the level win window.
    WinUIBase& CreateWinUI(int levelId) override;

    /// Keys earned by the last won saga level, not yet shown in the town.
    int KeysCollectedOnLastMatch3 = 0;

private:
    void TryApplyPendingRollBack();
};

}  // namespace Kavro
