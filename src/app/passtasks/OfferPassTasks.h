// The battle-pass tasks that count progress in the timed offers of the levels: the lantern, the caskets, the cryptex
// and the strongbox. Each is available only while its offer runs, and as a daily task only when the offer lasts the
// whole pass day. The offers' own registrations hand these to the pass's task factory.
#pragma once

#include "battlepass/tasks/BPBaseTaskModel.h"
#include "offers/casket/MCOOffer.h"
#include "offers/strongbox/SBOOffer.h"

namespace Kavro {

class BPLevelLanternTaskModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CheckCondition(const BPStateData& state) const override;
    bool CanShowHowToCompleteTask() const override;
    void ShowHowToCompleteTask() override { GoToQuestBuilding(); }
    std::optional<UILocalizedTextData> GetScheduleLabel() const override;
    void OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*, const Match3::MateData*) override;
};

/// A type of the configuration's vocabulary that is never handed out as a daily task and never counts.
class BPCasketsTaskModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CheckCondition(const BPStateData&) const override { return false; }
    bool CanShowHowToCompleteTask() const override { return false; }
};

/// Win town levels within as many casket attempts as the casket type's number.
class BPCasketsStageTaskModel : public BPBaseTaskModel {
public:
    BPCasketsStageTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                            std::optional<std::string> id, CasketType casketType)
        : BPBaseTaskModel(session, std::move(state), task, std::move(id)), _casketType(casketType) {}
    bool CheckCondition(const BPStateData& state) const override;
    UILocalizedTextData GetDescriptionText() const override;
    bool CanShowHowToCompleteTask() const override { return BuildingToPlay() != nullptr; }
    void ShowHowToCompleteTask() override;
    std::optional<UILocalizedTextData> GetScheduleLabel() const override;
    void OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*, const Match3::MateData*) override;

    static bool IsAttemptLowerThanCasketType(int attempt, CasketType casketType) {
        return attempt < static_cast<int>(casketType);
    }

private:
    /// The last restored building of the active town whose level the pass has seen started fewer times than the
    /// casket type allows; only while the casket offer has started.
    const class BuildingState* BuildingToPlay() const;

    CasketType _casketType;
};

/// Win saga levels once the cryptex has counted more than ten of them.
class BPCryptexTaskModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CheckCondition(const BPStateData& state) const override;
    bool CanShowHowToCompleteTask() const override;
    void ShowHowToCompleteTask() override { GoToQuestBuilding(); }
    std::optional<UILocalizedTextData> GetScheduleLabel() const override;
    void OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*, const Match3::MateData*) override;
};

/// Win saga levels while the cryptex has started; as a daily task only while its dial can still take the count.
class BPCryptexStageTaskModel : public BPBaseTaskModel {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CheckCondition(const BPStateData& state) const override;
    bool CanShowHowToCompleteTask() const override;
    void ShowHowToCompleteTask() override { GoToQuestBuilding(); }
    std::optional<UILocalizedTextData> GetScheduleLabel() const override;
    void OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*, const Match3::MateData*) override;
};

/// Fill the strongbox.
class BPStrongboxTaskModel : public BPBaseTaskModel, public ISubscriber<SBORubiesCollectedEvent> {
public:
    using BPBaseTaskModel::BPBaseTaskModel;
    bool CheckCondition(const BPStateData& state) const override;
    bool CanShowHowToCompleteTask() const override;
    void ShowHowToCompleteTask() override;
    std::optional<UILocalizedTextData> GetScheduleLabel() const override;
    void OnCreated() override;
    void OnEvent(const SBORubiesCollectedEvent& e) override;

private:
    /// The fill limit of the started strongbox's cohort; none without a model or cohort.
    std::optional<int> Limit(const SBOStateData& box) const;
};

}  // namespace Kavro
