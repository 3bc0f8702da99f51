/*
 * Plays levels with a charging pet or a prize piece and checks what reaches the board, the HUD and
 * the player's rewards. The pet tests keep the MateData that they hand to Bring and read its
 * charge back while the level runs. The prize tests start from a fixture whose player is just far
 * enough to be given a piece; some watch it drop, others call the helpers for its chance, its
 * target chip and its rewards. Bring and changes to progress come before the level is loaded.
 */
#include "bot/MixedLevel.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/pets/ChargingMateLinker.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/screens/board/PlayerBoardTest.h"
#include "match3/screens/level/PrizePieceRewards.h"
#include "platform/controls/ProgressBars.h"
#include "platform/draw/Camera.h"
#include "platform/motion/Animator.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {
namespace {

using PetsTest = PlayerBoardTest;

TEST_F(PetsTest, EachPetChargesOnItsColourAndThenMakesItsBonuses) {
    withViews = true;
    for (const MateId id : EnumValues<MateId>()) {
        SCOPED_TRACE(EnumName(id));
        const auto mate = std::make_shared<MateData>(id, ChipColor::PINK, 2);
        Bring({}, mate);
        Play("at 0,0 = pink\nat 2,0 = pink ice\nat 6,0 = emerald\nat 8,0 = pink");

        // Neither hit may charge a pink pet: the chip at x 2 is pink but under ice, and the one at
        // x 6 is emerald.
        for (const int x : {2, 6}) Hit({x, 0});
        EXPECT_EQ(mate->CurrentValue, 0);
        Screenshot("pet_lying_" + EnumName(id));

        Hit({0, 0});
        Step(15);
        EXPECT_EQ(mate->CurrentValue, 1);
        EXPECT_TRUE(Hud().GetMateView()->Origin().Require<Animator>().GetBool("isSitting"));
        Screenshot("pet_sitting_" + EnumName(id));

        // This second plain pink chip fills the pet, 2 of 2. A process started by hand is not a
        // player's move, so OnTrickUsed follows to set off the settling chain in which a full pet
        // throws its bonuses.
        Start<HitCell_LogicProcess>(Core().Grid->GetCell({8, 0}), *New<HitReasonTrickHammer>(HitReasonBase::HitId()));
        Core().OnGridStableManagers->OnTrickUsed();
        Step(62);
        Screenshot("pet_throwing_" + EnumName(id));
        Settle();
        EXPECT_EQ(mate->CurrentValue, 0);
        const std::vector<BonusType>& bonuses = mate->GetActivateBoosters(Data());
        // A petard is a property of its own and does not show in BonusType, so both are tested to
        // count everything the pet made.
        const int made = Core().Grid->CountChipsByFunc(
            [](const Chip& chip) { return chip.Properties.BonusType != BonusType::NONE || chip.Properties.HasPetard; });
        EXPECT_EQ(made, std::ssize(bonuses));

        // Instantiating each prefab once proves that the names built for this pet lead to
        // templates that load.
        for (const std::string& path :
             {mate->GetPreviewPrefabName(), mate->GetMatePrefabName(), mate->GetInfoPrefabName()}) {
            Template::Load(path).Instantiate().Destroy();
        }
    }
}

TEST_F(PetsTest, ChargeBeyondFullIsLost) {
    const auto mate = std::make_shared<MateData>(MateId::Cat, ChipColor::PINK, 2);
    Bring({}, mate);
    Play("at 0,0 = pink\nat 1,0 = pink\nat 3,0 = pink");
    // The swap lines up pinks at x 0, 1 and 2, which is three charges for a pet that holds two.
    // The third is not carried over, so the value after the throw is 0 and not 1.
    Swap({3, 0}, {2, 0});

    EXPECT_EQ(mate->CurrentValue, 0);
    EXPECT_EQ(CountBonuses(BonusType::BLAST), 1);
}

TEST_F(PetsTest, TheGaugeGlowsAsItSetsOffTowardANewCharge) {
    withViews = true;
    const auto mate = std::make_shared<MateData>(MateId::Dog, ChipColor::PINK, 2);
    Bring({}, mate);
    Play("at 0,0 = pink");
    ChargingMateLinker& view = *Hud().GetMateView();
    const ProgressBarFilled& gauge = *view.GetNode().GetInChildren<ProgressBarFilled>();
    // Lets the gauge come to rest first; otherwise a movement left from the start could be
    // mistaken for the one that the charge causes.
    Step(60);
    ASSERT_FALSE(gauge.IsLerpingNow());

    std::vector<bool> glowsWhileFilling;
    // Notes, each time the glow state is entered, whether the gauge is moving at that moment. The
    // single true expected below means one glow, begun while the bar was still filling.
    view.GetNode().Require<Animator>().StateEntered.Add(&view, [&](const std::string& state) {
        if (state == "progressGlow") glowsWhileFilling.push_back(gauge.IsLerpingNow());
    });
    Hit({0, 0});
    Step(60);
    EXPECT_EQ(glowsWhileFilling, std::vector<bool>{true});
}

// Where the tokens that fly now stand, on the HUD.
std::vector<Vec2> FlyingTokens() {
    std::vector<Vec2> at;
    for (const Node* token : Core().ResourceManager->FlightRoot()->Children())
        if (token->IsActiveSelf()) at.push_back(token->WorldPosition());
    return at;
}

// Pairs the tokens by their place in the two lists, so it is meaningful only while the same tokens
// fly. Extra entries in the longer list are ignored, and an empty list gives 0.
float LargestMove(const std::vector<Vec2>& from, const std::vector<Vec2>& to) {
    float largest = 0;
    for (size_t i = 0; i < std::min(from.size(), to.size()); ++i)
        largest = std::max(largest, glm::distance(from[i], to[i]));
    return largest;
}

// The tokens keep to the ends that they set off between: the board moving under a charge on its way to the pet, or
// under a bonus on its way from the pet to its chip, does not make them jump.
TEST_F(PetsTest, ATokenKeepsTheEndsItSetOffBetween) {
    withViews = true;
    // With a capacity of 1, one chip gives both flights: its charge going to the pet, then the
    // bonus coming back.
    const auto mate = std::make_shared<MateData>(MateId::Dog, ChipColor::PINK, 1);
    Bring({}, mate);
    Play("at 0,0 = pink");
    Node& camera = Camera::Main()->GetNode();
    // Ten cells along, far more than a token flies in a frame.
    const auto moveTheBoard = [&] { camera.SetWorldPosition(camera.WorldPosition() + Vec3(10, 0, 0)); };
    // Moves the board while the tokens fly, after they have flown `frames`, and tells how far they jumped against how
    // far they went in the frame before.
    const auto jumpAfter = [&](int frames) {
        std::vector<Vec2> before = FlyingTokens(), now;
        float step = 0;
        // Only frames in which some token moved more than 0.5 count as flown, so the wait before
        // take-off is not included. On leaving the loop, step holds the move of the last such
        // frame.
        for (int flown = 0; flown < frames;) {
            Step(1);
            now = FlyingTokens();
            // A token has set off or landed, so the lists cannot be paired; comparison starts
            // afresh from this frame.
            if (now.empty() || now.size() != before.size()) {
                before = now;
                continue;
            }
            step = LargestMove(before, now);
            flown += step > 0.5f;
            before = now;
        }
        moveTheBoard();
        Step(1);
        return std::pair{LargestMove(before, FlyingTokens()), step};
    };

    Start<HitCell_LogicProcess>(Core().Grid->GetCell({0, 0}), *New<HitReasonTrickHammer>(HitReasonBase::HitId()));
    const auto [chargeJump, chargeStep] = jumpAfter(3);
    // The margin lets a token speed up between frames: after a step of 4, any jump below 3 * 4 + 2
    // = 14 passes.
    EXPECT_LT(chargeJump, 3 * chargeStep + 2) << "the charge jumped with the board";
    Settle();
    // Without a full pet no bonus would fly, and the next jumpAfter waits for tokens in flight.
    ASSERT_TRUE(mate->IsFullyCharged());

    Core().OnGridStableManagers->OnTrickUsed();
    const auto [bonusJump, bonusStep] = jumpAfter(10);
    EXPECT_LT(bonusJump, 3 * bonusStep + 2) << "the bonus jumped with the board";
    Settle();
}

// Gives the player one building at the lowest level that earns a prize piece. RestoreBuildings
// stores its argument plus one, so the building stands one above PrizePieceStartLevelEasy; taking
// that one away again is enough to lose the piece, as a test below shows.
class PrizePieceTest : public PlayerBoardTest {
protected:
    PrizePieceTest() { RestoreBuildings(1, Setting(GameSettingId::PrizePieceStartLevelEasy)); }

    float Setting(GameSettingId id) const { return std::stof(Data().Templates().GetGameSetting(id)); }
    static PrizePieceManager& Prize() { return *Core().PrizePieceManager; }
};

TEST_F(PrizePieceTest, TheFirstPieceLandsInTheMiddleAndIsCollectedWithItsChip) {
    withViews = true;
    // The level's opening is run by hand from here, so that the piece can be caught in flight
    // after 30 frames.
    Load("");
    Core().ShowUiOnStart();
    Step(30);
    Screenshot("prize_flying");
    Settle();
    Screenshot("prize_landed");
    EXPECT_EQ(Prize().TargetChip(), ChipAt({4, 4}));

    Hit({4, 4});
    EXPECT_TRUE(Core().GameStatistics->PrizePieceCollected);
    // The two flags part ways once the piece is collected: it is no longer in the game, yet it
    // still counts as dropped.
    EXPECT_FALSE(Prize().IsDroppedInGame());
    EXPECT_TRUE(Prize().PrizePieceDropped());
    // The HUD creates the panel without children, so the one child is the piece that has arrived.
    EXPECT_EQ(Hud().GetPrizePieceTarget()->ChildCount(), 1);
}

// The bot plays without a player, so it never meets these.
TEST_F(PrizePieceTest, PetsBoostersAndThePrizeGetOnWithEveryElement) {
    using enum BoosterId;

    for (int id = 0; id < 15; ++id) {
        SCOPED_TRACE(id);
        // The remainder picks the companion: 0 to 3 name a pet and 4 means none, so level 7 gets
        // pet 2 and level 9 plays without one.
        const bool hasPet = id % 5 < 4;
        Bring({BLAST, STAR, LIGHTNING},
              hasPet ? std::make_shared<MateData>(static_cast<MateId>(id % 5), ChipColor::RED, 3) : nullptr);

        for (Play(MixedLevelSource(id)); Result() == Match3GameResult::GameOn; MakeAnyMove()) {
            ASSERT_EQ(BoardProbe::FindContradictions(), "") << Picture();
            // Stops at the first move after which a non-fatal check has failed, instead of playing
            // on from a broken state.
            ASSERT_FALSE(HasFailure());
        }
    }
}

TEST_F(PrizePieceTest, SomeLevelsAndPlayersGetNoPiece) {
    // Each of these differs from the empty description, which does get a piece, in one respect: a
    // goal, a web, a blocked middle cell or a small board.
    for (const char* level :
         {"cat 10", "at 0,0 = web", "at 4,4 = stone", "board\n.....\n.....\n.....\n.....\n.....\n"}) {
        Load(level);
        EXPECT_FALSE(Prize().IsDroppedInGame()) << level;
    }

    Bring({}, std::make_shared<MateData>(MateId::Dog, ChipColor::BLUE, 5));
    Load("");
    EXPECT_FALSE(Prize().IsDroppedInGame());

    // Takes the pet away again, so that the building's level is the only thing left to prevent the
    // piece.
    Bring({});
    --Progress().Buildings.States[0].LevelNumber;
    Load("");
    EXPECT_FALSE(Prize().IsDroppedInGame());
}

TEST_F(PrizePieceTest, TheChanceRipensWithTimeAndAttemptsButNotWithAClockSetBack) {
    const auto chanceAfter = [this](float periods, int attempts) {
        // A negative number of periods puts the stored time ahead of now, as it would look after
        // the clock was set back.
        const auto seconds = static_cast<std::int64_t>(periods * Setting(GameSettingId::PrizePiecePeriod));
        Progress().PrizePieceState = {TimeHelper::NowTotalSeconds() - seconds, attempts};
        return PrizePieceHelper::CalculateDropChance(Data(), Progress());
    };
    // Half a period yields a quarter of the start chance, in keeping with a quadratic rise: 0.5 *
    // 0.5 = 0.25.
    EXPECT_FLOAT_EQ(chanceAfter(0.5f, 0), Setting(GameSettingId::PrizePieceStartChance) / 4);
    EXPECT_FLOAT_EQ(chanceAfter(3, 99), Setting(GameSettingId::PrizePieceFinalChance));
    EXPECT_FLOAT_EQ(chanceAfter(-3, 99), 0);
}

TEST_F(PrizePieceTest, LaterPiecesGoToAPossibleMatchOrToAWeakObstacle) {
    // Moving the R at (3, 0) one cell left completes RRR, so the easy search picks it. The hard
    // search settles on the 2 at (2, 1) and passes over the 3 below it.
    Load("board\nRRGR\nBY2O\nYO3B\n");
    EXPECT_EQ(PrizePieceHelper::FindChipEasy(), ChipAt({3, 0}));
    EXPECT_EQ(PrizePieceHelper::FindChipHard(), ChipAt({2, 1}));
}

TEST_F(PrizePieceTest, TheRewardsFollowFromTheSeedAndBringAMaterial) {
    Load("");
    // The fixture has already added a building; without clearing, the next call would make ids 2
    // to 4 instead of 1 to 3.
    Progress().Buildings.States.clear();
    RestoreBuildings(3);
    const std::vector<Reward> won{{RewardType::Item, "ruby", 5}};

    // Besides returning the rewards, the call leaves the extra one in the manager's
    // AdditionalReward, which is why that is read only afterwards.
    const std::vector<Reward> rewards = PrizePieceHelper::GenerateRewards(Data(), Progress(), Prize(), "3", won);
    ASSERT_TRUE(Prize().AdditionalReward);
    EXPECT_THAT(rewards, testing::Contains(*Prize().AdditionalReward));
    EXPECT_THAT(Prize().AdditionalReward->Count, testing::AnyOf(1, 2));
    EXPECT_EQ(PrizePieceHelper::GenerateRewards(Data(), Progress(), Prize(), "3", won), rewards);
    EXPECT_EQ(PrizePieceHelper::ReplaceWinRewards(Data(), Prize(), "3", won), won);
}

TEST_F(PrizePieceTest, AWinRewardThatThePrizeRepeatsIsDrawnAgain) {
    Load("");
    const std::vector<Reward> won{{RewardType::Item, "ruby", 5}, {RewardType::Item, "taken", 3}};
    // The clash is by item: the counts 1 and 3 differ, yet the second win reward is replaced. It
    // keeps its place and its count of 3 and gets a material that building 3 generates.
    Prize().AdditionalReward = Reward(RewardType::Item, "taken", 1);

    const std::vector<Reward> replaced = PrizePieceHelper::ReplaceWinRewards(Data(), Prize(), "3", won);
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[0], won[0]);
    EXPECT_EQ(replaced[1].Count, 3);
    EXPECT_THAT(Data().Templates().GetBuildingTemplate("3")->GeneratesMaterials, testing::Contains(replaced[1].Id));
}

}  // namespace
}  // namespace Kavro::Match3
