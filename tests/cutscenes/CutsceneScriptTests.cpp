/*
 * Follows a cutscene from its JSON to the screen: reading and checking the script, finding it
 * among the resources, playing its actions and typing out its text. ModelOf and ModelWithActions
 * build models straight from JSON, while the loader tests mount files in memory and ask by name. A
 * script with a fault shows differently at the two levels: deserializing throws on an unknown
 * action and an unsound cast gives a null model, but the loader answers both with an empty result.
 */
#include <gtest/gtest.h>

#include "core/json/JsonHelper.h"
#include "cutscenes/play/CutscenePlayer.h"
#include "cutscenes/script/CutscenesLoader.h"
#include "cutscenes/window/FormattedTextAnimator.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

std::shared_ptr<CutsceneModel> ModelOf(std::string_view json) {
    return CutscenesProvider(JsonHelper::Deserialize<Cutscene>(json)).GetCutsceneModel();
}

// Takes the action objects separated by commas, without the array's brackets. Of the cast, a and b
// have seats from the start and c has none, so that a swap can bring c in.
std::shared_ptr<CutsceneModel> ModelWithActions(const std::string& actions) {
    return ModelOf(R"({"LeftCharacter1": "a", "RightCharacter1": "b",
                       "Characters": [{"Id": "a"}, {"Id": "b"}, {"Id": "c"}], "Actions": [)" +
                   actions + "]}");
}

TEST(CutsceneScript, IsWrittenAsItWasRead) {
    // The comparison is of whole strings, so the keys must stand in the order in which the
    // serializer writes them. The empty Text has to survive, and the bare input-name must gain no
    // fields.
    const std::string json = R"({"Id":"s","RightCharacter2":"a","CinemaLines":false,"Actions":[)"
                             R"({"Type":"message","Character":"a","Text":""},{"Type":"input-name"}],)"
                             R"("Characters":[{"Id":"a","Name":"n"}]})";
    EXPECT_EQ(JsonHelper::SerializeToStringNoFormatting(JsonHelper::Deserialize<Cutscene>(json)), json);

    ExpectedErrors errors{"Not supported cutscene action: Message"};
    // Type names are matched by case: "message" reads, "Message" does not.
    EXPECT_ANY_THROW(ModelWithActions(R"({"Type": "Message"})"));
}

TEST(CutsceneScript, AnUnsoundCastHasNoModel) {
    EXPECT_FALSE(ModelOf(R"({"Characters": [{"Id": "a"}, {"Id": "a"}]})"));
    // One character cannot sit in two places at once.
    EXPECT_FALSE(ModelOf(R"({"LeftCharacter1": "a", "RightCharacter3": "a", "Characters": [{"Id": "a"}]})"));
    EXPECT_FALSE(ModelWithActions(R"({"Type": "swap-characters", "Character": "stranger"})"));
    // A seat given to someone outside the cast is let through, unlike the swap above that names
    // such a character.
    EXPECT_TRUE(ModelOf(R"({"LeftCharacter1": "stranger"})"));
}

TEST(CutsceneScript, CinemaLinesComeInAfterAnOpeningPuzzle) {
    const auto model = ModelOf(R"({"CinemaLines": true, "Actions": [{"Type": "screen-puzzle"}, {"Type": "message"}]})");

    // Two scripted actions become four: the puzzle, the lines coming in, the message, the lines
    // going out. Hence the indices 1 and 3 below.
    ASSERT_EQ(model->Actions().size(), 4u);
    EXPECT_TRUE(dynamic_cast<CinemaLinesAction&>(*model->Actions()[1]).Show);
    EXPECT_FALSE(dynamic_cast<CinemaLinesAction&>(*model->Actions()[3]).Show);
}

TEST(CutscenesLoader, ASubgroupFileHidesSingleScripts) {
    Resources::Mount(Resources::MemorySource(
        {{"pack_cutscenes/group.json", R"([{"Id": "one"}])"}, {"pack_cutscenes/two.json", R"({"Id": "two"})"}}));
    const ResourcesCutscenesLoader loader("saga");

    EXPECT_TRUE(loader.LoadCutscene("one", "pack", "group"));
    // The file two.json is there, but once group.json exists the answer comes from its list alone.
    // With no file for the subgroup, as in the next line, the single script is found again.
    EXPECT_FALSE(loader.LoadCutscene("two", "pack", "group"));
    EXPECT_TRUE(loader.LoadCutscene("two", "pack", "absent"));
}

// Whoever asks, a script that cannot be read is missing: no caller is left with a failure in place of an answer.
TEST(CutscenesLoader, AScriptThatCannotBeReadIsMissing) {
    const struct {
        const char* what;
        std::string script;
    } cases[] = {
        {"not JSON", R"({"Id": "one", "Actions": [)"},
        {"an action without a type", R"({"Id": "one", "Actions": [{"Show": true}]})"},
        {"a type not known", R"({"Id": "one", "Actions": [{"Type": "Message"}]})"},
        {"one id twice in the cast", R"({"Id": "one", "Characters": [{"Id": "a"}, {"Id": "b"}, {"Id": "a"}]})"},
    };
    for (const auto& broken : cases) {
        // The same broken text is mounted as a file of its own and as the one element of a
        // subgroup's list, so that both ways of reading meet it.
        Resources::Mount(Resources::MemorySource(
            {{"pack_cutscenes/one.json", broken.script}, {"pack_cutscenes/group.json", "[" + broken.script + "]"}}));
        const ResourcesCutscenesLoader loader("pack");
        // Just one of the four cases names the unsupported type, so the error may appear but
        // cannot be demanded.
        ExpectedErrors errors(ExpectedErrors::MayAppear{}, {"Not supported cutscene action: Message"});

        EXPECT_NO_THROW(EXPECT_FALSE(loader.LoadCutscene("one", "pack", ""))) << broken.what;
        EXPECT_NO_THROW(EXPECT_FALSE(loader.LoadCutscene("one", "pack", "group"))) << broken.what;
    }
}

TEST(CutscenesLoader, NamesCannotLeaveTheirFolder) {
    // The file lies exactly where the name would lead, so a miss below means that the name was
    // refused.
    Resources::Mount(Resources::MemorySource({{"saga_cutscenes/statusEffects/deeper/one.xml", "<Node/>"}}));

    ExpectedErrors errors{"Can't find asset: saga_cutscenes/statusEffects/deeper/one"};
    EXPECT_FALSE(ResourcesCutscenesLoader("saga").LoadStatusEffect("deeper/one"));
    EXPECT_FALSE(IsSafeAssetName(".."));
    EXPECT_FALSE(IsSafeAssetName("a\\b"));
}

TEST(CutscenePlayer, TheModelFollowsSpeakersAndSwaps) {
    // Five actions are passed by Play and three calls of GotoNextAction, so two of them end
    // without a call of their own.
    const auto model = ModelWithActions(R"(
        {"Type": "message", "Character": "a", "Skeleton": "hat", "Emotion": "sad", "StatusEffect": "storm"},
        {"Type": "swap-characters", "Character": "c", "Position": 3},
        {"Type": "change-emotion", "Character": "stranger"},
        {"Type": "message", "Character": "c", "Skeleton": "c", "Emotion": "happy"},
        {"Type": "message", "Character": "stranger"})");
    const CharacterModel &a = *model->GetModel("a"), &b = *model->GetModel("b"), &c = *model->GetModel("c");
    CutscenePlayer player;

    player.Play(model);
    EXPECT_TRUE(a.Active() && a.Immediate());
    EXPECT_EQ(a.StatusEffect(), "storm");

    player.GotoNextAction();
    // Position 3 of the swap is the first seat on the right, where b sat: c takes it and b is
    // hidden.
    EXPECT_EQ(b.Position(), CharacterPosition::Hidden);
    EXPECT_EQ(model->CharacterAt(CharacterPosition::Right, 0), &c);
    EXPECT_TRUE(c.Active() && !c.Immediate() && !a.Active());
    // The three values joined: the skeleton is back to the character's own id, the emotion to
    // "default", and the status effect is empty, where the message had set hat, sad and storm.
    EXPECT_EQ(a.Skeleton() + a.Emotion() + a.StatusEffect(), "adefault");

    player.GotoNextAction();
    // A message from someone outside the cast leaves the last speaker active.
    EXPECT_EQ(model->ActiveCharacter(), &c);
    player.GotoNextAction();
    EXPECT_FALSE(player.IsPlaying());
}

TEST(CutscenePlayer, ALateFinishDoesNotCutTheNextActionShort) {
    const auto model = ModelWithActions(R"({"Type": "blackout", "Show": true}, {"Type": "screen-text"})");
    CutscenePlayer player;
    player.Play(model);
    player.GotoNextAction();

    // The player has already left this action, so its finish must not count for the one now
    // playing.
    model->Actions()[0]->Finish();
    EXPECT_TRUE(player.IsPlaying());
    model->Actions()[1]->Finish();
    EXPECT_FALSE(player.IsPlaying());
}

TEST(FormattedText, MarkupBecomesTagsAndPauses) {
    // A pause's place counts visible characters, not bytes or tags. "Wait" puts the first at 4 and
    // " now" the second at 8; in "né" and the zero-width space there are 3, though é takes two
    // bytes. Markup that is not complete stays in the text as written.
    const struct {
        std::string Source, Rich;
        std::deque<TextPause> Pauses;
    } cases[] = {
        {"/c0xFF0000[Stop]!", "<color=#FF0000>Stop</color>!", {}},
        {"/b[a]/b[b] and /b[c", "<b>a</b><b>b</b> and /b[c", {}},
        {"Wait/p1000 now/px then/p5", "Wait now then/p5", {{4, 1000}, {8, 0}}},
        {"/b[né]&zwsp;/p20 x", "<b>né</b>\u200B x", {{3, 20}}},
        {"cut /c0xFF]", "cut /c0xFF]", {}},
        {"Hi /player_name/p30 !", "Hi " + Label::Literal("/b[<i>]/p9 ") + " !", {{14, 30}}},
    };
    for (const auto& [source, rich, pauses] : cases) {
        // The name looks like markup on purpose: it must come out literally and add no pause. Its
        // 11 characters after the 3 of "Hi " put the /p30 at 14.
        const FormattedText parsed = FormattedText::Parse(source, "/b[<i>]/p9 ");
        EXPECT_EQ(parsed.RichText, rich);
        EXPECT_EQ(parsed.Pauses, pauses) << source;
    }
}

TEST(FormattedTextAnimator, TypesAtItsSpeedAndWaitsOutPauses) {
    auto& animator = Template::Parse(R"(<Label class="FormattedTextAnimator"/>)").Instantiate<FormattedTextAnimator>();
    const Label& label = animator.GetNode().Require<Label>();

    animator.StartAnimation(FormattedText::Parse("Wait/p1000 now", ""), 1);
    Stage::Step(0.031f);
    EXPECT_EQ(label.VisibleCharacters(), 2);
    // The pause of 1000 milliseconds starts after the fourth character, which comes later than
    // 0.031 seconds, so it still holds at 1.031. The last four characters then fit into the 0.2
    // seconds that follow.
    Stage::Run(1);
    EXPECT_EQ(label.VisibleCharacters(), 4);
    Stage::Run(0.2f);
    EXPECT_TRUE(animator.AnimationCompleted());

    // A speed of zero types nothing, rather than showing the whole text at once, and the new start
    // has also cleared the count left by the first text.
    animator.StartAnimation(FormattedText::Parse("Never", ""), 0);
    Stage::Run(1);
    EXPECT_EQ(label.VisibleCharacters(), 0);
}

}  // namespace
}  // namespace Kavro
