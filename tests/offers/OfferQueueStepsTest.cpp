// The auto-open step of an offer window: it waits for the window only when the offer's model has opened it.
#include <gmock/gmock.h>

#include "offers/OfferQueueSteps.h"
#include "platform/scene/Node.h"
#include "progress/offers/OfferPackState.h"
#include "ui/windows/UiBase.h"

namespace Kavro {
namespace {

using namespace testing;

// The two windows differ in nothing but their class, which is what the step must tell them apart
// by.
class ScratchWindow : public UiBase {};
class OtherWindow : public UiBase {};

// A model that may or may not open its window now.
class ScratchModel : public BaseOfferModel {
public:
    using BaseOfferModel::BaseOfferModel;
    // The comma counts the question and then returns MayOpen. No window is opened here, so a test
    // that lets the step wait has to publish the closing itself.
    bool TryAutoOpenWindow() override { return ++Asked, MayOpen; }

    bool MayOpen = false;
    int Asked = 0;
};

// A manager of one model, or of none.
class ScratchModels : public IManager {
public:
    // Gives null both for an unknown id and when there is no model at all; the step has to
    // complete in that case.
    std::shared_ptr<ScratchModel> GetModel(std::string_view id) const {
        return Model && Model->OfferId() == id ? Model : nullptr;
    }

    std::shared_ptr<ScratchModel> Model;
};

// The last template argument is the priority, which RunsToTheEnd expects back from GetPriority.
class ScratchAutoOpen : public OfferAutoOpenPopupAction<ScratchModels, ScratchWindow, 75> {
    using OfferAutoOpenPopupAction::OfferAutoOpenPopupAction;
};

class OfferAutoOpen : public Test {
protected:
    OfferAutoOpen() {
        auto state = std::make_shared<OPStateData>("a", ManifestEntry("float", 0, 0, 60));
        _models.Model =
            std::make_shared<ScratchModel>(_session, std::make_shared<OfferConfig>(), state, OfferResourcesConfig());
    }

    // Whether the step has completed by the end of the call.
    bool RunsToTheEnd(const std::string& offerId) {
        // Meant for steps that complete within the call: the callback refers to the local flag,
        // which is gone after the return. The step itself is kept in _steps until the fixture
        // ends.
        const auto step = std::make_shared<ScratchAutoOpen>(_session, offerId);
        EXPECT_EQ(step->GetPriority(), 75);
        bool completed = false;
        step->Execute([&] { completed = true; });
        _steps.push_back(step);
        return completed;
    }

    // Only announces the closing; the window object stays on its node.
    static void Close(UiBase& window) { GlobalEventManager::Publish(UIClosedEvent{{&window}}); }

    GameSession _session;
    // Initialised from the session's managers, so it must stay declared after _session, which owns
    // the object.
    ScratchModels& _models = _session.Managers.Add(std::make_unique<ScratchModels>());
    std::vector<std::shared_ptr<ScratchAutoOpen>> _steps;
};

TEST_F(OfferAutoOpen, CompletesAtOnceWithoutAModelOrWhenTheModelMayNotOpenItsWindow) {
    // The id without a model completes without a question. The second run finds the model and asks
    // it once, and its MayOpen is still false, hence the count of 1 after both.
    EXPECT_TRUE(RunsToTheEnd("gone"));
    EXPECT_TRUE(RunsToTheEnd("a"));
    EXPECT_EQ(_models.Model->Asked, 1);
}

TEST_F(OfferAutoOpen, AnOfferThatEndedWhileItsStepWaitedOpensNothing) {
    // The model would agree to open, so the step can complete here only because of the finished
    // state. A count of 0 shows that the state is looked at before the model is asked.
    _models.Model->MayOpen = true;
    _models.Model->State->Finish(OfferFinishReason::Expired, 0);
    EXPECT_TRUE(RunsToTheEnd("a"));
    EXPECT_EQ(_models.Model->Asked, 0);
}

TEST_F(OfferAutoOpen, WaitsForTheClosingOfAWindowOfItsClass) {
    _models.Model->MayOpen = true;
    // Declared in the test and not taken from RunsToTheEnd, because the callback comes after
    // Execute has returned and the flag must still exist then.
    bool completed = false;
    const auto step = std::make_shared<ScratchAutoOpen>(_session, "a");
    step->Execute([&] { completed = true; });
    EXPECT_FALSE(completed);

    Node& node = Node::Create("windows");
    // The closing of another class of window reaches the step too and must leave it waiting.
    Close(node.Add<OtherWindow>());
    EXPECT_FALSE(completed);
    Close(node.Add<ScratchWindow>());
    EXPECT_TRUE(completed);
    node.Destroy();
}

}  // namespace
}  // namespace Kavro
