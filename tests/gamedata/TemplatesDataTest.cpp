/*
 * Loads design data from small JSON documents and from the shipped text, and checks what is
 * accepted, how a refusal is reported and what the lookups return. DocumentWith adds the lists
 * that a document cannot lack; DocumentFor changes two settings in the shipped text. From there
 * BuildTemplates lets the exception through, ParseGameData returns an empty result, and
 * LoadTemplatesData chooses between a stored copy and the shipped text.
 */
#include <gmock/gmock.h>

#include "core/Constants.h"
#include "core/files/FileStorageUtils.h"
#include "core/utils/Strings.h"
#include "gamedata/Completeness.h"
#include "gamedata/ShippedGameData.h"
#include "gamedata/levels/LevelInfo.h"
#include "support/ExpectedErrors.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// The smallest document that loads, with further tables in front.
std::string DocumentWith(const std::string& tables) {
    // The tables go straight after the brace and each default list brings its own leading comma,
    // so the argument must hold at least one table and not end in a comma.
    std::string text = "{" + tables;
    for (const std::string name : {"DailyBonusTemplates", "DailyBonusSlotRewardsTemplates", "PayerTypeTemplates",
                                   "PrizePieceRandomRewardTemplates", "ReturnVisitTemplates",
                                   "CustomLoadingScreenTemplates", "SEMigrationTemplates"}) {
        // The bare name is searched for in the whole text, so a list that a test supplies itself
        // is not added again as an empty one.
        if (tables.find(name) == std::string::npos) text += ",\"" + name + "\":[]";
    }
    return text + "}";
}

// ShippedGameDataTextWith throws once the shipped data no longer carries 50.24.0, so that literal
// must move along with the shipped version. Lives are matched together with the setting's name, as
// a bare 5 could stand in other rows.
std::string DocumentFor(const std::string& version, const std::string& lives) {
    const std::string text = ShippedGameDataTextWith(R"("Value":"50.24.0")", fmt::format(R"("Value":"{}")", version));
    return Strings::Replace(text, R"("MaxLivesCount","Value":"5")",
                            fmt::format(R"("MaxLivesCount","Value":"{}")", lives));
}

TEST(ShippedGameData, HasEverythingThatTheCodeAsksFor) {
    const GameData data = ShippedGameData();
    const TemplatesData& templates = data.Templates();

    EXPECT_TRUE(GameDataLoading::GameDataIsValidForClient(&templates));
    EXPECT_NO_THROW(ValidateCompleteness(templates));
    for (const auto id : EnumValues<GameSettingId>()) EXPECT_NO_THROW(templates.GetGameSetting(id));
    for (const auto id : EnumValues<MateId>()) EXPECT_FALSE(templates.GetMateTemplate(id).Boosters.empty());
    for (const auto id : EnumValues<PurchaseUILocation>()) EXPECT_NO_THROW(templates.GetDiscountTemplate(id));
    // One sound id goes without a template. A new id therefore needs a new row, or the two counts
    // part.
    EXPECT_EQ(templates.SoundDataTemplates().size(), EnumValues<SoundIds>().size() - 1);

    for (const ABTestTemplate& test : templates.GetAllABTests()) EXPECT_NO_THROW(test.ValidateSelf());
    // GetInAppProductTemplate falls back to a product whose id contains the one asked for, so no
    // shipped id may be part of another: pack_1 beside pack_10 would fail here. The address test
    // skips a row only against itself, so two rows with an equal id fail too.
    for (const auto& product : templates.GetAllInappProductTemplates()) {
        for (const auto& other : templates.GetAllInappProductTemplates()) {
            EXPECT_TRUE(&product == &other || other.Id.find(product.Id) == std::string::npos) << product.Id;
        }
    }
}

TEST(TemplatesData, TheFirstBrokenRuleFailsTheLoadWithItsMessage) {
    const std::string ruby = R"("ItemTemplates":[{"Id":"ruby","Name":"n","Icon":"i"}],)";
    // Each case is a table and a part of the message it must produce. Several sit at the very edge
    // of a rule: DurationSec 2147483648 is one more than the largest int, a price count of 0 is
    // one too few, and the loading screen ends a day before it starts, with that end date printed
    // month first.
    const std::pair<std::string, const char*> cases[] = {
        {R"("ItemTemplates":[{"Id":"ruby","Name":"n"}])",
         "GameData invalid: type: Kavro.Game.GD.ItemTemplate Id: ruby Error: String is Null Or Empty: "},
        {R"("TrickTemplates":[{"Id":"trickBomb"}])", "TrickTemplate Id:  Error: String is Null Or Empty: "},
        {R"("ShopOfferTemplates":[{"Id":"o"}])", "Id: o Null object"},
        {R"("ShopOfferTemplates":[{"Id":"o","Rewards":""}])", "Id: o Null object"},
        {ruby + R"("ShopOfferTemplates":[{"Id":"o","Rewards":"","Price":"ruby=0"}])", "Id: o invalid price count: 0"},
        {R"("PuzzleTemplates":[{"Id":"p","Rewards":"Life=0=5\nInfiniteItem=cat=60"}])",
         "Id: p  Reward invalid: invalid reference to item: cat"},
        {R"("BuildingTemplates":[{"Id":"1","Name":"n","Description":"d","NextBuildingId":""}])",
         "invalid reference to building: "},
        {R"("BuildingTemplates":[{"Id":"","Name":"n","Description":"d"},{"Id":"1","Name":"n","Description":"d","NextBuildingId":""}])",
         "Id: 1 invalid reference to building: "},
        {R"("BoostersTemplates":[{"Id":"b"}])", "Error: INT value is not in range! value: 0 min: 1max: 2147483647"},
        {R"("OfferPackTemplates":[{"Id":"p","Name":"n","Icon":"i","Requirements":"","DurationSec":2147483648}])",
         "uint value is not in range!"},
        {R"("DailyBonusTemplates":[{"Id":"d"}])", "DailyBonusTemplate Id: d Null object"},
        {R"("DailyBonusSlotRewardsTemplates":[{"RewardInSlots":"Life=0=1"}])", "value: 1 required: 9"},
        {R"("DailyBonusSlotRewardsTemplates":[{"RewardInSlots":""}])", "value: 0 required: 9"},
        {R"("DailyBonusSlotRewardsTemplates":[{"Id":"w"}])", "DailyBonusSlotRewardsTemplate Id: w Null object"},
        {R"("PayerTypeTemplates":[{"Id":"p","Name":"n","BankOrderDescendingThreshold":-0.5}])",
         "number is not positive: -0.5"},
        {R"("CustomLoadingScreenTemplates":[{"StartDate":"2020-03-02","EndDate":"2020-03-01"}])", "03/01/2020"},
        {R"("SoundTemplates":[{"Id":"click","SoundId":"Click"}])", "Kavro.Game.Sounds.SoundDataTemplate Id: click"},
        // Left out, the help page has no captions; given as null, it is refused.
        {R"("Match3MechanicPreviewTemplates":[{"Id":"m","Name":"n","Icon":"i","PreviewPrefabName":"p","Description":null}])",
         "Match3MechanicPreviewTemplate Id: m Null object"},
    };
    for (const auto& bad : cases) {
        EXPECT_THAT([&] { BuildTemplates(DocumentWith(bad.first)); },
                    ThrowsMessage<std::exception>(HasSubstr(bad.second)));
    }
    // Given but empty is not missing.
    EXPECT_NO_THROW(BuildTemplates(DocumentWith(R"("DailyBonusTemplates":[{"Id":"d","RewardsByDay":[]}])")));
}

TEST(TemplatesData, AListThatItsTemplateMakesEmptyMayBeLeftOutOrNull) {
    // LIST has no comma before it, so a replacement must bring its own, and taking the mark out
    // leaves valid JSON. The item and product rows are there because the offers and the mate refer
    // to them.
    const std::string tables =
        R"("ItemTemplates":[{"Id":"ruby","Name":"n","Icon":"i"},{"Id":"cat","Name":"n","Icon":"i"}],)"
        R"("InAppProductTemplates":[{"Id":"pack","Type":"Consumable"}],)"
        R"("ShopOfferTemplates":[{"Id":"o","Price":"ruby=1"LIST}],)"
        R"("OfferPackTemplates":[{"Id":"p","Name":"n","Icon":"i","InAppProductId":"pack","DurationSec":5LIST}],)"
        R"("MateTemplates":[{"Id":"Cat","ItemId":"cat","ChargeValue":3LIST}],)"
        R"("Match3MechanicPreviewTemplates":[{"Id":"m","Name":"n","Icon":"i","PreviewPrefabName":"p"LIST}])";
    // One text serves all the rows. Description is not in it, as null there fails the load; the
    // preview row lacks that cell in both rounds.
    const struct {
        const char* name;
        const char* list;
    } lists[] = {{"left out", ""}, {"null", R"(,"Rewards":null,"Requirements":null,"Boosters":null)"}};

    for (const auto& [name, list] : lists) {
        SCOPED_TRACE(name);
        std::shared_ptr<const TemplatesData> templates;
        ASSERT_NO_THROW(templates = BuildTemplates(DocumentWith(Strings::Replace(tables, "LIST", list))));
        EXPECT_TRUE(templates->GetShopOfferTemplate("o").Rewards.empty());
        ASSERT_TRUE(templates->GetOfferPackTemplate("p"));
        EXPECT_TRUE(templates->GetOfferPackTemplate("p")->Requirements.empty());
        EXPECT_TRUE(templates->GetMateTemplate(MateId::Cat).Boosters.empty());
        EXPECT_TRUE(templates->GetMatch3MechanicPreviewTemplates().at(0).Description.empty());
    }
}

TEST(TemplatesData, NameCellsTakeOnlyNamesWhereEnumCellsAlsoTakeNumbers) {
    const std::string items = R"("ItemTemplates":[{"Id":"ruby","Name":"n","Icon":"i"}],)";
    const auto offer = [&](const std::string& type) {
        return BuildTemplates(DocumentWith(items + R"("ShopOfferTemplates":[{"Id":"o","Type":)" + type +
                                           R"(,"Rewards":"","Price":"ruby=1"}])"));
    };
    EXPECT_EQ(offer(R"("Lives")")->GetShopOfferTemplate("o").Type, ShopOfferType::Lives);
    EXPECT_EQ(offer(R"("booster")")->GetShopOfferTemplate("o").Type, ShopOfferType::Booster);
    // Quotes do not turn a number into a name: a quoted 2 is refused like a bare one.
    for (const std::string number : {"2", R"("2")", "7"}) EXPECT_ANY_THROW(offer(number)) << number;
    EXPECT_ANY_THROW(BuildTemplates(DocumentWith(R"("DiscountTemplates":[{"Id":"d","PurchaseUILocation":1}])")));
    EXPECT_ANY_THROW(BuildTemplates(DocumentWith(R"("InAppProductTemplates":[{"Id":"p","Type":0}])")));
    // Each row loads with its names, and fails with a number in any one name cell.
    const struct {
        // The texts of a pair differ in one cell only. Since the named one loads, the other can
        // fail only for that cell, which is why the sound row appears twice, for SoundId and for
        // RepeatingType.
        const char *named, *numbered;
    } rows[] = {
        {R"("ReturnVisitTemplates":[{"Id":"r","Type":"SEVEN_DAYS","Message":"m"}])",
         R"("ReturnVisitTemplates":[{"Id":"r","Type":1,"Message":"m"}])"},
        {R"("GameSettingsTemplates":[{"Id":"g","GameSettingId":"GameDataVersion","Value":"1"}])",
         R"("GameSettingsTemplates":[{"Id":"g","GameSettingId":1,"Value":"1"}])"},
        {R"("FeatureAvailabilityTemplates":[{"Id":"f","Available":true,"Name":"Charger"}])",
         R"("FeatureAvailabilityTemplates":[{"Id":"f","Available":true,"Name":1}])"},
        {R"("SoundTemplates":[{"Id":"s","SoundId":"Click","RepeatingType":"Default","ClipName":"c","Type":"Sfx"}])",
         R"("SoundTemplates":[{"Id":"s","SoundId":1,"RepeatingType":"Default","ClipName":"c","Type":"Sfx"}])"},
        {R"("SoundTemplates":[{"Id":"s","SoundId":"Click","RepeatingType":"Default","ClipName":"c","Type":"Sfx"}])",
         R"("SoundTemplates":[{"Id":"s","SoundId":"Click","RepeatingType":0,"ClipName":"c","Type":"Sfx"}])"},
    };
    for (const auto& [named, numbered] : rows) {
        EXPECT_NO_THROW(BuildTemplates(DocumentWith(named))) << named;
        EXPECT_ANY_THROW(BuildTemplates(DocumentWith(numbered))) << numbered;
    }

    // The bank's badge is an enum cell: its number stands.
    const auto bank = BuildTemplates(
        DocumentWith(R"("InAppProductTemplates":[{"Id":"p","Type":"Consumable"}],)"
                     R"("BankTemplates":[{"Id":"b","Name":"n","Icon":"i","InAppProductId":"p","OfferType":2}])"));
    EXPECT_EQ(bank->GetAllBankTemplates().at(0).OfferType, BankOfferType::BestPrice);
}

TEST(TemplatesData, DuplicateKeysAndMissingListsFailTheLoad) {
    ExpectedErrors errors{"AchievementTemplates.ToDictionary error: ", "DailyBonusSlotRewardsTemplates.ToList error: ",
                          "GameData validation failed: "};

    // The id is the table's key, so a repeated, absent or null id spoils the whole load, not just
    // its own row. ParseGameData shows that by an empty result where BuildTemplates would throw.
    EXPECT_FALSE(GameDataLoading::ParseGameData(DocumentWith(R"("AchievementTemplates":[{"Id":"a"},{"Id":"a"}])")));
    EXPECT_FALSE(GameDataLoading::ParseGameData(DocumentWith(R"("AchievementTemplates":[{}])")));
    EXPECT_FALSE(GameDataLoading::ParseGameData(DocumentWith(R"("AchievementTemplates":[{"Id":null}])")));
    EXPECT_FALSE(GameDataLoading::ParseGameData("{}"));

    // An empty id is there, and is a key like any other.
    const auto templates = GameDataLoading::ParseGameData(
        DocumentWith(R"("ItemTemplates":[{"Id":"","Name":"n","Icon":"i"}],"AchievementTemplates":[{"Id":""}])"));
    ASSERT_TRUE(templates);
    EXPECT_TRUE(templates->ItemExists(""));
    EXPECT_EQ(templates->GetAllAchievementTemplates().size(), 1u);
}

TEST(TemplatesData, AnExactProductIdWinsOverAnEarlierOneThatContainsIt) {
    // The longer id stands first, so a search that took the first id containing pack_1 would stop
    // at pack_10 and return the wrong product.
    const auto templates =
        BuildTemplates(DocumentWith(R"("InAppProductTemplates":[{"Id":"pack_10"},{"Id":"pack_1"}])"));

    EXPECT_EQ(templates->GetInAppProductTemplate("pack_1").Id, "pack_1");
    // Part of an id is enough for the getter, which returns the first row containing it, while
    // InAppProductExists wants the whole id. A false from it therefore does not mean that the
    // getter throws; that takes a text found in no id, such as box.
    EXPECT_EQ(templates->GetInAppProductTemplate("ack").Id, "pack_10");
    EXPECT_FALSE(templates->InAppProductExists("ack"));
    EXPECT_THROW(templates->GetInAppProductTemplate("box"), std::out_of_range);
}

TEST(TemplatesData, MissingRowsThrowLogOrFallBack) {
    const auto templates = BuildTemplates(DocumentWith(R"(
        "FeatureAvailabilityTemplates":[{"Name":"RateUs","Available":false}],
        "M3DiffChanceTemplates":[{"Id":25,"LevelGroup":"saga","DiffucultyChance":50},{"Id":25,"LevelGroup":"x"}],
        "PrizePieceRandomRewardTemplates":[{"Probability":150},{"Probability":1}])"));

    EXPECT_FALSE(templates->IsGameFeatureAvailable(GameFeatures::RateUs));
    // A feature without a row counts as available; it takes a row like the one for RateUs to turn
    // it off.
    EXPECT_TRUE(templates->IsGameFeatureAvailable(GameFeatures::ReturnVisit));
    // The row is found by level number and group together, so Id 25 may occur twice. The chance is
    // a percentage, 50 giving 0.5. No fitting row gives -1, which callers must rule out before
    // using the result as a chance.
    EXPECT_EQ(templates->GetDifficultyForLevel(LevelInfo(25, "saga", 0)), 0.5f);
    EXPECT_EQ(templates->GetDifficultyForLevel(LevelInfo(25, "easy", 0)), -1);
    EXPECT_EQ(templates->GetPrizePieceRandomRewardsWithProbabilities().size(), 2u);
    EXPECT_FALSE(templates->GetDailyBonusTemplate(-1));
    EXPECT_THAT([&] { templates->GetMateTemplate(MateId::Dog); },
                ThrowsMessage<std::out_of_range>("No mateTemplate with id: Dog"));

    // A missing quest is logged and comes back empty, where a missing mate throws.
    ExpectedErrors errors{"No QuestTemplate with id: q"};
    EXPECT_FALSE(templates->GetQuestTemplate("q"));
}

TEST(TemplatesData, AnABTestRunsThroughItsLastSecond) {
    const auto templates = BuildTemplates(DocumentWith(
        R"("ABTestTemplates":[{"Id":"t","TimeStart":"1.1.2026 0:0:0","TimeFinish":"5.1.2026 12:00:00","Params":"a=3\nb=x"}])"));
    const ABTestTemplate& test = *templates->GetABTestSafe("t");

    // The test clock stands at the finish time when the test begins. That second still counts as
    // running and the next does not, so moving the clock's start would break one of the two
    // checks.
    EXPECT_TRUE(test.IsEnabled());
    TestClock().Skip(std::chrono::seconds(1));
    EXPECT_FALSE(test.IsEnabled());

    // A value that is not a number, b=x, gives -1, while a name absent from Params gives an empty
    // result, so the two can be told apart.
    EXPECT_EQ(test.GetIntParam("a"), 3);
    EXPECT_EQ(test.GetIntParam("b"), -1);
    EXPECT_FALSE(test.GetIntParam("c"));
}

TEST(GameDataLoading, TheStoredCopyCountsOnlyWhenItIsWholeAndMadeForThisClient) {
    ThreadHelper::Init();
    const std::string path = Constants::LocalGameDataPath();
    // The lives count tells which text was used: 5 is the shipped one, 9 the stored copy. The
    // shipped text loads although its version is set to 1.0.0 here, so the version check applies
    // to the stored copy alone.
    const std::string shipped = DocumentFor("1.0.0", "5");
    const auto loadLives = [&] {
        const auto templates = std::async(std::launch::async, GameDataLoading::LoadTemplatesData, shipped).get();
        return templates->GetGameSetting(GameSettingId::MaxLivesCount);
    };

    EXPECT_EQ(loadLives(), "5");
    EXPECT_EQ(FileStorageUtils::LoadTextFile(path), shipped);

    FileStorageUtils::SaveTextFile(path, DocumentFor(" 50.24.0 ", "9"));
    EXPECT_EQ(loadLives(), "9");

    // A help page whose captions are given as null.
    const std::string captions = R"("Description":"mechanic.colorGem.step1\nmechanic.colorGem.step2")";
    // Should the shipped help page change, the replacement would alter nothing and the copy would
    // load as a good one. This check fails first and points at the cause.
    ASSERT_NE(DocumentFor("50.24.0", "9").find(captions), std::string::npos);
    const std::string nullCaptions = Strings::Replace(DocumentFor("50.24.0", "9"), captions, R"("Description":null)");

    ExpectedErrors errors{"GameData validation failed: ", "Can't parse: many to int!"};
    // In turn: a version that differs only in its last part, a lives count that is not a number, a
    // version that is not one, null captions, a text cut off after 40 characters and an empty
    // file. One such flaw rejects the copy, and the shipped 5 comes back.
    for (const std::string& unusable : {DocumentFor("50.24.1", "9"), DocumentFor("50.24.0", "many"),
                                        DocumentFor("soon", "9"), nullCaptions, shipped.substr(0, 40), std::string()}) {
        FileStorageUtils::SaveTextFile(path, unusable);
        EXPECT_EQ(loadLives(), "5");
        // The refused copy is deleted and not replaced during the same load, unlike the first load
        // above, which left the shipped text at this path.
        EXPECT_FALSE(FileStorageUtils::FileExists(path));
    }
}

}  // namespace
}  // namespace Kavro
