/*
 * Points at the keys reward on a briefing, once, when the level's building is the one tied to the
 * first active blockers event. The tutorial checks the briefing and the event as the briefing
 * shows, then hands the event's model to a single step. That step waits a frame, looks for the
 * reward slot and opens the window that the model supplies. Closing the window requests the flag,
 * while giving way to another tutorial leaves it unset.
 */
#include "tutorials/events/SEBlockersBriefingTutorial.h"

#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "events/SEDecorators.h"
#include "events/SEManager.h"
#include "events/SEModel.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "platform/templates/Template.h"
#include "tutorials/framework/TutorialCommands.h"
#include "ui/texts/EventTextIds.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(TutorialSEBlockersBriefingUI);

namespace {

constexpr std::string_view CryptexStrip = "PREF_COPanelUI";

class SEBlockersBriefingTutorialState final : public WindowTutorialState<TutorialSEBlockersBriefingUI> {
public:
    SEBlockersBriefingTutorialState(GameSession& gameSession, FSMBase& fsm, std::shared_ptr<SEModel> model)
        : WindowTutorialState(gameSession, fsm), _seModel(std::move(model)) {}

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        _briefingUI = UiManager::GetUI<BriefingUI>();
        if (UiManager::GetUI<BaseTutorialUI>()) return Finish();
        // The keys slot is put on the briefing as it shows, perhaps after this step has heard of the showing.
        MonoGameHelper::ExecuteInNextFrame(this, [this] { PointAtKeys(); });
    }

    void OnExit() override {
        WindowTutorialState::OnExit();
        // This window comes from the model and not through Open, so the base does not know of it
        // and the step has to close it itself.
        if (_window) _window->CloseUI();
    }

private:
    // Runs a frame after the step was entered, and not at all if the step has been left by then,
    // because its lifetime ends with the exit.
    void PointAtKeys() {
        // Another tutorial may have opened on the same showing of the briefing while this one waited for its slot: it
        // keeps the screen, and this one comes at a later briefing.
        if (UiManager::GetUI<BaseTutorialUI>()) return Finish();
        SEBriefingReward* slot =
            _briefingUI ? _briefingUI->RewardPanel().GetNode().GetInChildren<SEBriefingReward>() : nullptr;
        if (!slot) {
            GameLogger::LogWarning("No SE blockers keys reward slot for tutorial in briefing ui");
            // The flag is requested here as well, so that a briefing without the slot does not
            // bring the same search and warning each time.
            TryExecute(SetSEBlockersBriefingTutorialCompletedCommand());
            return Finish();
        }
        auto& window = _seModel->GetBriefingTutorialUI<TutorialSEBlockersBriefingUI>();
        _window = window;
        // Play, and the strip that a live cryptex puts below the briefing.
        std::vector<Node*> readable{&_briefingUI->PlayButton().GetNode()};
        // The strip is optional: with no such node, Play alone stays readable.
        if (Node* cryptex = _briefingUI->Popup().FindByPath(CryptexStrip)) readable.push_back(cryptex);
        window.Initialize({.Text = TextId::GetSEBlockersBriefingTutorialText(_seModel->BundleId()),
                           .Target = &slot->GetNode(),
                           .PointerTarget = &slot->GetNode(),
                           .Readable = std::move(readable)});
    }

    void OnWindowClosed() override {
        TryExecute(SetSEBlockersBriefingTutorialCompletedCommand());
        Finish();
    }

    std::shared_ptr<SEModel> _seModel;
    Handle<BriefingUI> _briefingUI;
    Handle<TutorialSEBlockersBriefingUI> _window;
};

}  // namespace

SEBlockersBriefingTutorial::SEBlockersBriefingTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().SEBlockersBriefingTutorialCompleted);
}

void SEBlockersBriefingTutorial::OnEvent(const UIShowEvent& e) {
    const auto* briefing = e.As<BriefingUI>();
    // The exact type is compared because As also yields classes derived from BriefingUI, and the
    // tutorial is meant for the plain briefing alone.
    if (!briefing || typeid(*briefing) != typeid(BriefingUI) || Flags().SEBlockersBriefingTutorialCompleted) return;
    const auto blockers = _gameSession.PlayerProgress().OffersState.GetActiveOffers<SEStateBlockers>();
    auto* manager = _gameSession.Managers.TryGet<SEManager>();
    if (blockers.empty() || !manager) return;
    const auto model = std::dynamic_pointer_cast<SEModel>(manager->GetModel(blockers.front()->Id));
    // Just the first active event is looked at, and its building must match the briefing's. A
    // level of another building leaves the flag unset, so a later briefing can still qualify.
    if (!model || model->StagedConfig()->AssociatedHouseId != briefing->BuildingId()) return;
    MoveTo<SEBlockersBriefingTutorialState>(model);
}

}  // namespace Kavro
