// The side panel on the right edge of the town: folded, only its tabs show; a tab slides it in over a veil.
#pragma once

#include <vector>

#include "progress/items/ItemEvents.h"
#include "town/screen/OverlayPanel.h"
#include "town/screen/TownScreenEvents.h"
#include "town/settings/SettingsTab.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

struct SettingsUiViewStateShangedEvent {
    bool IsFolded = true;
};

struct SettingsTabChangedEvent {
    SettingsTabType Tab{};
};

// A message of the inbox has opened its offer, so the panel makes way.
struct OfferOpenedFromNewsMessageEvent {};

// It stays alive when it folds, but publishes UIClosedEvent then, and when another tab is asked for.
class SettingsUI : public UIPopupBase,
                   public ISubscriber<UIOverlayHideEvent>,
                   public ISubscriber<UIOverlayShowEvent>,
                   public ISubscriber<OfferOpenedFromNewsMessageEvent>,
                   public ISubscriber<ItemCountChangedEvent>,
                   public ISubscriber<MainUISetInteractibleEvent> {
public:
    void Initialize();
    void InstantShow() { _overlayContainer.InstantShow(); }

    // Waits its turn in the town's queue, where Unfold opens at once.
    void OpenTab(SettingsTabType tab);
    void Unfold(SettingsTabType tab);
    void Fold();
    // Still false while the panel slides out.
    bool IsFolded() const { return _isFolded; }

    // Null for a tab that no feature has given.
    SettingsTab* FindTab(SettingsTabType type) const;
    template <class Content>
    Content* FindContent() const {
        return _rootPanel->GetInChildren<Content>();
    }

    bool CanBeActiveNow() const override { return !_isFolded; }

    void OnEvent(const UIOverlayHideEvent& e) override;
    void OnEvent(const UIOverlayShowEvent& e) override;
    void OnEvent(const OfferOpenedFromNewsMessageEvent&) override { Fold(); }
    void OnEvent(const ItemCountChangedEvent&) override { ShowUnlockedTabs(); }
    void OnEvent(const MainUISetInteractibleEvent& e) override { SetInteractable(e.IsInteractible); }

private:
    struct Page {
        Handle<SettingsTab> Tab;
        Handle<SettingsTabContent> Content;
    };

    void Awake() override;

    void ShowUnlockedTabs();
    void SetFolded(bool folded);
    void SlideIn();
    void SlideOut();
    void FinishFolding();
    float SlideDistance() const { return _viewDimensions->Size().x; }

    Ref<Node> _rootPanel{this, "frame"};
    // Its width is how far the panel slides.
    Ref<Node> _viewDimensions{this, "viewDimensions"};
    Ref<UniversalButton> _hidenCheatButton{this, "userIdButton"};
    OverlayPanel _overlayContainer{this, "panel"};

    std::vector<Page> _pages;
    // Owns the running slide.
    Owner _slide;
    bool _isFolded = true, _isSlidingOut = false;
};

// Does nothing when there is no side panel.
void FoldSidePanel();

// Unfolds the side panel, and lasts until it folds or changes its tab.
class SettingsPopupAction : public WindowQueueAction<SettingsUI> {
public:
    SettingsPopupAction(GameSession& session, SettingsTabType tab) : WindowQueueAction(session), _tab(tab) {}

    int GetPriority() const override { return QueueActionPriority::Settings; }

private:
    void DoExecute() override;

    SettingsTabType _tab;
};

}  // namespace Kavro
