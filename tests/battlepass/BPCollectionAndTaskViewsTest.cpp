// The card of the season's collection: it tells that the collection belongs to the pass, counts down to the end of
// the season's progress, and keeps its button to the pass whatever the player holds. And the icons of the tasks that
// show what they name.
#include "battlepass/BPSeasonTest.h"
#include "battlepass/tasks/LevelTasks.h"
#include "battlepass/ui/BPCollectionSlot.h"
#include "battlepass/ui/BPTaskViews.h"
#include "core/json/JsonHelper.h"
#include "gamedata/GameData.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {
namespace {

using namespace testing;

// A small season with two score levels, each with an entry in the free and the gold list. The
// results period takes 86400 s, one day, and the countdown test relies on that. The collection is
// tied to the design data by its name alone.
constexpr const char* SeasonJson = R"({
  "_takeRewardSeconds": 86400,
  "_rewardsScore": [0, 100],
  "_rewards": [{"_id": "f0", "_rewards": ["UnlockCollection=season_lights=1"]}, {"_id": "f1", "_rewards": []}],
  "_goldRewards": [{"_id": "g0", "_rewards": []}, {"_id": "g1", "_rewards": []}],
  "_cohorts": [{"AverageWinsRequirement": 0, "DailyTasks": [], "WeeklyTasks": []}],
  "_seasonalCollection": "season_lights"
})";

// The parts of a collection card, and those of the season's.
constexpr const char* CardXml = R"(
<Card class="BPCollectionSlot Animator">
  <Image id="picture"/><Image id="pictureLocked"/>
  <Text id="name"/><Text id="seasonTitle"/><Text id="timerTitle"/><Text id="seasonTimer"/>
  <Row id="elements" class="CollectionIngredientsPanel">
    <Image id="element" class="UniversalButton CollectionIngredientSlot" active="false">
      <Image id="elementIcon"/><Label id="unfinished"/><Label id="finished"/>
    </Image>
  </Row>
  <Row id="rewardsButton" class="HitArea UniversalButton"><RewardRow id="rewards"/></Row>
  <Button id="assembleButton"/><Button id="hintButton"/><Tooltip id="hint"/>
  <IconButton id="unlockHintButton" sprite="ui/question"/><Tooltip id="unlockHint"/>
  <Node id="elementTooltips"><Tooltip id="tooltipAbove"/><Tooltip id="tooltipBelow"/></Node>
  <Clip name="idle"/>
</Card>)";

class BPCollection : public BPWindowTest {
protected:
    BPCollection() : BPWindowTest(SeasonJson) {}

    // Makes a fresh card on each call. The template pointer is dereferenced, so the design data
    // has to hold "season_lights", which the first test asserts. Initialize comes before the card
    // is returned, so tests see it already filled in.
    BPCollectionSlot& Card() {
        auto& card = Template::Parse(CardXml).Instantiate<BPCollectionSlot>();
        card.Initialize(session, *data.Templates().GetCollectionTemplate("season_lights"), model);
        return card;
    }
    static std::string TextOf(BPCollectionSlot& card, std::string_view id) {
        return card.GetNode().FindById(id)->Require<Label>().Text();
    }
    // Reads the node's own flag, so a part counts as shown whatever the state of its parents.
    static bool Shown(BPCollectionSlot& card, std::string_view id) {
        return card.GetNode().FindById(id)->IsActiveSelf();
    }
};

TEST_F(BPCollection, TheDesignDataHoldsTheSeasonsCollectionOfElements) {
    const CollectionTemplate* collection = data.Templates().GetCollectionTemplate("season_lights");
    ASSERT_TRUE(collection);
    EXPECT_TRUE(collection->Seasonal);
    for (const Price& item : collection->RequiredItems) EXPECT_THAT(item.ItemId, StartsWith("element_"));
    EXPECT_EQ(model->TypedConfig()->SeasonalCollection(), "season_lights");
}

TEST_F(BPCollection, TheCardBelongsToThePassAndCountsDownToTheResults) {
    BPCollectionSlot& card = Card();
    EXPECT_THAT(TextOf(card, "seasonTitle"), Not(IsEmpty()));
    EXPECT_THAT(TextOf(card, "timerTitle"), Not(IsEmpty()));
    EXPECT_FALSE(Shown(card, "hintButton"));
    EXPECT_TRUE(Shown(card, "assembleButton"));
    EXPECT_TRUE(Shown(card, "unlockHintButton"));
    // Three weeks and six days to the results period.
    EXPECT_THAT(TextOf(card, "seasonTimer"), HasSubstr("27"));

    // Holding every element changes nothing: the collection is gathered on the pass.
    for (const Price& item : data.Templates().GetCollectionTemplate("season_lights")->RequiredItems)
        Give(item.ItemId, item.Count);
    // The items were given after the card was initialized, so this also covers a card that is
    // already open when the player's holdings change.
    EXPECT_TRUE(Shown(card, "assembleButton"));
    EXPECT_FALSE(Shown(card, "hintButton"));

    // From the results period on, the timer stays at zero.
    Skip(28 * Day - model->TypedConfig()->TakeRewardSeconds() + 5);
    // The clock now stands 28 days - 86400 s + 5 s = 27 days and 5 s into the season, just past
    // the start of the results. A little over a second of frames gives the card time to redraw its
    // timer.
    Stage::Run(1.1f);
    const std::string atResults = TextOf(card, "seasonTimer");
    Skip(Day / 2);
    Stage::Run(1.1f);
    // An equal text half a day later shows that the countdown has stopped and is not merely low.
    EXPECT_EQ(TextOf(card, "seasonTimer"), atResults);
    EXPECT_THAT(atResults, Not(HasSubstr("27")));
}

TEST_F(BPCollection, TaskIconsShowTheMaterialAndTheBuildingThatTheTaskNames) {
    // A task comes in two halves: the record holds its type and count, the state entry holds the
    // parameter. The model is given only the entry's id, so the entry has to be in the state
    // before the model is made.
    const auto task = [&](const char* type, const char* parameter) {
        BPTask record;
        JsonHelper::Populate(fmt::format(R"({{"Type": "{}", "Count": 3}})", type), record);
        BPStateData& state = *model->TypedState();
        // The index grows with the list, so tasks made one after another get different ids: with n
        // entries before them, the two here get 40 + n and 41 + n.
        state.TasksState.push_back({.Index = 40 + static_cast<int>(state.TasksState.size()),
                                    .Cohort = 0,
                                    .Weekly = true,
                                    .Week = 9,
                                    .Parameter = parameter});
        auto made = model->CreateTaskModel(record, state.TasksState.back().TaskId());
        made->Initialize();
        return made;
    };
    // The template starts with the star, so a star afterwards means that the view left its picture
    // alone. The return type is written out because a lambda would otherwise return the Image by
    // value.
    const auto view = [&](const char* viewClass, const BPBaseTaskModel& made) -> Image& {
        auto& icon =
            Template::Parse(fmt::format(R"(<Node class="{}"><Image id="image" sprite="ui/star"/></Node>)", viewClass))
                .Instantiate<BPBaseTaskView>();
        icon.Initialize(session, *model, made);
        return icon.GetNode().FindById("image")->Require<Image>();
    };

    const auto material = task("material", "material_wood");
    // A material's parameter is itself the name of the picture under items/.
    EXPECT_EQ(view("BPMaterialTaskView", *material).GetSprite(), Sprite::Find("items/material_wood"));
    const auto house = task("level_house", "1");
    // Here the parameter is only the number, and "1" leads to items/house_1.
    EXPECT_EQ(view("BPLevelHouseTaskView", *house).GetSprite(), Sprite::Find("items/house_1"));
    // A view given a task of another kind keeps its picture.
    EXPECT_EQ(view("BPLevelHouseTaskView", *material).GetSprite(), Sprite::Find("ui/star"));
    // Disposed of last, since the mismatched view above still uses the material's model.
    for (const auto& made : {material, house}) made->Dispose();
}

}  // namespace
}  // namespace Kavro
