// The town-queue steps of offers that open their window by themselves, so that an offer window never covers another
// popup. A kind names its step in one line:
//
//     class ROAutoOpenPopupAction : public OfferAutoOpenPopupAction<ROManager, ROOfferUI, 75> {
//         using OfferAutoOpenPopupAction::OfferAutoOpenPopupAction;
//     };
#pragma once

#include <memory>
#include <string>

#include "core/scheduling/MonoGameHelper.h"
#include "offers/BaseOfferModel.h"
#include "session/GameSession.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

/// Whether a cutscene's window is open, such as an offer's welcome scene.
bool IsCutsceneShown();

/// Looks the offer's model up once, when it is made; the model may be missing. The step completes at once when there
/// is no model or the model may not open its window now, and otherwise when a window of class Window closes, or when
/// the offer has ended before its window came (during its welcome scene) and neither is open.
template <class Manager, class Window, int Priority>
class OfferAutoOpenPopupAction : public WindowQueueAction<Window> {
public:
    OfferAutoOpenPopupAction(GameSession& session, const std::string& offerId)
        : WindowQueueAction<Window>(session), _model(FindModel(session, offerId)) {}

    int GetPriority() const override { return Priority; }

    /// Queues a step of this class for the offer, unless one is waiting already: one step of a kind waits at a time.
    template <class Self>
    static void Enqueue(GameSession& session, const std::string& offerId) {
        if (!TownActionQueueManager::Instance().HasAction<Self>()) QueueInTown<Self>(session, offerId);
    }

private:
    static std::shared_ptr<BaseOfferModel> FindModel(GameSession& session, const std::string& offerId) {
        const Manager* manager = session.Managers.TryGet<Manager>();
        return manager ? manager->GetModel(offerId) : nullptr;
    }

    // An offer that ended while its step waited opens nothing: its window would find no active offer to show.
    void DoExecute() override {
        const std::shared_ptr<BaseOfferModel> model = _model;
        if (!model || model->State->IsFinished() || !model->TryAutoOpenWindow()) return this->Complete();
        MonoGameHelper::AddTimer(&_watch, 0.5f, [this] {
            if (!_model->State->IsFinished() || UiManager::GetUI<Window>() || IsCutsceneShown()) return;
            _watch.Renew();
            this->Complete();
        });
    }

    std::shared_ptr<BaseOfferModel> _model;
    Owner _watch;
};

}  // namespace Kavro
