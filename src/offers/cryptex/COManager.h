// The cryptex offer's live side: the model of a running offer (its windows, scenes and the count of won levels), the
// manager that spawns, completes and expires the offers while the town is in view and owns the decorators of the
// briefing and the win window, the queue steps of its popups and scenes, and the story told on a building's tap.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/levels/LevelOutcome.h"
#include "offers/DecoratingOfferManager.h"
#include "offers/cryptex/COOffer.h"
#include "offers/cryptex/COWindows.h"
#include "town/screen/TownSeams.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

class COModel : public BaseOfferModel, public ISubscriber<ShowCOClickedEvent>, public ISubscriber<Match3WonEvent> {
public:
    COModel(GameSession& gameSession, std::shared_ptr<COConfig> config, std::shared_ptr<COStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<COStateData> TypedState() const {
        return std::dynamic_pointer_cast<COStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<COConfig> TypedConfig() const {
        return std::dynamic_pointer_cast<COConfig>(BaseOfferModel::Config);
    }

    void Dispose() override;
    void OnEvent(const ShowCOClickedEvent& e) override;
    void OnEvent(const Match3WonEvent& e) override;

    /// A stage's rewards with its drawn collection items, as far as the player can use them now.
    std::vector<Reward> GetRewards(int stage) const;
    bool CanGiveReward(std::string_view itemId, const GameData& gameData,
                       const PlayerProgress& playerProgress) const override;
    bool TryAutoOpenWindow() override;

    void ShowOffer();
    /// A tap on a restored building: the offer's scenes, then the briefing (through the popup, the first time).
    void TryShowCoCutscene(Action completed);
    void ShowInfoPopup(Action onComplete);
    COInfoPopup& GetCOInfoPopup();
    /// For the win window, a fresh panel when the progress sits on a stage's level; else the kept one.
    COPanelUI& GetCoPanelUi(bool isForWin);
    IconSlotCO& GetCoOfferSlotIcon();
    bool HasBundle() const;
    void PlaySound(OfferSoundId sound, float delay = 0) const;
    void StopSound(OfferSoundId sound) const;

private:
    void TryShowCutscene(const BaseCommand& seenCommand, const std::string& cutscene, Action completed);
    void ShowScenes(Action then);
    COPanelUI& MakePanel();

    Handle<COPanelUI> _panelCachedInstance;
};

class COManager : public DecoratingOfferManager<CORepository, COConfig, COModel, COStateData>,
                  public ISubscriber<UIClosedEvent>,
                  public ISubscriber<UIHideEvent>,
                  public ISubscriber<UIShowEvent> {
public:
    explicit COManager(GameSession& gameSession);

    void OnEvent(const UIClosedEvent& e) override;
    void OnEvent(const UIHideEvent& e) override;
    void OnEvent(const UIShowEvent& e) override;

    /// The model of the first active cryptex, if any.
    std::shared_ptr<COModel> FirstModel() const;
    bool IsTownVisible() const { return _isTownVisible; }

protected:
    void OnTownEnter() override { UpdateOffers(); }
    void UpdateOffers() override;
    void OnOfferSpawned(const std::string& id) override;
    void OnOfferStarted(const std::string& id) override;

private:
    void AddDecorators(const std::string& id);
    void CheckTownVisible();

    bool _isTownVisible = false;
};

/// The cryptex's scenes before a building's briefing, while a cryptex runs.
class COBuildingTapInterceptor : public IBuildingTapInterceptor {
public:
    explicit COBuildingTapInterceptor(GameSession& session) : _session(session) {}
    bool Intercept(const std::string& buildingId, Callback<> proceed) override;

private:
    GameSession& _session;
};

/// Opens the offer when it spawns; over when its popup is dismissed.
class COSpawnedPopupAction : public BaseQueueAction,
                             public ISubscriber<UIClosedEvent>,
                             public ISubscriber<UIHideEvent> {
public:
    COSpawnedPopupAction(GameSession& session, std::string offerId)
        : BaseQueueAction(session), _offerId(std::move(offerId)) {}
    int GetPriority() const override { return QueueActionPriority::COAutoOpen; }
    void OnEvent(const UIClosedEvent& e) override;
    void OnEvent(const UIHideEvent& e) override;

private:
    void DoExecute() override;
    void Show(COModel& model);

    std::string _offerId;
    // Ends the step when the offer ends or goes during its scenes, since its popup then never comes.
    Owner _watch;
};

/// Plays a scene of a finished cryptex's bundle: "win" when it was completed, "lose" when its time ran out.
class COCutscenePopupAction : public BaseQueueAction {
public:
    COCutscenePopupAction(GameSession& session, std::shared_ptr<COStateData> state, std::string cutscene)
        : BaseQueueAction(session), _state(std::move(state)), _cutscene(std::move(cutscene)) {}
    int GetPriority() const override { return QueueActionPriority::COCompleted; }
    const std::string& Cutscene() const { return _cutscene; }

private:
    void DoExecute() override;

    std::shared_ptr<COStateData> _state;
    std::string _cutscene;
};

class COWinPopupAction final : public COCutscenePopupAction {
public:
    COWinPopupAction(GameSession& session, std::shared_ptr<COStateData> state)
        : COCutscenePopupAction(session, std::move(state), "win") {}
};

class COLosePopupAction final : public COCutscenePopupAction {
public:
    COLosePopupAction(GameSession& session, std::shared_ptr<COStateData> state)
        : COCutscenePopupAction(session, std::move(state), "lose") {}
};

/// Puts the cryptex panel below a briefing or a win window.
class COPopupDecorator : public BaseUIDecorator,
                         public ISubscriber<OrientationChangedEvent>,
                         public ISubscriber<UIShowEvent>,
                         public ISubscriber<UIHideEvent>,
                         public ISubscriber<UIClosingEvent> {
public:
    void Dispose() override;
    void OnEvent(const OrientationChangedEvent& e) override;
    void OnEvent(const UIShowEvent& e) override;
    void OnEvent(const UIHideEvent& e) override;
    void OnEvent(const UIClosingEvent& e) override;

protected:
    COPopupDecorator(std::vector<std::type_index> target, std::string id, Vec2 extraVertical, Vec2 extraHorizontal,
                     bool isForWinUI);
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;
    virtual void SetUp(COPanelUI& panel, GameSession& gameSession, const std::shared_ptr<COModel>& model,
                       UIPopupBase& ui) = 0;

private:
    void UpdateTargetUISize();
    bool IsTarget(const UiBase* ui) const;

    std::string _id;
    Vec2 _uiSize{};
    // The padding of a body that lays its parts out, as it was before the panel came.
    std::optional<Insets> _uiPadding;
    Vec2 _extraSizeVertical, _extraSizeHorizontal;
    Handle<COPanelUI> _coUI;
    Handle<UIPopupBase> _targetUI;
    bool _isForWinUI;
};

class COBriefingDecorator final : public COPopupDecorator {
public:
    explicit COBriefingDecorator(std::string coId);

private:
    void SetUp(COPanelUI& panel, GameSession& gameSession, const std::shared_ptr<COModel>& model,
               UIPopupBase& ui) override;
};

class COWinDecorator final : public COPopupDecorator {
public:
    explicit COWinDecorator(std::string coId);

private:
    void SetUp(COPanelUI& panel, GameSession& gameSession, const std::shared_ptr<COModel>& model,
               UIPopupBase& ui) override;
};

/// The cryptex's reports at a saga level's start and at a win, beside the level's own, while the owner lives.
void PlugInCOLevelAnalytics(const Owner* owner);

}  // namespace Kavro
