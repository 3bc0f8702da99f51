/*
 * Pairs the tabs and contents found in the panel's template, then moves the panel between folded
 * and open. A press on a tab does not open it directly: OpenTab() queues a SettingsPopupAction,
 * and Unfold() runs when the queue reaches that action. Closing goes through Fold(), which starts
 * the slide out, and FinishFolding(), which settles the panel once the slide ends or at set-up.
 * The two flags _isFolded and _isSlidingOut tell these stages apart, and _slide owns the tweens,
 * so a new movement renews it first.
 */
#include "town/settings/SettingsUI.h"

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "platform/device/Clipboard.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(SettingsTab);
KAVRO_COMPONENT(SettingsUI);

void SettingsTab::Configure(const TemplateElement& element) {
    element.Read("tab", _type);
}

void SettingsTab::SetState(SettingsTabState state) {
    // Exactly one of the three buttons shows, because each is compared with the same state.
    _foldedState->SetShown(state == SettingsTabState::FOLDED);
    _inactiveState->SetShown(state == SettingsTabState::INACTIVE);
    _activeState->SetShown(state == SettingsTabState::ACTIVE);
}

void SettingsTab::SetCallback(const Owner* owner, const Action& callback) {
    // All three buttons get the same callback, so a press does the same whatever state the tab is
    // in.
    for (const auto* button : {&_foldedState, &_inactiveState, &_activeState}) (*button)->SetCallback(owner, callback);
}

void SettingsTabContent::Configure(const TemplateElement& element) {
    element.Read("tab", _type);
    element.Read("titleId", _titleId);
}

void SettingsUI::Awake() {
    const auto tabs = GetNode().GetAllInChildren<SettingsTab>();
    for (SettingsTabContent* content : _rootPanel->GetAllInChildren<SettingsTabContent>()) {
        // The first tab with the content's type is taken. A tab without content gets no page, so
        // it receives neither a callback nor a state here.
        const auto tab = std::ranges::find(tabs, content->Type(), &SettingsTab::Type);
        if (tab == tabs.end()) throw TemplateError(fmt::format("The side panel has no tab for {}", content->Type()));
        _pages.push_back({*tab, content});
    }
}

void SettingsUI::Initialize() {
    // A panel that was kept open across a change of screen still holds up the queue.
    Fold();
    SetCloseAction([this] { Fold(); });

    _hidenCheatButton->SetCallback(this, [this] {
        const std::string& userId = Session().PlayerProgress().UserID;
        Clipboard::SetText(userId);
        GameLogger::Log(fmt::format("UserId: {} copied to clipboard!", userId));
    });

    for (const Page& page : _pages) {
        page.Tab->Initialize(Session());
        page.Content->Initialize(Session(), *page.Tab);
        page.Tab->SetCallback(this, [this, type = page.Tab->Type()] { OpenTab(type); });
        page.Tab->SetState(SettingsTabState::FOLDED);
    }

    ShowUnlockedTabs();
    // Fold() above may have started a slide. This cuts it short, so set-up ends with the panel at
    // rest and the contents hidden.
    FinishFolding();
}

SettingsTab* SettingsUI::FindTab(SettingsTabType type) const {
    const auto page = std::ranges::find(_pages, type, [](const Page& each) { return each.Tab->Type(); });
    return page == _pages.end() ? nullptr : page->Tab.Get();
}

void SettingsUI::ShowUnlockedTabs() {
    for (const Page& page : _pages) page.Tab->SetShown(page.Tab->IsUnlocked(Session()));
}

void SettingsUI::OpenTab(SettingsTabType tab) {
    GameLogger::Log("SettingsUI.OpenTab()");
    // The new action joins the queue before the close event goes out, so it is already waiting
    // when the action of the open tab ends.
    QueueInTown<SettingsPopupAction>(Session(), tab);
    if (!_isFolded) GlobalEventManager::Publish(UIClosedEvent{{this}});
}

void SettingsUI::Unfold(SettingsTabType tab) {
    // A panel caught sliding out turns back and counts as sliding in. One that is already open
    // only swaps its content, with a delay of 0.
    const bool slidesIn = _isFolded || _isSlidingOut;
    if (slidesIn) SlideIn();

    // A loop of its own, so that the other contents are hidden before the chosen one opens,
    // wherever it stands in _pages.
    for (const Page& page : _pages) {
        if (page.Tab->Type() != tab) page.Content->Hide();
    }
    for (const Page& page : _pages) {
        const bool isChosen = page.Tab->Type() == tab;
        page.Tab->SetState(isChosen ? SettingsTabState::ACTIVE : SettingsTabState::INACTIVE);
        if (!isChosen) continue;

        page.Content->Open(slidesIn ? TweenDuration() : 0);
        _title->SetTextId(page.Content->TitleId());
    }
    GlobalEventManager::Publish(SettingsTabChangedEvent{tab});
}

void SettingsUI::Fold() {
    // Keeps a second call during the slide from publishing UIClosedEvent twice for one closing.
    if (_isFolded || _isSlidingOut) return;

    SlideOut();
    for (const Page& page : _pages) page.Tab->SetState(SettingsTabState::FOLDED);
    GlobalEventManager::Publish(UIClosedEvent{{this}});
}

// SlideIn() calls this before its tweens and FinishFolding() after them, so the frame and veil
// stay visible during both movements.
void SettingsUI::SetFolded(bool folded) {
    _isFolded = folded;
    _isSlidingOut = false;
    _rootPanel->SetActive(!folded);
    _blackVeil->SetShown(!folded);
    GlobalEventManager::Publish(SettingsUiViewStateShangedEvent{folded});
}

void SettingsUI::SlideIn() {
    _slide.Renew();
    SetFolded(false);
    Tweens::MoveX(&_slide, Popup(), 0, TweenDuration()).SetEase(Ease::Linear);
    Tweens::Tint(&_slide, *_blackVeil->GetImage(), Constants::BlackVeilColor, TweenDuration()).SetEase(Ease::Linear);
}

void SettingsUI::SlideOut() {
    _slide.Renew();
    // _isFolded stays false until FinishFolding(), so this flag alone marks the way out.
    _isSlidingOut = true;
    Tweens::Tint(&_slide, *_blackVeil->GetImage(), Color::Clear(), TweenDuration()).SetEase(Ease::Linear);
    Tweens::MoveX(&_slide, Popup(), SlideDistance(), TweenDuration()).OnComplete([this] { FinishFolding(); });
}

void SettingsUI::FinishFolding() {
    _slide.Renew();
    // With a view 900 wide, the folded panel rests at x = 900 and the open one at 0.
    Popup().SetPosition({SlideDistance(), 0});
    _blackVeil->SetColor(Color::Clear());
    SetFolded(true);
    for (const Page& page : _pages) page.Content->Hide();
}

void SettingsUI::OnEvent(const UIOverlayHideEvent& e) {
    if (e.UiOverlayConfig.HideRightPanelWhenOpen) _overlayContainer.Hide(OverlayPanel::FadeSeconds);
}

void SettingsUI::OnEvent(const UIOverlayShowEvent& e) {
    if (e.UiOverlayConfig.HideRightPanelWhenOpen) _overlayContainer.Show();
}

void FoldSidePanel() {
    if (SettingsUI* panel = UiManager::GetUI<SettingsUI>()) panel->Fold();
}

void SettingsPopupAction::DoExecute() {
    SettingsUI* panel = UiManager::GetUI<SettingsUI>();
    // Without a shown panel that has this tab, the action completes at once, so it does not hold
    // up the queue.
    panel && panel->IsShown() && panel->FindTab(_tab) ? panel->Unfold(_tab) : Complete();
}

}  // namespace Kavro
