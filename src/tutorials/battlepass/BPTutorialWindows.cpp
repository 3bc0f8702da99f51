/*
 * Shows the windows of the battle pass's introduction and hands them to the pass as callbacks.
 * Register fills the shared BPTutorialSteps with functions that fetch a window from the model and
 * initialize it with the season's offer id and a "done" action. The chain windows share Show and
 * OnClick: the first stores the action and lights the targets, the second closes the window and
 * runs the action. The tasks tab window and the town icon's pointer sit outside that chain and
 * have their own handling.
 */
#include "tutorials/battlepass/BPTutorialWindows.h"

#include "battlepass/BPModel.h"
#include "battlepass/BPTextId.h"
#include "battlepass/map/BPTutorialSteps.h"
#include "battlepass/ui/BPWindows.h"
#include "offers/OfferResources.h"
#include "session/GameSession.h"
#include "town/screen/TownMainUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(BPTutorialFirstRewardUI);
KAVRO_COMPONENT(BPTutorialLastRewardUI);
KAVRO_COMPONENT(BPTutorialTasksTabUI);
KAVRO_COMPONENT(BPTutorialDailyTaskUI);
KAVRO_COMPONENT(BPTutorialWeeklyTaskUI);
KAVRO_COMPONENT(BPTutorialContinueUI);
KAVRO_COMPONENT(TutorialShowBPIconUI);

namespace {

// A part of the pass's window that a window of the chain lights up.
Node* PassWindowPart(std::string_view id) {
    // Gives null when the pass's window is not open, so callers must accept a missing part.
    BPMainUI* window = UiManager::GetUI<BPMainUI>();
    return window ? window->ShownPanel().GetNode().FindById(id) : nullptr;
}

// Creates the window from the season's own bundle; the key is first turned into that season's
// resource name by the model's config.
template <class Window>
Window& FromSeason(GameSession& session, BPModel& model, std::string_view key) {
    return OfferResources::GetOrCreateUi<Window>(session, model.BundleId(),
                                                 model.ResourcesConfig.GetResourceName(std::string(key)));
}

}  // namespace

void BPTutorialChainUI::Show(std::string_view textId, std::vector<Node*> targets, Action done) {
    _closed = std::move(done);
    // PassWindowPart can yield null, and the mask must not be given such an entry. The bubble
    // still appears when no target is left, just without a mask.
    std::erase(targets, nullptr);
    BaseTutorialUI::Initialize({.Text = std::string(textId), .Bust = Bust});
    if (!targets.empty()) InitializeMask(targets);
}

void BPTutorialChainUI::OnClick() {
    // The action is taken out before the window closes, so it no longer depends on the window's
    // fields. It also runs at most once: a second tap finds _closed empty.
    const Action closed = std::exchange(_closed, {});
    CloseUI();
    if (closed) closed();
}

void BPTutorialFirstRewardUI::Initialize(Node& target, const std::string& offerId, Action closed) {
    Show(BPTextId::GetTutorialStep1TextId(offerId), {&target}, std::move(closed));
}

void BPTutorialLastRewardUI::Initialize(Node& target1, Node& target2, const std::string& offerId, Action closed) {
    Show(BPTextId::GetTutorialStep2TextId(offerId), {&target1, &target2}, std::move(closed));
}

void BPTutorialDailyTaskUI::Initialize(const std::string& offerId, Action completed) {
    Show(BPTextId::GetTutorialStep3TextId(offerId), {PassWindowPart("dailyTasks")}, std::move(completed));
}

void BPTutorialWeeklyTaskUI::Initialize(const std::string& offerId, Action completed) {
    Show(BPTextId::GetTutorialStep4TextId(offerId), {PassWindowPart("weeklyRect")}, std::move(completed));
}

void BPTutorialContinueUI::Initialize(const std::string& offerId, Action completed) {
    // This step lights nothing up, so the empty list makes Show skip the mask.
    Show(BPTextId::GetTutorialStep5TextId(offerId), {}, std::move(completed));
}

void BPTutorialTasksTabUI::Initialize(const std::string& offerId, Action completed) {
    _completed = std::move(completed);
    // The same node is lit and pointed at; it is null when the pass's window is not open.
    Node* tab = PassWindowPart("tasksTab");
    BaseTutorialUI::Initialize({.Target = tab, .PointerTarget = tab});
    // The label is optional in the window's layout, but if it is there it must carry a
    // LocalizedText.
    if (auto* label = GetNode().FindById("tabLabel"))
        label->Require<LocalizedText>().SetTextId(BPTextId::GetTasksTextId(offerId));
}

void BPTutorialTasksTabUI::OnMaskButton() {
    // Emptied first, so a repeated press cannot run the action twice. Unlike the chain's OnClick,
    // the action runs while this window is still open, and the close comes after; an action that
    // looks at open windows will find this one.
    const Action completed = std::exchange(_completed, {});
    if (completed) completed();
    CloseUI();
}

void TutorialShowBPIconUI::Initialize(const std::string& offerId) {
    _offerId = offerId;
    auto* town = UiManager::GetUI<TownMainUI>();
    Node* icon = town ? town->BPLocator().FindById("bpIcon") : nullptr;
    // If the icon itself is not found, the whole locator that should hold it is lit instead. With
    // no town window, the target stays null.
    if (!icon && town) icon = &town->BPLocator();
    // The icon alone shows through the veil, and alone takes the player's tap.
    BaseTutorialUI::Initialize({.Target = icon, .PointerTarget = icon});
}

void TutorialShowBPIconUI::OnDisable() {
    // Stops listening for the state's exit before the base class takes the window down.
    Unsubscribe();
    BaseTutorialUI::OnDisable();
}

namespace BPTutorials {

void Register() {
    // The steps object is shared, so registering again simply replaces the functions. They capture
    // nothing and get the session and model at each call, so they stay valid from one season to
    // the next.
    BPTutorialSteps& steps = BPTutorialSteps::Instance();
    steps.FirstReward = [](GameSession&, BPModel& model, Node& target, Action done) {
        // The model returns a general window type. The cast to a reference throws std::bad_cast if
        // the season supplies a window of another class, so a wrong one fails here and not later
        // in the chain.
        dynamic_cast<BPTutorialFirstRewardUI&>(model.GetBPTutorialFirstRewardUI())
            .Initialize(target, model.OfferId(), std::move(done));
    };
    steps.LastReward = [](GameSession&, BPModel& model, Node& freeTarget, Node& goldTarget, Action done) {
        dynamic_cast<BPTutorialLastRewardUI&>(model.GetBPTutorialLastRewardUI())
            .Initialize(freeTarget, goldTarget, model.OfferId(), std::move(done));
    };
    steps.TasksTab = [](GameSession&, BPModel& model, Action done) {
        dynamic_cast<BPTutorialTasksTabUI&>(model.GetBPTutorialTasksTabUI())
            .Initialize(model.OfferId(), std::move(done));
    };
    steps.DailyTask = [](GameSession&, BPModel& model, Action done) {
        dynamic_cast<BPTutorialDailyTaskUI&>(model.GetBPTutorialDailyTaskUI())
            .Initialize(model.OfferId(), std::move(done));
    };
    steps.WeeklyTask = [](GameSession&, BPModel& model, Action done) {
        dynamic_cast<BPTutorialWeeklyTaskUI&>(model.GetBPTutorialWeeklyTaskUI())
            .Initialize(model.OfferId(), std::move(done));
    };
    steps.Continue = [](GameSession&, BPModel& model, Action done) {
        dynamic_cast<BPTutorialContinueUI&>(model.GetBPTutorialContinueUI())
            .Initialize(model.OfferId(), std::move(done));
    };
    steps.ShowIcon = [](GameSession& session, BPModel& model) {
        // Unlike the chain's windows, which the model supplies, this one is created here by its
        // resource key.
        FromSeason<TutorialShowBPIconUI>(session, model, "PREF_UI_TutorialShowBPIconUI").Initialize(model.OfferId());
    };
    steps.CloseIcon = [] {
        // Does nothing when the pointer is not open, so it may be called at any time.
        if (auto* pointer = UiManager::GetUI<TutorialShowBPIconUI>()) pointer->CloseUI();
    };
    // A pointer cast is used here because a window of another class is an ordinary answer, not an
    // error.
    steps.IsIcon = [](const UiBase& window) { return dynamic_cast<const TutorialShowBPIconUI*>(&window) != nullptr; };
}

}  // namespace BPTutorials
}  // namespace Kavro
