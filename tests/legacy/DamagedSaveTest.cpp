/*
 * Runs damaged saves of the older client through the conversion to the current progress, and
 * checks what is kept, what is dropped and what fails the migration as a whole. Most tests read a
 * fixture or patch its text, turn it into JSON with ConvertStateAirToVelqor and deserialize that
 * into a PlayerProgress, often to compare it with the undamaged save's. The tests at the end cover
 * the writer of the old format, its small rules and the search for old saves on disk. Registered
 * offer converters are not part of the fixture class, so a test registers those it relies on.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/scheduling/ThreadHelper.h"
#include "core/xml/Xml.h"
#include "core/xml/XmlUtils.h"
#include "gamedata/GameDataLoading.h"
#include "gamedata/ShippedGameData.h"
#include "legacy/AirStateJsonToXmlConverter.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/OldSaveFiles.h"
#include "legacy/OldSaveFormat.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/casket/MCOOffer.h"
#include "offers/lantern/LOOffer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "progress/PlayerProgress.h"
#include "support/ExpectedErrors.h"
#include "support/TestEnvironment.h"
#include "tournaments/medals/TOMStateData.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;
using namespace testing;
namespace Migrate = AirToVelqorMigrateHelper;

const fs::path Fixtures = KAVRO_FIXTURES;

// Reads in binary so that the bytes reach the parser unchanged. A path that cannot be opened gives
// an empty text and no error, so a wrong fixture name shows up only later, in the conversion.
std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DamagedSave : public Test {
protected:
    // The member data is initialized before this body runs, although it is declared further down,
    // so its templates are ready here.
    DamagedSave() { GameDataLoading::InitializeConstants(data.Templates()); }

    // Gives null when the migration is refused, while an exception passes through to the test. The
    // mismatch of user ids is declared as expected for the length of this call, so tests that use
    // this helper need not declare it.
    std::unique_ptr<PlayerProgress> Convert(std::string_view fixture) {
        ExpectedErrors otherDevice{"Air user id != velqor user id"};
        const auto json = Migrate::ConvertStateAirToVelqor(Read(Fixtures / fixture), data);
        return json ? PlayerProgress::Deserialize(*json) : nullptr;
    }

    GameData data = ShippedGameData();
};

// Text that is not well formed throws, unlike a readable save with something missing, which gives
// nullopt. A document type and entities of the save's own are turned away with the truncated text.
TEST_F(DamagedSave, ThatIsNotWellFormedXmlIsRefusedWhole) {
    for (const char* fixture : {"truncated.mxml", "dtd.mxml", "entity.mxml"}) {
        EXPECT_THROW(Migrate::ConvertStateAirToVelqor(Read(Fixtures / fixture), data), XmlException) << fixture;
    }
    // Only &nbsp; is at fault here: XML itself defines five named entities and this is none of
    // them. The numeric references and &lt; pass, as the next conversion shows.
    EXPECT_THROW(Migrate::ConvertStateAirToVelqor("<State><a>&#x41;&lt;</a>&nbsp;</State>", data), XmlException);
    ExpectedErrors otherDevice{"Air user id != velqor user id"};
    EXPECT_NO_THROW(Migrate::ConvertStateAirToVelqor("<State><houses/><a>&#x41;&lt;&amp;&#65;</a></State>", data));
}

// A refusal for absent houses is no exception: the result is nullopt, and the failure is noted in
// the PlayerPrefs.
TEST_F(DamagedSave, WithoutHousesFailsAndStartsANewPlayer) {
    ExpectedErrors errors{"State missing important field: houses", "Air user id != velqor user id"};
    EXPECT_EQ(Migrate::ConvertStateAirToVelqor(Read(Fixtures / "no-houses.mxml"), data), std::nullopt);
    EXPECT_TRUE(PlayerPrefs::HasKey(Migrate::FailedMigrationVersionKey));
}

// The undamaged mid-town save is the yardstick: quests, session dates and rubies have to come out
// equal to its own, so that one bad record cannot take its neighbours along.
TEST_F(DamagedSave, LosesOnlyItsBadRecords) {
    const auto good = Convert("mid-town.mxml");
    const auto bad = Convert("bad-records.mxml");
    ASSERT_TRUE(good && bad);

    // The unknown houses are left out; every known one is there as it was.
    std::vector<std::string> ids;
    for (const BuildingState& building : bad->Buildings.States) ids.push_back(building.Id);
    EXPECT_THAT(ids, ElementsAre("1", "2", "3", "4"));
    EXPECT_EQ(bad->Quests.States.size(), good->Quests.States.size());
    // A payment with bad numbers keeps what it can; a puzzle without a name and an unknown mate are dropped.
    ASSERT_EQ(bad->PaymentsState.PayLogs.size(), 1u);
    // The unreadable time becomes 0, and the payment itself stays in the log.
    EXPECT_EQ(bad->PaymentsState.PayLogs.front().Timestamp, 0);
    EXPECT_TRUE(bad->PuzzlesState.GetPuzzlesStates().empty());
    EXPECT_TRUE(bad->MatesState.Seen.empty());
    // Of the days of wins only the good one stays; the good session dates all do.
    ASSERT_TRUE(bad->M3WinsState.GetWins());
    ASSERT_EQ(bad->M3WinsState.GetWins()->size(), 1u);
    EXPECT_EQ(bad->M3WinsState.GetWins()->front().WinsCount, 3);
    EXPECT_EQ(bad->SessionsState.GetLastSessions(), good->SessionsState.GetLastSessions());
    // Each charge once, blanks ignored.
    std::vector<std::string> charges;
    for (const Charge& charge : bad->ChargesState.Charges) charges.push_back(charge.Id);
    EXPECT_THAT(charges, ElementsAre("a", "b"));
    EXPECT_EQ(bad->Items.GetFiniteItemCount("ruby"), good->Items.GetFiniteItemCount("ruby"));
}

// A puzzle holds no more pieces than it has, and none below 0: the puzzle being put together, and those whose pieces
// come back as loose ones.
TEST_F(DamagedSave, APuzzleHoldsNoMorePiecesThanItHas) {
    // The puzzles are written into the text of a good save, so nothing else about it is unusual.
    std::string state = Read(Fixtures / "mid-town.mxml");
    const std::string empty = "<puzzles/>";
    // Without this check a changed fixture would make the replace below throw for its position,
    // which tells less than a failed assertion.
    ASSERT_NE(state.find(empty), std::string::npos);
    state.replace(state.find(empty), empty.size(),
                  R"(<puzzles><Puzzle name="puzzle_1" assembledPieces="900" grant="False"/>)"
                  R"(<Puzzle name="puzzle_2" assembledPieces="-50"/><Puzzle name="puzzle_3" assembledPieces="30"/>)"
                  "</puzzles>");
    ExpectedErrors otherDevice{"Air user id != velqor user id"};
    const auto json = Migrate::ConvertStateAirToVelqor(state, data);
    ASSERT_TRUE(json);
    const auto progress = PlayerProgress::Deserialize(*json);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->PuzzlesState.ActivePuzzleId, "puzzle_1");
    // The 900 pieces are cut to 35 for the puzzle being put together.
    EXPECT_EQ(progress->PuzzlesState.ActivePuzzleAssembledPiecesCount, 35);
    // The other two puzzles come back as loose pieces: -50 counts as 0 and 30 as 30, so the good
    // save's count grows by exactly 30.
    EXPECT_EQ(progress->Items.GetFiniteItemCount("puzzlePiece"),
              Convert("mid-town.mxml")->Items.GetFiniteItemCount("puzzlePiece") + 30);
}

// A lantern, casket or medal number that the game has no name for costs that number; the rest of its offer comes over.
TEST_F(DamagedSave, WithStagesAndMedalsBeyondTheGamesKeepsTheRestOfTheirOffers) {
    // The game's features hand these over at its start.
    Migrate::RegisterOfferConverter("lantern_offer", Migrate::ConvertLOOffer);
    Migrate::RegisterOfferConverter("casket_offer", Migrate::ConvertMCOOffer);
    Migrate::RegisterOfferConverter("tournament_offer", Migrate::ConvertTournament);
    // The converters have to be registered by now, since the conversion looks each offer's type up
    // among them.
    const auto bad = Convert("bad-records.mxml");
    ASSERT_TRUE(bad);
    const auto lantern = bad->OffersState.GetOffer<LOStateData>("lo_1");
    ASSERT_TRUE(lantern);
    EXPECT_EQ(lantern->CurrentLOLevel, LOLevel::Bronze);
    EXPECT_EQ(lantern->LastSeenInBriefingLOLevel, NoLanternStarted);
    EXPECT_TRUE(lantern->WelcomeRepeatSceneSeen);

    const auto casket = bad->OffersState.GetOffer<MCOStateData>("mco_1");
    ASSERT_TRUE(casket);
    ASSERT_EQ(casket->LevelsAttempts.size(), 2u);
    EXPECT_EQ(casket->LevelsAttempts[0].Attempts, 4);
    // The first level keeps its 4 attempts though its seen state falls back to None; the second
    // keeps both its numbers.
    EXPECT_EQ(casket->LevelsAttempts[0].LastSeenState, MCOBriefRewardState::None);
    EXPECT_EQ(casket->LevelsAttempts[1].Attempts, 2);
    EXPECT_EQ(casket->LevelsAttempts[1].LastSeenState, MCOBriefRewardState::Silver);

    const auto medals = bad->OffersState.GetOffer<TOMStateData>("SB_TOMedals_1");
    ASSERT_TRUE(medals);
    const LevelInfo three(3, "easy", 0), four(4, "easy", 0);
    EXPECT_EQ(medals->GetAttemptsByLevel(&three), 2);
    // Level three keeps its 2 attempts and loses only the medal; level four's Gold is untouched.
    EXPECT_EQ(medals->GetLastBriefSeenState(three), BriefRewardState::None);
    EXPECT_EQ(medals->GetLastBriefSeenState(four), BriefRewardState::Gold);
}

// Text from the old save goes into requests and windows: a name is cut to what the profile window takes, and an id
// longer than any id costs only itself.
TEST_F(DamagedSave, WithTextsBeyondTheGamesFormsKeepsWhatTheFormsAllow) {
    std::string text = Read(Fixtures / "mid-town.mxml");
    // Turns an empty element into one with a value. The name is what is left without the opening
    // bracket and the closing two characters: of the 11 in <nickname/>, 8 remain. A failed
    // assertion in here leaves only the lambda, and the test goes on.
    const auto put = [&](std::string_view empty, const std::string& value) {
        const std::size_t at = text.find(empty);
        ASSERT_NE(at, std::string::npos) << empty;
        const std::string name(empty.substr(1, empty.size() - 3));
        text.replace(at, empty.size(), "<" + name + ">" + value + "</" + name + ">");
    };
    // A control character is dropped, as the window would not take it.
    put("<nickname/>", "\xc3\x89milie\x01 " + std::string(20 << 20, 'x'));
    // 1 << 20 is 1,048,576 digits, beside a nickname of some 20 million letters.
    put("<facebookID/>", std::string(1 << 20, '7'));

    const ExpectedErrors otherDevice{"Air user id != velqor user id"};
    // Steady clock, so that a change of the system's time cannot disturb the measure. At this size
    // a step whose cost grew with the square of the length would overrun the ten seconds.
    const auto started = std::chrono::steady_clock::now();
    const auto json = Migrate::ConvertStateAirToVelqor(text, data);
    ASSERT_TRUE(json);
    const auto progress = PlayerProgress::Deserialize(*json);
    ASSERT_TRUE(progress);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // The limit counts characters, not bytes: six letters, the space and 13 x make 20 characters
    // but 21 bytes, since the first letter takes two. The dropped control character uses up no
    // place.
    EXPECT_EQ(progress->ProfileState.GetNickname(), "\xc3\x89milie " + std::string(13, 'x'));
    // A name is cut, but an id is dropped whole, since part of an id would be a different id.
    EXPECT_EQ(progress->FacebookID, std::nullopt);
    EXPECT_EQ(progress->Items.GetFiniteItemCount("ruby"), Convert("mid-town.mxml")->Items.GetFiniteItemCount("ruby"));
}

// A field of the wrong type does not fail the save: it takes the value it would have with nothing
// written there.
TEST_F(DamagedSave, WithValuesOfTheWrongTypeReadsThemAsNothing) {
    const auto progress = Convert("wrong-types.mxml");
    ASSERT_TRUE(progress);
    // An unreadable next level leaves the player at the first.
    EXPECT_EQ(progress->Match3Levels.NextLevelId, 1);
    EXPECT_EQ(progress->SaveID, 0);
    EXPECT_FALSE(progress->TutorialsState.IntroTutorialCompleted);
    // A version that is no version counts as the oldest: the limits of new saves do not apply.
    EXPECT_EQ(Migrate::InitClientVersion, Version(0, 0, 0));
    EXPECT_FALSE(progress->HasMaxLivesLimit);
}

// Stands outside the test so that the converter, a lambda without captures, can reach it.
std::vector<std::string> convertedOffers;

// The saga offer between the two lanterns must neither reach the lantern's converter nor stop the
// walk, which goes on to c.
TEST_F(DamagedSave, HandsEachOldOfferToTheRowOfItsKindInDocumentOrder) {
    Migrate::RegisterOfferConverter("lantern_offer", [](const XmlElement& offer, PlayerProgress&, const GameData&) {
        convertedOffers.push_back(XmlUtils::GetAttributeString(offer, "id"));
    });
    const XmlElement root = XmlElement::Parse(
        R"(<State><houses/><offersData><OfferData type="lantern_offer" id="a"/><OfferData type="saga_offer" id="b"/>)"
        R"(<OfferData type="lantern_offer" id="c"/></offersData></State>)");
    ExpectedErrors otherDevice{"Air user id != velqor user id"};
    // Hands over the parsed root rather than text; the empty houses element in it keeps the
    // migration from being refused before its offers.
    EXPECT_TRUE(Migrate::ConvertStateAirToVelqor(root, data));
    EXPECT_THAT(convertedOffers, ElementsAre("a", "c"));
    // The registration outlives the test, so a converter that does nothing takes its place and
    // later conversions add nothing to the list. A test that needs the real lantern converter has
    // to register it itself.
    Migrate::RegisterOfferConverter("lantern_offer", [](const XmlElement&, PlayerProgress&, const GameData&) {});
}

// A list holds only its records: text among them fails the step that walks it, and a step of the first list fails
// the migration.
TEST_F(DamagedSave, WithTextAmongTheRecordsOfAListFailsThatStep) {
    // Each case is the list's name as the error gives it, the element with stray text in it, and
    // whether that failure ends the migration. Only specialBundleData may fail and leave the rest
    // to come over.
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"houses", "<houses>stray</houses>", true},
        {"offersData", R"(<offersData><OfferData type="saga_offer" id="a"/>stray</offersData>)", true},
        // Boosters are read only beside the item counts.
        {"boosters", R"(<consumables><b:Uints/></consumables><boosters><Booster type="blast"/>stray</boosters>)", true},
        {"paylog", "<paylog>stray</paylog>", true},
        {"oranges", "<oranges>stray</oranges>", true},
        {"puzzles", "<puzzles>stray</puzzles>", true},
        {"mateData", "<mateData>stray</mateData>", true},
        {"collectionData", "<collectionData>stray</collectionData>", true},
        {"acceptedGifts",
         "<communityState><CommunityState><acceptedGifts>stray</acceptedGifts></CommunityState>"
         "</communityState>",
         true},
        {"messageReports",
         "<communityState><CommunityState><messageReports>stray</messageReports></CommunityState>"
         "</communityState>",
         true},
        {"specialBundleData", "<specialBundleData>stray</specialBundleData>", false},
    };
    for (const auto& [list, element, critical] : cases) {
        // Every other case gets an empty houses element, or it would be refused for the lack of
        // one and not for its stray text. The houses case brings its own, and a second would blur
        // what is tested.
        const std::string houses = list == "houses" ? "" : "<houses/>";
        const XmlElement root = XmlElement::Parse(fmt::format("<State>{}{}</State>", houses, element));
        ExpectedErrors errors{"A child of " + std::string(list) + " is no element", "Air user id != velqor user id"};
        EXPECT_EQ(Migrate::ConvertStateAirToVelqor(root, data).has_value(), !critical) << list;
    }
    // The events' step, which their feature hands to the offers' step.
    PlayerProgress progress;
    // This step is called directly, so its exception arrives here; in the cases above the
    // migration catches it and reports an error.
    EXPECT_THROW(
        Migrate::ConvertSpecialEventStates(
            XmlElement::Parse(R"(<State><specialEventsData>stray</specialEventsData></State>)"), progress, data),
        std::runtime_error);
}

// One bad value refuses the whole state with invalid_argument, as does JSON that is no object or
// is cut short, so no half-written save comes out.
TEST(OldSaveWriter, RefusesAValueOfTheWrongKindWhole) {
    EXPECT_THROW(AirStateJsonToXmlConverter::GetStateXML(R"({"nextLevel": "twelve"})"), std::invalid_argument);
    EXPECT_THROW(AirStateJsonToXmlConverter::GetStateXML("[1]"), std::invalid_argument);
    EXPECT_THROW(AirStateJsonToXmlConverter::GetStateXML("{"), std::invalid_argument);
    // A number beyond its element's width is not written wrapped round.
    for (const char* state :
         {R"({"saveID": 4294967296})", R"({"avatarID": -2147483649})", R"({"timeInGame": 18446744073709551615})"}) {
        // The three numbers lie just outside a width: 4294967296 is 2^32, -2147483649 is one below
        // the least 32-bit integer, and 18446744073709551615 is 2^64 - 1, too large for a signed
        // 64-bit one.
        EXPECT_THROW(AirStateJsonToXmlConverter::GetStateXML(state), std::invalid_argument) << state;
    }
    // The other side of the limits: the largest signed 32-bit number still passes as a saveID, and
    // timeInGame takes the 2^32 that saveID refuses, so the widths belong to the elements.
    EXPECT_THAT(AirStateJsonToXmlConverter::GetStateXML(R"({"saveID": 2147483647, "timeInGame": 4294967296})"),
                AllOf(HasSubstr("<saveID>2147483647</saveID>"), HasSubstr("<timeInGame>4294967296</timeInGame>")));
}

// An empty object still gives a full save: absent numbers get their own defaults, 0 or -1, and
// absent lists become empty elements.
TEST(OldSaveWriter, WritesDefaultsEscapesAndTheSpecialElements) {
    const std::string empty = AirStateJsonToXmlConverter::GetStateXML("{}");
    for (const char* part : {"<avatarID>-1</avatarID>", "<askRateTime>-1</askRateTime>", "<saveID>0</saveID>",
                             "<tutorialPassed>False</tutorialPassed>", "<nickname/>", "<consumables>\n<b:Uints/>\n",
                             "<houses/>", "<twoTownsMigration>\n<TwoTownsMigration/>\n</twoTownsMigration>"}) {
        EXPECT_THAT(empty, HasSubstr(part));
    }
    EXPECT_TRUE(empty.starts_with("<State xmlns:fx"));
    EXPECT_TRUE(empty.ends_with("\n</State>"));

    const std::string written = AirStateJsonToXmlConverter::GetStateXML(R"({
        "nickname": "A&B <c>", "consumables": {"ruby": 3, "live": 5},
        "twoTownsMigration": {"migrationComplete": true, "migrationConsumablesData": "a:3, b:0, c, d:4:5"},
        "offersData": [{"id": "o\"1", "customData": {}}, {"id": "o2", "customData": {"stage": 2}}],
        "news": [{"_type": "OfferNews", "id": "n"}, {"_type": "Unknown"}], "charges": ["x", "y"]})");
    // In text only & and < are escaped; the > stays as it is, which XML allows.
    EXPECT_THAT(written, HasSubstr("<nickname>A&amp;B &lt;c></nickname>"));
    EXPECT_THAT(written, HasSubstr(R"(<b:Uints ruby="3" live="5"/>)"));
    // Of "a:3, b:0, c, d:4:5" only a and d are written: b counts 0, c has no count, and what
    // follows d's 4 is ignored. The spaces after the commas are not part of the names.
    EXPECT_THAT(written, HasSubstr("<TwoTownsMigration migrationComplete=\"True\">\n<migrationConsumables>\n"
                                   "<b:Uints a=\"3\" d=\"4\"/>\n</migrationConsumables>\n</TwoTownsMigration>"));
    // An empty customData writes no element at all, so the offer closes itself, while one with a
    // value gets its fx:Object. The quote in the id has to be escaped, as it would end the
    // attribute.
    EXPECT_THAT(written, HasSubstr(R"(<OfferData id="o&quot;1"/>)"));
    EXPECT_THAT(written, HasSubstr("<OfferData id=\"o2\">\n<customData>\n<fx:Object stage=\"2\"/>\n</customData>"));
    EXPECT_THAT(written, HasSubstr(R"(target=""/>)"));
    // A news record of an unknown type is left out without failing the rest.
    EXPECT_THAT(written, Not(HasSubstr("Unknown")));
    EXPECT_THAT(written, HasSubstr("<charges>x,y</charges>"));
    // What was written must be well formed for the reader as well, escapes included.
    EXPECT_NO_THROW(XmlElement::Parse(written));
}

TEST(OldSaveRules, SmallConversions) {
    // XML names cannot begin with a digit, so these attributes get an underscore in the raw text,
    // before any parser sees it. The attribute with an empty value is dropped.
    std::string text = "<State><seLevels><b:Uints 1234=\"3\" 12=\"1\" x=\"\"/></seLevels></State>";
    Migrate::PreParseActions(text);
    EXPECT_EQ(text, "<State><seLevels><b:Uints _1234=\"3\" _12=\"1\" /></seLevels></State>");
    // With no closing tag the end of the section cannot be found, and the text is left exactly as
    // it was.
    std::string untouched = "<State><seLevels></State>";
    Migrate::PreParseActions(untouched);
    EXPECT_EQ(untouched, "<State><seLevels></State>");

    const auto puzzle = [](std::string_view attributes) {
        return AirPuzzleData::FromXml(XmlElement::Parse(fmt::format("<Puzzle name=\"p\" {}/>", attributes)));
    };
    // The written count wins: 7, although the list beside it holds two ones. Without a count the
    // ones are added up, blanks allowed, so "1, 0, 1" gives 2, and with neither the answer is 0.
    EXPECT_EQ(puzzle(R"(assembledPieces="7" pieces="1,1,0")").assembledPieces, 7);
    EXPECT_EQ(puzzle(R"(pieces="1, 0, 1")").assembledPieces, 2);
    EXPECT_EQ(puzzle("").assembledPieces, 0);

    EXPECT_TRUE(MateMigrationHelper::HasMateId("mate_4"));
    EXPECT_FALSE(MateMigrationHelper::HasMateId("mate_5"));
    EXPECT_EQ(MateMigrationHelper::GetMateItemId("mate_3"), "parrot");
    EXPECT_FALSE(Migrate::IsAirFormat("<?xml version=\"1.0\"?><State xmlns:fx='x'/>"));
}

// The steps build on one another in a single folder: first nothing is there, then only links that
// lead outside, then a real save two folders down, which the UTF-16 cases overwrite.
TEST(OldSaveFiles, AreLookedForInTheGamesOwnFoldersOnlyWithoutFollowingLinks) {
    // The folder the game was installed with comes first; the desktop has no phone's private folder.
    EXPECT_THAT(AirLocalStateFileUtils::GetAirStatePossiblePaths(),
                ElementsAre(Resources::ShippedFolder().string(), ThreadHelper::PersistentDataPath()));

    const fs::path dataFolder = ThreadHelper::PersistentDataPath();
    fs::create_directories(dataFolder);
    EXPECT_FALSE(AirLocalStateFileUtils::AirFileExists());

    // A save elsewhere on the disk is not the game's, even behind a link from its folder.
    const fs::path outside = TestFolder() / "elsewhere";
    fs::create_directories(outside);
    std::ofstream(outside / "state.mxml") << "<State/>";
    std::ofstream(TestFolder() / "state.mxml") << "<State/>";
    // Both kinds of link are tried, one to a folder that holds a save and one to the save itself;
    // following either would find the file outside.
    fs::create_directory_symlink(outside, dataFolder / "link");
    fs::create_symlink(outside / "state.mxml", dataFolder / "state.mxml");
    EXPECT_FALSE(AirLocalStateFileUtils::AirFileExists());
    // Removes the link and not the file behind it. The folder link stays, so the search below has
    // to pass it by and still find the real save.
    fs::remove(dataFolder / "state.mxml");

    fs::create_directories(dataFolder / "a" / "b");
    std::ofstream(dataFolder / "a" / "b" / "state.mxml") << "<State>deep</State>";
    EXPECT_TRUE(AirLocalStateFileUtils::AirFileExists());
    EXPECT_EQ(AirLocalStateFileUtils::LoadAirSaveFile(), "<State>deep</State>");

    // A mark at its start tells a save written in UTF-16.
    for (const bool littleEndian : {true, false}) {
        std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (const char16_t unit : std::u16string(u"<State>Zoë 𝄞</State>")) {
            // Splits each 16-bit unit into its two bytes, which the mark's order then arranges.
            // The musical sign lies beyond 16 bits and takes two units, so the reader has to join
            // the pair before it writes UTF-8.
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += littleEndian ? std::string{low, high} : std::string{high, low};
        }
        std::ofstream(dataFolder / "a" / "b" / "state.mxml", std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(AirLocalStateFileUtils::LoadAirSaveFile(), "<State>Zoë 𝄞</State>") << littleEndian;
    }

    MigrationLocalLogger::SaveDeviceMigrationLogs("a");
    MigrationLocalLogger::SaveDeviceMigrationLogs("b");
    // The second log is added after the first and does not replace it. Only the end is compared,
    // so earlier entries do no harm.
    EXPECT_THAT(MigrationLocalLogger::GetDeviceMigrationLogs(), EndsWith("\na\nb"));
}

}  // namespace
}  // namespace Kavro
