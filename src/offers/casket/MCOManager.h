// The casket offer's live side: the model that decides which casket a level carries and what it holds, the manager
// that spawns the offers and owns the decorators of the level's windows, the queue steps of its popups, and its share
// of a won level.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/states/FSM.h"
#include "gamedata/levels/LevelOutcome.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "match3/screens/level/LevelFlowEvents.h"
#include "offers/DecoratingOfferManager.h"
#include "offers/OfferQueueSteps.h"
#include "offers/casket/MCOOffer.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

class MCOOfferUI;
class MCOMatch3InfoPopup;
class MCOWinPopupUI;
class MCOBriefReward;
class MCOPreDefeatSlot;
class MCOWinSlot;
class IconSlotMCO;
struct CommandContext;

namespace Match3 {
struct LevelResult;
}

struct ShowMCOClickedEvent : ShowOfferUIClickedEvent {};

struct MCOMatch3ShowInfoPopupEvent {
    std::string OfferId;
};

class MCOModel : public BaseOfferModel,
                 public ISubscriber<ShowMCOClickedEvent>,
                 public ISubscriber<Match3StateEnteredEvent>,
                 public ISubscriber<MCOMatch3ShowInfoPopupEvent>,
                 public ISubscriber<OnGameStateExitEvent>,
                 public ISubscriber<Match3WonEvent>,
                 public ISubscriber<Match3ContinueReportedEvent> {
public:
    MCOModel(GameSession& gameSession, std::shared_ptr<MCOConfig> config, std::shared_ptr<MCOStateData> state,
             OfferResourcesConfig resourcesConfig);

    std::shared_ptr<MCOStateData> TypedState() const {
        return std::static_pointer_cast<MCOStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<MCOConfig> TypedConfig() const {
        return std::static_pointer_cast<MCOConfig>(BaseOfferModel::Config);
    }

    void OnEvent(const ShowMCOClickedEvent& e) override;
    void OnEvent(const Match3StateEnteredEvent& e) override;
    void OnEvent(const MCOMatch3ShowInfoPopupEvent& e) override;
    void OnEvent(const OnGameStateExitEvent& e) override;
    void OnEvent(const Match3WonEvent& e) override;
    /// A continue bought in a level that carries a casket is reported for the casket too.
    void OnEvent(const Match3ContinueReportedEvent& e) override;

    /// A level that admits caskets has started, or has been left.
    void OnLevelStarted(const LevelInfo& level);
    void OnLevelLeft();

    /// None outside a level and before the offer's introduction was played.
    CasketType Match3StartedWithCasketType() const;
    CasketType GetCasketType(int attempts) const;
    CasketType GetCasketType(const LevelInfo& level) const;

    /// The stored main rewards, generated and stored first when there are none, with the collection rewards, as far
    /// as the player can use them.
    std::vector<Reward> GetMainRewards(CasketType type);
    std::optional<std::vector<Reward>> GetMainRewards(const LevelInfo& level);
    /// The main rewards and one drawn reward for each weighted list, fixed until the level is left.
    std::vector<Reward> GetAllRewards(CasketType type);
    int GetAdditionalRewardsCount(CasketType type) const;
    int GetAdditionalRewardsCount(const LevelInfo& level) const;

    bool CanGiveReward(std::string_view itemId, const GameData& gameData,
                       const PlayerProgress& playerProgress) const override;

    void OnOfferStarted();
    void AutoOpenWindowIfNeeded();
    bool TryAutoOpenWindow() override;
    bool CanOpenWindow() const;
    void TryShowOffer();
    void SelectBuildingAndOpenBrief();

    MCOOfferUI& GetMCOPopup();
    IconSlotMCO& GetMCOSlotIcon();
    MCOBriefReward& GetMCOBriefReward();
    MCOMatch3InfoPopup& GetMCOMatch3InfoPopup();
    MCOPreDefeatSlot& GetMCOPreDefeatSlot();
    MCOWinSlot& GetMCOWinSlot();
    MCOWinPopupUI& GetMCOMatch3WinPopup();

    /// Whether the offer's bundle is still there to draw its windows from.
    bool HasBundle() const;

private:
    MCOStateData::RewardInfo GenerateMainReward(CasketType type);
    std::optional<std::string> GenerateWeightedReward(const std::vector<RewardWithWeight>& weightedRewards,
                                                      const std::vector<std::string>& excludedRewards);
    std::string RandomRequiredMaterial();
    void TryShowCutscene(const BaseCommand& seenCommand, const std::string& resource, Action then);
    void ShowOfferWindow();
    template <class T>
    T& GetWidget(std::string_view key);

    std::map<CasketType, std::vector<Reward>> _match3RewardsCache;
    CasketType _match3StartedWithCasketType = CasketType::None;
};

class MCOManager : public DecoratingOfferManager<MCORepository, MCOConfig, MCOModel, MCOStateData> {
public:
    explicit MCOManager(GameSession& gameSession);

protected:
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;

private:
    void InitDecorators();
};

class MCOAutoOpenPopupAction
    : public OfferAutoOpenPopupAction<MCOManager, MCOOfferUI, QueueActionPriority::MCOSpawned> {
    using OfferAutoOpenPopupAction::OfferAutoOpenPopupAction;
};

/// Publishes the event on which the offer's model opens its level-start popup, and ends when that popup closes.
class MCOMatch3ShowInfoPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    MCOMatch3ShowInfoPopupAction(GameSession& session, std::string offerId)
        : BaseQueueAction(session), _offerId(std::move(offerId)) {}

    int GetPriority() const override { return QueueActionPriority::Match3MCOInfo; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;

    std::string _offerId;
};

/// Opens the casket of a won level, when the level carried one.
class MCOMatch3ShowWinPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    MCOMatch3ShowWinPopupAction(GameSession& session, std::string offerId)
        : BaseQueueAction(session), _offerId(std::move(offerId)) {}

    int GetPriority() const override { return QueueActionPriority::Match3MCOWin; }
    bool CheckPrecondition() override;
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;

    std::string _offerId;
};

/// The casket share of a won level: the rewards of the casket that it carried, once.
void ApplyMCOLevelResult(const CommandContext& context, const Match3::LevelResult& result);
/// The same for the given models.
void PayCaskets(const CommandContext& context, const Match3::LevelResult& result,
                const std::vector<std::shared_ptr<MCOModel>>& models);

}  // namespace Kavro
