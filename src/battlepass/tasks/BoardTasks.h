// The battle-pass tasks counted from what happens on the board of a won level: chips of a colour, blockers, bonuses,
// start boosters, lightning strikes, moves to spare, a pet, and bonuses destroyed in one move.
#pragma once

#include <optional>

#include "battlepass/tasks/BPBaseTaskModel.h"
#include "gamedata/GameEnums.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/screens/level/LevelFlowEvents.h"

namespace Kavro {

// A task tied to one chip colour. The colour comes in as its own constructor argument, next to the
// task record, so the code that builds this model has to choose it. There is no setter.
class BPColorChipTaskModel : public BPBaseTaskModel {
public:
    BPColorChipTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                         std::optional<std::string> id, ChipColor color)
        : BPBaseTaskModel(session, std::move(state), task, std::move(id)), _color(color) {}

    UILocalizedTextData GetDescriptionText() const override;
    void ShowHowToCompleteTask() override { GoToQuestBuilding(); }
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics, const Match3::MateData*) override;

private:
    ChipColor _color;
};

// Listens to chips being destroyed during play, while the score is due only once the level is won,
// so a count has to be held in between. That count lives in the model and not in the shared pass
// state, so it is gone if the model is destroyed mid-level.
class BPBlockersTaskModel : public BPBaseTaskModel,
                            public ISubscriber<Match3::Match3StartedEvent>,
                            public ISubscriber<Match3::Match3OnChipModelDestroyedEvent> {
public:
    using BPBaseTaskModel::BPBaseTaskModel;

    /// Counted when a destroyed element is of exactly one of these classes.
    static bool IsBlocker(const Match3::ChipModelBase& chip);

    void ShowHowToCompleteTask() override { GoToQuestBuilding(); }
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*, const Match3::MateData*) override;
    // Starts each level from zero, so blockers from a level that was lost or left do not carry
    // over: 7 pending from a lost level become 0 here.
    void OnEvent(const Match3::Match3StartedEvent&) override { _pendingScore = 0; }
    void OnEvent(const Match3::Match3OnChipModelDestroyedEvent& e) override;

private:
    int _pendingScore = 0;
};

class BPBoostersTaskModel : public BPBaseTaskModel {
public:
    BPBoostersTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                        std::optional<std::string> id, std::optional<BonusType> type)
        : BPBaseTaskModel(session, std::move(state), task, std::move(id)), _type(type) {}

    UILocalizedTextData GetDescriptionText() const override;
    bool CanShowHowToCompleteTask() const override { return false; }
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics, const Match3::MateData*) override;
    // Can be empty, since the constructor keeps the optional as given. Test it before reading the
    // value.
    std::optional<BonusType> BonusKind() const { return _type; }

private:
    std::optional<BonusType> _type;
};

// Takes its cue from a level-flow state being entered, not from Match3StartedEvent as the other
// counting tasks here do. The number is a plain member, so it lasts only as long as this object.
class BPBoostersStartTaskModel : public BPBaseTaskModel, public ISubscriber<Match3StateEnteredEvent> {
public:
    using BPBaseTaskModel::BPBaseTaskModel;

    bool CanShowHowToCompleteTask() const override { return false; }
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*, const Match3::MateData*) override;
    void OnEvent(const Match3StateEnteredEvent&) override;

private:
    int _boostersUsed = 0;
};

// Counts strikes that are big enough, not the chips they destroy. The count covers one level and
// is separate from the task's stored score.
class BPDestroyByLightningTaskModel : public BPBaseTaskModel,
                                      public ISubscriber<Match3::Match3StartedEvent>,
                                      public ISubscriber<Match3::Match3ExplodeLightningEvent>,
                                      public ISubscriber<Match3::Match3TrickColorUsedEvent> {
public:
    BPDestroyByLightningTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                                  std::optional<std::string> id);

    UILocalizedTextData GetDescriptionText() const override;
    void ShowHowToCompleteTask() override { GoToQuestBuilding(); }
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*, const Match3::MateData*) override;
    // Drops strikes left from a level that was not won, so they cannot be added to the next one.
    void OnEvent(const Match3::Match3StartedEvent&) override { _winScore = 0; }
    void OnEvent(const Match3::Match3ExplodeLightningEvent& e) override { Strike(e.ChipsDestroyed); }
    void OnEvent(const Match3::Match3TrickColorUsedEvent& e) override { Strike(e.ChipsDestroyed); }

private:
    // Both strike events end here, so they share one threshold and one counter. The bound is
    // inclusive, and a strike adds 1 whatever its size: with _minAmount at 5, strikes of 4, 5 and
    // 12 chips raise _winScore by 2.
    void Strike(int chips) {
        if (chips >= _minAmount) ++_winScore;
    }
    // Has no default value, so the constructor must set it before the first event arrives, as
    // Strike compares against it.
    int _minAmount;
    int _winScore = 0;
};

class BPCompleteWithTurnsTaskModel : public BPBaseTaskModel {
public:
    BPCompleteWithTurnsTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                                 std::optional<std::string> id);

    UILocalizedTextData GetDescriptionText() const override;
    void ShowHowToCompleteTask() override { GoToQuestBuilding(); }
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics, const Match3::MateData*) override;

private:
    // Has no default value either, so each constructor path must set it.
    int _turns;
};

class BPCompleteWithPetTaskModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;

    bool CanShowHowToCompleteTask() const override { return false; }
    // The pointer itself is the condition: null means the win scores nothing, and any other value
    // adds exactly 1, whatever data it points to.
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*, const Match3::MateData* mate) override {
        if (mate) AddTaskScore(1);
    }
};

// Counts bonuses move by move. No event marks the end of a move, so the next Match3MoveMadeEvent
// closes the turn before it. The last move of a level has no successor, which means its turn is
// still open when OnLevelWin is called.
class BPDestroyBonusesPerTurnTaskModel : public BPBaseTaskModel,
                                         public ISubscriber<Match3::Match3StartedEvent>,
                                         public ISubscriber<Match3::Match3MoveMadeEvent>,
                                         public ISubscriber<Match3::Match3OnChipModelDestroyedEvent> {
public:
    BPDestroyBonusesPerTurnTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                                     std::optional<std::string> id);

    UILocalizedTextData GetDescriptionText() const override;
    void ShowHowToCompleteTask() override { GoToQuestBuilding(); }
    void OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*, const Match3::MateData*) override;
    // Clears the open turn without closing it, so bonuses from an unfinished earlier level can
    // neither score nor join the first turn of this one.
    void OnEvent(const Match3::Match3StartedEvent&) override { _gainedScore = _bonusesDestroyed = 0; }
    void OnEvent(const Match3::Match3MoveMadeEvent&) override { CloseTurn(); }
    void OnEvent(const Match3::Match3OnChipModelDestroyedEvent& e) override;

private:
    void CloseTurn();
    int _count;
    int _gainedScore = 0;
    int _bonusesDestroyed = 0;
};

}  // namespace Kavro
