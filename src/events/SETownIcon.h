// A running event's icon in the town's side panel; a tap opens the event.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "events/SEModel.h"
#include "town/icons/IconSlots.h"
#include "ui/texts/LocalizedText.h"

namespace Kavro {
class GameSession;
class TownOffersPanel;
}  // namespace Kavro

namespace Kavro {

class IconSlotSE : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 50; }

protected:
    void OnBtnClicked() override {
        const auto* state = dynamic_cast<const SEStateBase*>(OfferState);
        GlobalEventManager::Publish(
            ShowSEClickedEvent{OfferState->Id, state ? state->GetSEType() : SEType::staged_default});
    }
};

/// The keys just won in a saga level of a blockers event's building.
struct ShowSEBlockerKeysCollectedEvent {
    std::string OfferId;
    int KeysCollected = 0;
};

/// A blockers event's icon: also the keys at hand against the next gate, and the keys just won.
class IconSlotSEBlockers : public IconSlotSE, public ISubscriber<ShowSEBlockerKeysCollectedEvent> {
public:
    /// Before the icon is initialised.
    void SetModel(std::shared_ptr<SEModel> model) { _model = std::move(model); }
    void OnEvent(const ShowSEBlockerKeysCollectedEvent& e) override;

protected:
    void OnInitialized() override;
    void OnDoDestroy() override {
        Unsubscribe();
        IconSlotSE::OnDoDestroy();
    }

private:
    Ref<LocalizedText> _blockerKeysText{this, "keysText"};
    Ref<Node> _blockerKeysCounter{this, "keysCounter"};
    Ref<LocalizedText> _blockerKeysAnimationText{this, "keysWonText"};
    Ref<Node> _blockerKeysAnimation{this, "keysWon"};
    std::weak_ptr<SEModel> _model;
};

namespace SETownIcons {

/// The icons of the running events in the side panel; a blockers event's icon gets its model.
void Add(GameSession& session, TownOffersPanel& panel);

/// Binds a new icon of the event to its model, as the side panel does. A staged event's preview shows no badge; a
/// marathon's icon is bound alike everywhere.
void InitializeIcon(const std::shared_ptr<SEBaseModel>& model, IconSlotBase& icon, bool isPreview);

}  // namespace SETownIcons

class SEMarathonModel;

/// A marathon's icon: the time left of the stage that the player knows of, a gift while rewards wait, a badge for a
/// stage not yet seen, and a tap that opens the marathon. A pre-completed marathon opens itself once, over the town.
class IconSlotMarathon : public IconSlotBase {
public:
    int Order() const override { return 50; }
    void Initialize(std::shared_ptr<SEMarathonModel> marathonModel, bool isPreview);
    void ButtonClick();
    /// Runs every second by itself.
    void UpdateTimerMarathon();
    bool HaveProgressRewards() const;
    void UpdateSEReadyToStart();
    void UpdateSeTimer();
    void SetIconText(const UILocalizedTextData& textData);
    void AddBadge();
    void AutoOpen();
    bool HasBadge() const { return static_cast<bool>(_badge); }

private:
    Ref<Node> _giftBox{this, "giftBox"};
    Ref<UniversalButton> _activeButton{this, "activeButton"};
    Handle<Node> _badge;
    std::weak_ptr<SEMarathonModel> _marathonModel;
    bool _isPreCompleted = false;
    bool _isPreview = false;
};

}  // namespace Kavro
