#include <optional>

#include "app/GameTest.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "ui/loading/CurtainSequence.h"
#include "ui/loading/CurtainUI.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using Hint = CurtainUI::Hint;

struct ArrivedState : GameStateBase {
    using GameStateBase::GameStateBase;
};

struct ElsewhereState : GameStateBase {
    using GameStateBase::GameStateBase;
};

struct TestLoaderState : CurtainLoaderState {
    TestLoaderState(GameSession& session, Action initialize) : CurtainLoaderState(session) {
        Begin({std::make_shared<LoadWithCurtainsShowCurtainsState>(session, true, LevelInfo(0, "saga", 1)),
               std::make_shared<LoadWithCurtainsLoadingSceneState>("Elsewhere"),
               std::make_shared<LoadWithCurtainsLegacySyncState>(session),
               std::make_shared<LoadWithCurtainsInitializeCore>(std::move(initialize)),
               std::make_shared<LoadWithCurtainsHideCurtainsState>()});
    }

    std::shared_ptr<GameStateBase> CreatePlayState() override { return std::make_shared<ArrivedState>(_gameSession); }
};

class Curtain : public GameTest {
protected:
    // The seconds from the building of the next screen to its play state.
    double ChangeScreen(float frameSeconds) {
        game.Boot();
        Resources::Mount(Resources::MemorySource({{"Scenes/Elsewhere.xml", "<Node/>"}}));

        const double start = Time.time;
        double built = 0;
        const auto loader = std::make_shared<TestLoaderState>(game.Session(), [&] {
            EXPECT_GT(Time.time - start, 1);
            EXPECT_EQ(Stage::SceneName(), "Elsewhere");
            built = Time.unscaledTime;
        });
        EXPECT_TRUE(game.IsOpen("CurtainUI"));
        EXPECT_TRUE(game.Controls().empty());

        game.Session().FSM.SetState(loader);
        for (int frame = 0; frame < 1000 && game.StateName() != "ArrivedState"; ++frame) Stage::Step(frameSeconds);
        EXPECT_FALSE(game.IsOpen("CurtainUI"));
        return Time.unscaledTime - built;
    }

    std::vector<Hint> HintsBefore(int levelId, const char* group = "saga") {
        return CurtainUI::GetPossibleHints(game.Session(), LevelInfo(levelId, group, 1));
    }
};

TEST_F(Curtain, OpensASecondAfterTheNextScreenIsBuilt) {
    EXPECT_NEAR(ChangeScreen(1.0f / 60), 1.45, 0.06);
}

TEST_F(Curtain, OpensAfterTenSecondsOnAMachineThatNeverRunsSmoothly) {
    // Game time runs 0.03 s a frame there, so the curtain itself takes 16 frames.
    EXPECT_NEAR(ChangeScreen(0.2f), 10 + 16 * 0.2, 0.5);
}

// As the curtain opens on an event's map, a step waiting for the map to take input may find the event over and send
// the player back to the town: the loader does not go on to the map over that, which would leave the town's curtain
// shut on a map that no step opens.
struct LeavesAsTheCurtainOpens : ISubscriber<UIClosedEvent> {
    explicit LeavesAsTheCurtainOpens(GameSession& session) : Session(session) { Subscribe(); }
    void OnEvent(const UIClosedEvent& e) override {
        if (e.As<CurtainUI>()) Session.FSM.SetState(std::make_shared<ElsewhereState>(Session));
    }
    GameSession& Session;
};

TEST_F(Curtain, ALoaderThatIsLeftAsItsCurtainOpensDoesNotGoOnToItsScreen) {
    game.Boot();
    Resources::Mount(Resources::MemorySource({{"Scenes/Elsewhere.xml", "<Node/>"}}));
    GameSession& session = game.Session();
    std::optional<LeavesAsTheCurtainOpens> leaves;
    session.FSM.SetState(std::make_shared<TestLoaderState>(session, [&] { leaves.emplace(session); }));
    for (int frame = 0; frame < 1000 && game.StateName() == "TestLoaderState"; ++frame) Stage::Step(1.0f / 60);
    EXPECT_EQ(game.StateName(), "ElsewhereState");
}

TEST_F(Curtain, ShowsEachHintAloneOnceAndThenDrawsAmongThoseShown) {
    game.Boot({.SkipTutorials = false});
    const int hammerLevel = game.Session().GameData.Templates().GetTrickTemplate(TrickId::trickHummer).RequiresLevel;

    EXPECT_THAT(HintsBefore(2), ElementsAre(Hint::Blast));
    EXPECT_THAT(HintsBefore(0), ElementsAre(Hint::Blast));
    EXPECT_THAT(HintsBefore(2), ElementsAre(Hint::Star));
    EXPECT_THAT(HintsBefore(2), ElementsAre(Hint::Lightning));
    EXPECT_THAT(HintsBefore(hammerLevel, "some_event"), ElementsAre(Hint::Blast, Hint::Star, Hint::Lightning));
    EXPECT_THAT(HintsBefore(hammerLevel), ElementsAre(Hint::Hummer));

    Progress().TutorialsState.TrickGloveTutorialCompleted = true;
    EXPECT_THAT(CurtainUI::GetPossibleHints(game.Session(), std::nullopt), ElementsAre(Hint::Glove));
    EXPECT_EQ(HintsBefore(0).size(), 5u);
}

}  // namespace
}  // namespace Kavro
