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
    int Order() const override { return 10; }

protected:
    void OnBtnClicked() override {
        GlobalEventManager::Publish(ShowSEClickedEvent{OfferState->Id, OfferState->Manifest.Type()});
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
    void OnDestroy() override { Unsubscribe(); }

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

}  // namespace SETownIcons

/// A marathon's icon: a tap opens the marathon's progress.
class IconSlotMarathon : public IconSlotSE {
public:
    int Order() const override { return 11; }
};

}  // namespace Kavro
