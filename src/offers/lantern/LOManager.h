// The lantern offer's live side: the manager that spawns and expires the offers and owns the decorators of the level's
// windows, and the model of a running one, which shows the offer and moves its lantern with the levels played.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "gamedata/levels/LevelOutcome.h"
#include "match3/engine/level/Match3Events.h"
#include "offers/DecoratingOfferManager.h"
#include "offers/OfferQueueSteps.h"
#include "offers/lantern/LOOffer.h"
#include "offers/lantern/LOWindows.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

class LOModel : public BaseOfferModel,
                public ISubscriber<ShowLOClickedEvent>,
                public ISubscriber<Match3::Match3StartedEvent>,
                public ISubscriber<Match3WonEvent> {
public:
    LOModel(GameSession& gameSession, std::shared_ptr<LOConfig> config, std::shared_ptr<LOStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<LOStateData> TypedState() const {
        return std::static_pointer_cast<LOStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<LOConfig> TypedConfig() const { return std::static_pointer_cast<LOConfig>(BaseOfferModel::Config); }

    void OnEvent(const ShowLOClickedEvent& e) override;
    void OnEvent(const Match3::Match3StartedEvent& e) override;
    void OnEvent(const Match3WonEvent& e) override;

    void AutoOpenWindowIfNeeded();
    bool TryAutoOpenWindow() override;
    void StartOfferAndTryShowPopup();
    void TryShowWelcomeRepeatCutscene(Action completed);
    void TryShowWelcomeCutscene(Action completed);

    /// The level-start show of a lantern, under the level's screen; one at a time.
    LOMatch3Animation& CreateLOMatch3Animation(LOLevel level, Node& parent);
    /// Whether the bundle has the show of that lantern.
    bool HasMatch3Animation(LOLevel level) const;
    LOMatch3Animation* GetCurrentLOMatch3Animation() const { return _match3Animation.Get(); }
    LOFlyingBooster& GetFlyingBooster();

    LOOfferUI& GetLOPopup();
    void ShowLOInfoPopup();
    IconSlotLO& GetLOSlotIcon();
    LOBriefingLantern& GetLOBriefingLantern();
    LOPreDefeatSlot& GetLOPreDefeatSlot();
    Sprite GetIconSprite(std::string_view name);
    /// Whether the offer's bundle is still there to draw its windows from.
    bool HasBundle() const;
    bool HasWidget(std::string_view key) const;

private:
    Handle<LOMatch3Animation> _match3Animation;
    std::map<LOLevel, std::string> _match3AnimationsMap;

    void TryShowCutscene(const BaseCommand& seenCommand, const std::string& cutscene, Action completed);
};

class LOManager : public DecoratingOfferManager<LORepository, LOConfig, LOModel, LOStateData> {
public:
    explicit LOManager(GameSession& gameSession);

protected:
    void OnTownEnter() override { UpdateOffers(); }
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;

private:
    void InitDecorators();
};

class LOAutoOpenPopupAction : public OfferAutoOpenPopupAction<LOManager, LOOfferUI, 60> {
    using OfferAutoOpenPopupAction::OfferAutoOpenPopupAction;
};

class LOBriefingDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    explicit LOBriefingDecorator(std::string offerId);
    void OnEvent(const UIClosingEvent& e) override;

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    std::string _offerId;
    Handle<LOBriefingLantern> _briefingLantern;
};

class LOMatch3DefeatDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    explicit LOMatch3DefeatDecorator(std::string offerId);
    void OnEvent(const UIClosingEvent& e) override;

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    std::string _offerId;
    Handle<LOPreDefeatSlot> _slot;
};

}  // namespace Kavro
