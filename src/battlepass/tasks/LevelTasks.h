// The battle-pass tasks counted from won levels and the town: levels won, hard levels, wins within three attempts,
// wins in a row, moves left, materials, prize and puzzle pieces, the level of one building, every daily task of a
// day, and special events finished.
#pragma once

#include <vector>

#include "battlepass/tasks/BPBaseTaskModel.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/screens/level/LevelFlowEvents.h"
#include "progress/items/ItemEvents.h"
#include "progress/offers/OfferStateBase.h"
#include "progress/town/TownEvents.h"

namespace Kavro {

class BPLevelTaskModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    void ShowHowToCompleteTask() override { GoToQuestBuilding(); }
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*, const Match3::MateData*) override {
        AddTaskScore(1);
    }
};

class BPLevelHardTaskModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CanShowHowToCompleteTask() const override { return HardBuilding() != nullptr; }
    void ShowHowToCompleteTask() override;
    void OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*, const Match3::MateData*) override;

private:
    /// The last restored building in any town whose level is hard.
    const class BuildingState* HardBuilding() const;
};

class BPLevel3AttemptsTaskModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    void ShowHowToCompleteTask() override;
    void OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*, const Match3::MateData*) override;
};

class BPLevelStreakTaskModel : public BPBaseTaskModel, public ISubscriber<Match3::Match3StartedEvent> {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    void ShowHowToCompleteTask() override;
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*, const Match3::MateData*) override;
    void OnEvent(const Match3::Match3StartedEvent&) override;

private:
    int _score = 0;
};

class BPTurnsRemainsTaskModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    void ShowHowToCompleteTask() override { GoToQuestBuilding(); }
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics, const Match3::MateData*) override;
};

class BPPrizePieceModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CanShowHowToCompleteTask() const override { return false; }
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics, const Match3::MateData*) override;
};

class BPPuzzlePieceTaskModel : public BPBaseTaskModel, public ISubscriber<ItemCountChangedEvent> {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CanShowHowToCompleteTask() const override { return false; }
    void OnEvent(const ItemCountChangedEvent& e) override;
};

/// A material of a restored building, drawn when the task is handed out and kept with its record.
class BPMaterialTaskModel : public BPBaseTaskModel, public ISubscriber<ItemCountChangedEvent> {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CanHaveMultipleTasksOfSameType() const override { return true; }
    UILocalizedTextData GetDescriptionText() const override;
    void ShowHowToCompleteTask() override;
    void OnCreated() override;
    void Initialize() override;
    void OnEvent(const ItemCountChangedEvent& e) override;
    const std::string& MaterialId() const { return _materialId; }

private:
    std::string GenerateMaterialId() const;
    std::string _materialId;
};

/// The level of one restored building, chosen when the task is handed out and kept with its record.
class BPLevelHouseTaskModel : public BPBaseTaskModel, public ISubscriber<BuildingLevelCompletedEvent> {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    UILocalizedTextData GetDescriptionText() const override;
    void ShowHowToCompleteTask() override { GoToBuilding(_buildingId); }
    void OnCreated() override;
    void Initialize() override;
    void OnEvent(const BuildingLevelCompletedEvent& e) override;
    const std::string& BuildingId() const { return _buildingId; }

private:
    std::string GenerateBuildingId() const;
    std::string _buildingId;
};

/// Finish one of the named special events with success.
class BPEventTaskModel : public BPBaseTaskModel, public ISubscriber<OfferFinishedEvent> {
public:
    BPEventTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                     std::optional<std::string> id);
    bool CheckCondition(const BPStateData& state) const override;
    std::int64_t Priority(const PlayerProgress& playerProgress) const override;
    bool CanShowHowToCompleteTask() const override;
    void ShowHowToCompleteTask() override;
    std::optional<UILocalizedTextData> GetScheduleLabel() const override;
    void OnEvent(const OfferFinishedEvent& e) override;
    /// The resource name of the task's icon in the pass's bundle.
    std::string Icon() const { return _targetEvents.empty() ? "" : _targetEvents.front(); }

private:
    std::vector<std::string> _targetEvents;
};

/// Complete all of a day's daily tasks; only ever a weekly task.
class BPCompleteAllDailyTaskModel : public BPBaseTaskModel, public ISubscriber<BPTaskCompletedEvent> {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CheckCondition(const BPStateData&) const override { return IsWeekly; }
    bool CanShowHowToCompleteTask() const override;
    void ShowHowToCompleteTask() override;
    void OnEvent(const BPTaskCompletedEvent& e) override;

private:
    std::vector<std::shared_ptr<BPBaseTaskModel>> OpenDailyTasks() const;
};

/// Elements of collections gained: of the seasonal collections, or of the others.
class BPCollectionElementsTaskModel : public BPBaseTaskModel, public ISubscriber<ItemCountChangedEvent> {
public:
    BPCollectionElementsTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                                  std::optional<std::string> id, bool seasonal)
        : BPBaseTaskModel(session, std::move(state), task, std::move(id)), _seasonal(seasonal) {}
    bool CheckCondition(const BPStateData&) const override;
    bool CanShowHowToCompleteTask() const override { return !GetOffersWithCollection(true).empty(); }
    void ShowHowToCompleteTask() override;
    void OnEvent(const ItemCountChangedEvent& e) override;
    /// The live offers that can give a required item of such a collection.
    std::vector<std::shared_ptr<class BaseOfferModel>> GetOffersWithCollection(bool oneIsEnough) const;

private:
    bool _seasonal;
};

class BPTypedCollectionElementsTaskModel : public BPCollectionElementsTaskModel {
public:
    BPTypedCollectionElementsTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                                       std::optional<std::string> id)
        : BPCollectionElementsTaskModel(session, std::move(state), task, std::move(id), false) {}
};

class BPSeasonalCollectionElementsTaskModel : public BPCollectionElementsTaskModel {
public:
    BPSeasonalCollectionElementsTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                                          std::optional<std::string> id)
        : BPCollectionElementsTaskModel(session, std::move(state), task, std::move(id), true) {}
};

}  // namespace Kavro
