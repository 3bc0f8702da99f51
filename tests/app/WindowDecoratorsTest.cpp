// Every kind of window decorator hears the events of its windows once it has decorated one: the handlers of the
// kinds are their own, below the base that decorates.
#include <functional>

#include "core/device/DeviceHelper.h"
#include "events/SEDecorators.h"
#include "offers/casket/MCODecorators.h"
#include "offers/cryptex/COManager.h"
#include "offers/lantern/LOManager.h"
#include "session/GameSession.h"
#include "tournaments/TOLevelDecorations.h"
#include "tournaments/airships/TOAWindows.h"
#include "tournaments/medals/TOMLevelDecorations.h"
#include "tournaments/train/TROWindows.h"
#include "ui/UiTest.h"

namespace Kavro {
namespace {

// An empty window class, there so that the decorators have something plain to decorate. The
// template in Open() refers to it by name.
class DecoratedPopup : public UIPopupBase {};
KAVRO_COMPONENT(DecoratedPopup);

// A kind, with a count of the closings of windows that reach it.
template <class Kind>
struct Counting : Kind {
    using Kind::Kind;
    // Counts first and then passes the event on, so the kind's own handling still runs and is
    // exercised along with the count.
    void OnEvent(const UIClosingEvent& e) override {
        ++closings;
        Kind::OnEvent(e);
    }
    int closings = 0;
};

// The cryptex's panel also follows its window's hiding and the screen's turning.
struct CountingCryptex : COPopupDecorator {
    CountingCryptex() : COPopupDecorator({typeid(DecoratedPopup)}, "co_1", {}, {}, false) {}
    // Does nothing, so the panel needs no real model or content: the test is about the events
    // alone.
    void SetUp(COPanelUI&, GameSession&, const std::shared_ptr<COModel>&, UIPopupBase&) override {}
    void OnEvent(const UIClosingEvent& e) override {
        ++closings;
        COPopupDecorator::OnEvent(e);
    }
    void OnEvent(const UIHideEvent& e) override {
        ++hidings;
        COPopupDecorator::OnEvent(e);
    }
    void OnEvent(const OrientationChangedEvent& e) override {
        ++turns;
        COPopupDecorator::OnEvent(e);
    }
    int closings = 0, hidings = 0, turns = 0;
};

class WindowDecorators : public UiTest {
protected:
    UiBase& Open() {
        return UiManager::CreateUi<DecoratedPopup>(nullptr,
                                                   Template::Parse(R"(<Popup class="DecoratedPopup"/>)", "decorated"));
    }

    // Made, it hears nothing yet; once it has decorated a window, each closing reaches it once.
    template <class Kind, class... Args>
    void HearsClosingsOnceDecorated(const char* name, Args... args) {
        // Counting inherits the constructors of its kind, so the arguments go straight to them:
        // none for some kinds, a string such as "tro_1" for others.
        const auto decorator = std::make_shared<Counting<Kind>>(args...);
        UiBase& ui = Open();
        // The same window's closing is published three times: before Decorate, after it and after
        // Dispose. The counts must run 0, 1, 1. A double subscription would make the second 2, and
        // one that outlived Dispose would make the third 2.
        GlobalEventManager::Publish(UIClosingEvent{{&ui}});
        EXPECT_EQ(decorator->closings, 0) << name;
        decorator->Decorate(ui, session);
        GlobalEventManager::Publish(UIClosingEvent{{&ui}});
        EXPECT_EQ(decorator->closings, 1) << name;
        decorator->Dispose();
        GlobalEventManager::Publish(UIClosingEvent{{&ui}});
        EXPECT_EQ(decorator->closings, 1) << name;
    }

    // A member of the fixture, so it outlasts the local decorators that are handed a reference to
    // it.
    GameSession session;
};

// A new kind of decorator is covered once it has a line here. The text names the kind in a
// failure, since all of them share the same assertions.
TEST_F(WindowDecorators, EveryKindHearsItsWindowsCloseOnceItHasDecoratedOne) {
    HearsClosingsOnceDecorated<TOMatch3DefeatDecorator>("tournament defeat");
    HearsClosingsOnceDecorated<TOMMatch3DefeatDecorator>("medals defeat");
    HearsClosingsOnceDecorated<TOMBriefingDecorator>("medals briefing");
    HearsClosingsOnceDecorated<TOAMatch3DefeatDecorator>("airships defeat");
    // The argument types are deduced from the call, so std::string is spelled out; a bare literal
    // would travel as a const char*.
    HearsClosingsOnceDecorated<TROMatch3DefeatDecorator>("train defeat", std::string("tro_1"));
    HearsClosingsOnceDecorated<MCOBriefingDecorator>("casket briefing", std::string("mco_1"));
    HearsClosingsOnceDecorated<MCOMatch3DefeatDecorator>("casket defeat", std::string("mco_1"));
    HearsClosingsOnceDecorated<MCOMatch3WinDecorator>("casket win", std::string("mco_1"));
    HearsClosingsOnceDecorated<LOBriefingDecorator>("lantern briefing", std::string("lo_1"));
    HearsClosingsOnceDecorated<LOMatch3DefeatDecorator>("lantern defeat", std::string("lo_1"));
    HearsClosingsOnceDecorated<SEPreDefeatUiDecorator>("event defeat");
    HearsClosingsOnceDecorated<SEBriefingDecorator>("event briefing", std::string("se_1"));
    HearsClosingsOnceDecorated<SEMatch3WinDecorator>("event win", std::string("se_1"));
}

TEST_F(WindowDecorators, TheCryptexPanelHearsItsWindowHideCloseAndTurn) {
    const auto decorator = std::make_shared<CountingCryptex>();
    UiBase& ui = Open();
    decorator->Decorate(ui, session);
    GlobalEventManager::Publish(UIHideEvent{{&ui}});
    GlobalEventManager::Publish(UIClosingEvent{{&ui}});
    // Unlike the two events before it, this one carries no window, so it can't be matched to the
    // decorated popup by its sender.
    GlobalEventManager::Publish(OrientationChangedEvent{MobileOrientation::Landscape});
    EXPECT_EQ(decorator->hidings, 1);
    EXPECT_EQ(decorator->closings, 1);
    EXPECT_EQ(decorator->turns, 1);
    // The event manager is global, so the decorator is disposed of before another test publishes
    // through it.
    decorator->Dispose();
}

}  // namespace
}  // namespace Kavro
