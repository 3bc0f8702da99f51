/*
 * Checks the path of a manifest from XML to the entries that the game can look up. The first tests
 * read single entries, remote folders and offer variants with no server. The fixture tests then
 * run a ManifestManager against a loopback server and compare four results of a load: the requests
 * sent, the events published, the cached file and the entries held in memory. These can differ for
 * one reply, since a faulty manifest may leave entries in memory while the cache stays as it was.
 */
#include <gmock/gmock.h>
#include <pugixml.hpp>

#include <limits>

#include "core/Constants.h"
#include "core/files/FileStorageUtils.h"
#include "core/json/JsonHelper.h"
#include "progress/SessionTest.h"
#include "server/client/GameServer.h"
#include "server/manifest/ManifestConfig.h"
#include "server/manifest/ManifestManager.h"
#include "server/manifest/OfferVariants.h"
#include "support/LoopbackServer.h"

namespace Kavro {
namespace {

using namespace testing;

ManifestEntry Read(const std::string& xml) {
    pugi::xml_document document;
    // Comments are dropped by the parser's default flags. They are kept as nodes here so that an
    // entry with a comment inside reaches InitFromXml as such and can be refused.
    document.load_string(xml.c_str(), pugi::parse_default | pugi::parse_comments);
    ManifestEntry entry;
    entry.InitFromXml(document.first_child());
    return entry;
}

// Builds the XML of one entry whose bundle id is "b_" plus the id. The text in inside becomes the
// entry's children, and {p}{d} in the address stays for the reader to fill in.
std::string Entry(const std::string& id, const std::string& type, const std::string& inside = "",
                  const std::string& version = "1") {
    return "<entry id=\"" + id + "\" bundleId=\"b_" + id + "\" type=\"" + type + "\" version=\"" + version +
           "\" url=\"http://h/feature/offer/" + type + "/" + id + "/{p}{d}b_" + id + "\">" + inside + "</entry>";
}

TEST(ManifestEntryReading, AttributesAndDistributionsReadAsStored) {
    // With no distribution the entry reads as fixed, inactive and with zero times. On this
    // platform {p}{d} becomes "android-", the same prefix that the asset bundle name gets.
    const ManifestEntry zero = Read(Entry("a", "news_message", "", "0"));
    for (const auto& [version, read] : {std::pair{"0", 1}, {"-1", 1}, {"-2147483648", 1}, {"7", 7}})
        EXPECT_EQ(Read(Entry("a", "news_message", "", version)).Version(), read) << version;
    EXPECT_EQ(zero.DistributionType(), "fixed");
    EXPECT_EQ(zero.From(), 0);
    EXPECT_EQ(zero.Till(), 0);
    EXPECT_EQ(zero.Duration(), 0);
    EXPECT_FALSE(zero.Active());
    EXPECT_EQ(zero.Audience(), "no_audience_available");
    EXPECT_EQ(zero.AssetBundleName(), "android-b_a");
    EXPECT_EQ(zero.Url(), "http://h/feature/offer/news_message/a/android-b_a");

    // Times are stored in milliseconds and read in seconds, so 86400000 becomes 86400. A permanent
    // entry needs no from or till and runs from 0 to the largest 64-bit value. The active flag is
    // read whatever its case.
    const ManifestEntry permanent =
        Read(Entry("a", "news_message", R"(<distribution type="permanent" duration="86400000" active="TRUE"/>)"));
    EXPECT_EQ(permanent.From(), 0);
    EXPECT_EQ(permanent.Till(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(permanent.Duration(), 86400);
    EXPECT_TRUE(permanent.Active());

    // Distributions are read in order into the same fields. The later one replaces type, from and
    // till, while the duration that it does not give stays from the first: 1500 ms, cut down to 1
    // s.
    const ManifestEntry fixed = Read(Entry("a", "news_message",
                                           R"(<distribution type="float" from="1999" till="5000" duration="1500"/>)"
                                           R"(<distribution type="fixed" from="3000" till="9000" audience="x"/>)"));
    EXPECT_EQ(fixed.DistributionType(), "fixed");
    EXPECT_EQ(fixed.From(), 3);
    EXPECT_EQ(fixed.Till(), 9);
    EXPECT_EQ(fixed.Duration(), 1);
    EXPECT_EQ(fixed.Audience(), "x");
    // A float distribution with a duration of 0 reads as -1, not as 0.
    EXPECT_EQ(Read(Entry("a", "x", R"(<distribution type="float" from="0" till="1" duration="0"/>)")).Duration(), -1);
}

TEST(ManifestEntryReading, AnEntryThatCannotBeReadThrowsAndTheTournamentsShareAFolder) {
    // One fault each: a fixed distribution without its times, a version that is no number, a
    // missing bundleId, a comment child and a text child.
    EXPECT_THROW(Read(Entry("a", "news_message", R"(<distribution type="fixed"/>)")), std::runtime_error);
    EXPECT_THROW(Read(Entry("a", "news_message", "", "seven")), std::runtime_error);
    EXPECT_THROW(Read(R"(<entry id="a" type="news_message" version="1" url="u"/>)"), std::runtime_error);
    EXPECT_THROW(Read(Entry("a", "news_message", "<!-- no -->")), std::runtime_error);
    EXPECT_THROW(Read(Entry("a", "news_message", "text")), std::runtime_error);
    // Times and durations below 0 or beyond what a manifest says, and a version past its type, refuse the entry.
    for (const char* distribution : {R"(<distribution type="fixed" from="-1768046400000" till="9000"/>)",
                                     R"(<distribution type="fixed" from="0" till="-3000000000"/>)",
                                     R"(<distribution type="fixed" from="0" till="9223372036854775807"/>)",
                                     R"(<distribution type="float" from="0" till="9000" duration="-432000000"/>)",
                                     R"(<distribution type="permanent" duration="9223372036854775807"/>)"})
        EXPECT_THROW(Read(Entry("a", "news_message", distribution)), std::runtime_error) << distribution;
    EXPECT_THROW(Read(Entry("a", "news_message", "", "9223372036854775807")), std::runtime_error);
    // This is one below the smallest 32-bit int. The smallest itself still reads, as version 1, so
    // the range check comes before values below 1 are raised.
    EXPECT_THROW(Read(Entry("a", "news_message", "", "-2147483649")), std::runtime_error);

    const ManifestEntry colours = Read(Entry("t", "tournament_offer_colors"));
    // The type tournament_offer_colors has its folder in the address replaced by tournament_offer.
    // The id folder and the bundle name stay.
    EXPECT_EQ(colours.Url(), "http://h/feature/offer/tournament_offer/t/android-b_t");
    EXPECT_EQ(Read(Entry("a", "news_message")), Read(Entry("a", "news_message")));
    // Entries with different ids are equal when type, version and address agree. The next line
    // shows that the version does count.
    EXPECT_EQ(ManifestEntry("x", "news_message", 1, "u") == ManifestEntry("y", "news_message", 1, "u"), true);
    EXPECT_FALSE(ManifestEntry("x", "news_message", 1, "u") == ManifestEntry("x", "news_message", 2, "u"));

    // The folder depends on the type: a special event and a new town have roots of their own,
    // lantern_offer goes to the shared single_bundle folder, and news_message keeps its type name
    // under feature/offer.
    EXPECT_EQ(ManifestConfig::GetRemoteDir("special_event_marathon", "m"), "special_events/m/");
    EXPECT_EQ(ManifestConfig::GetRemoteDir("new_town", "n"), "feature/new_town/n/");
    EXPECT_EQ(ManifestConfig::GetRemoteDir("lantern_offer", "l"), "feature/single_bundle/l/");
    EXPECT_EQ(ManifestConfig::GetRemoteDir("news_message", "nm"), "feature/offer/news_message/nm/");
}

TEST(OfferVariants, ReadFromTheirFieldNamesWithRewardsInTheirTextForm) {
    // A reward is stored as one text, Item=ruby=50, and ToCell has to give back the same text
    // after reading.
    const auto variants = JsonHelper::Deserialize<std::vector<SOOfferVariant>>(
        R"([{"_lowerUSDBound":4.99,"_multiplier":1.5,"_offerInApps":[{"InAppId":"pack_1","Rewards":["Item=ruby=50"]}]}])");
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_FLOAT_EQ(variants[0].Multiplier(), 1.5f);
    ASSERT_EQ(variants[0].OfferInApps().size(), 1u);
    EXPECT_EQ(variants[0].OfferInApps()[0].GetRewards().at(0).ToCell(), "Item=ruby=50");

    const auto unique = JsonHelper::Deserialize<InAppOfferVariant>(
        R"({"_realProductID":"up_1","_rewards":["Item=ruby=5"],"_viewStateId":"gold","_priceRubies":30})");
    EXPECT_EQ(unique.GetRealProductID(), "up_1");
    EXPECT_EQ(unique.GetPriceRubies(), 30);
    EXPECT_EQ(unique.GetRewards().size(), 1u);
    EXPECT_EQ(JsonHelper::Deserialize<POOfferVariant>(R"({"_uid":"a","_discount":40})").Discount(), 40);
}

// Points the game server at a loopback server and records each ManifestLoadedEvent. A test sets up
// its constants first, then calls Manager or Load, and then reads the events, the cache and the
// ids.
class ManifestService : public SessionTest {
protected:
    ManifestService() {
        // The configuration must be on disk before Initialize, which takes the manifest address
        // from it. _server is a member, so it is already running and has its address when this
        // body starts.
        FileStorageUtils::SaveFileToPersistent("", "servers-config.json",
                                               R"({"prod": {"manifestURL": ")" + _server.Url() + R"(/manifest"}})");
        GameServer::Instance().Initialize(ServerDataType::Production);
    }

    // Builds the manager at the first call and not in the constructor, because Initialize already
    // reads the cache and publishes an event. A test can therefore change settings before that, or
    // reset _manager and call this again to act out a new start.
    ManifestManager& Manager() {
        if (!_manager) {
            _manager = std::make_unique<ManifestManager>(session);
            _manager->Initialize();
        }
        return *_manager;
    }

    // Asks the service, then lets as much time pass as three attempts need.
    void Load(const std::string& reply, int status = 200) {
        // The reply has to be in place before the request goes out. If no manager exists yet,
        // Manager also does the local reading here, which adds one event before that of the remote
        // load.
        _server.SetReply({reply, status});
        Manager().LoadRemote(false);
        RunWithRequests(5);
    }

    static std::string Cached() {
        // The text "(none)" tells a cache that was never written from one that holds a blank
        // manifest.
        return FileStorageUtils::LoadFileFromPersistent("special_events_data", "manifest.xml").value_or("(none)");
    }

    std::vector<std::string> Ids(const std::string& type) const {
        std::vector<std::string> ids;
        // Uses _manager directly, so Manager or Load must have run before, or the pointer is null.
        for (const ManifestEntry& entry : _manager->GetAllLoadableEntriesByType({type})) ids.push_back(entry.Id());
        return ids;
    }

    LoopbackServer _server;
    // Declared before _manager so that it already listens when the manager announces its local
    // reading, and is destroyed after the manager.
    Heard<ManifestLoadedEvent> _heard;
    std::unique_ptr<ManifestManager> _manager;
};

TEST_F(ManifestService, AManifestIsKeptCachedAndAnnouncedAndNotAskedForAgainWithinTheCoolDown) {
    Manager();
    // Building the manager announces the local reading even with no cache, as a load that did not
    // succeed.
    ASSERT_EQ(_heard.size(), 1u);
    EXPECT_FALSE(_heard[0].IsSuccessfullyLoaded);
    EXPECT_TRUE(_heard[0].IsFromLocalStorage);

    session.PlayerProgress().PaymentsState.RealSpentDate = TimeHelper::NowTotalSeconds() - 20 * 86400;
    // The entry n1 stands both in a group and at the top level, and is held once. The type
    // offer_pack does not count as loadable, so p is left out of the lookup below.
    Load("<manifest><group>" + Entry("n1", "news_message") + "</group>" + Entry("n1", "news_message") +
         Entry("p", "offer_pack") + Entry("z", "none") + Entry("b", "battle_pass") + "</manifest>");
    ASSERT_EQ(_server.Requests().size(), 1u);
    const LoopbackServer::Request request = _server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.params.at("id"), "u7");
    EXPECT_EQ(request.params.at("next_level"), "989");
    EXPECT_EQ(request.params.at("velqor"), "true");
    // The value is the time since the last payment, not its date: 20 days are 1728000 s.
    EXPECT_EQ(request.params.at("payment_real_time"), std::to_string(20 * 86400));
    EXPECT_TRUE(request.params.contains("r"));

    ASSERT_EQ(_heard.size(), 2u);
    EXPECT_TRUE(_heard[1].IsSuccessfullyLoaded);
    EXPECT_FALSE(_heard[1].IsFromLocalStorage);
    EXPECT_THAT(Ids("news_message"), ElementsAre("n1"));
    EXPECT_THAT(Ids("battle_pass"), ElementsAre("b"));
    EXPECT_THAT(Ids("offer_pack"), IsEmpty());
    EXPECT_THAT(Cached(), HasSubstr("n1"));
    // The lookup takes the bundle id as the manifest writes it, without the platform prefix.
    EXPECT_EQ(Manager().GetLoadableEntryByBundleId("b_b")->Id(), "b");

    // No time has been skipped since the successful load, so this call must send nothing.
    Manager().LoadRemote(false);
    RunWithRequests(1);
    EXPECT_EQ(_server.Requests().size(), 1u);

    // A later manifest adds what is new and keeps what it leaves out. The cool-down is measured in single precision,
    // which at today's times is good to 128 s.
    // A version below 1 reads as 1 and the entries after it are read too. A bundle that two types share is found under
    // the type whose entry came first.
    Skip(400);
    Load("<manifest>" + Entry("n2", "news_message", "", "-3") + Entry("n3", "news_message") +
         Entry("s", "segmented_offer") + Entry("s", "black_friday") + "</manifest>");
    // n1 came with the first manifest and is missing from the second, yet stays in memory. n2 was
    // sent with version -3.
    EXPECT_THAT(Ids("news_message"), ElementsAre("n1", "n2", "n3"));
    EXPECT_EQ(Manager().GetAllLoadableEntriesByType({"news_message"}).at(1).Version(), 1);
    EXPECT_EQ(Manager().GetLoadableEntryByBundleId("b_s")->Type(), "segmented_offer");

    // The next start reads the cache.
    _manager.reset();
    Manager();
    EXPECT_TRUE(_heard.back().IsFromLocalStorage);
    EXPECT_TRUE(_heard.back().IsSuccessfullyLoaded);
    // Compared with the list before the restart, n1 is gone: it was held in the old manager's
    // memory, while the cache has just the latest manifest.
    EXPECT_THAT(Ids("news_message"), ElementsAre("n2", "n3"));
}

TEST_F(ManifestService, RepliesThatAreNotAManifestLeaveWhatWasReadAndTheCoolDownDoesNotApply) {
    // A good first load gives the cache copy that each case below starts from, and leaves n1 in
    // memory.
    Load("<manifest>" + Entry("n1", "news_message") + "</manifest>");
    const std::string good = Cached();

    struct Case {
        std::string reply;
        int status;
        // Null means that the reply is turned down without an error line.
        const char* error;
        // What the cache holds afterwards: the good copy or the blank one.
        bool keepsCache;
        // Whether an event follows at all. When one does, it reports failure in each of these
        // cases.
        bool announced;
    };
    // Three outcomes appear here. An unreadable manifest logs an error and publishes nothing, a
    // server error is announced and keeps the cache, and a document that does not begin with the
    // manifest element is announced and blanks the cache. An XML declaration in front of the
    // manifest is enough for the last one.
    const Case cases[] = {
        {"not xml <", 200, "Server request:LoadManifest error: manifest", true, false},
        {"<manifest>" + Entry("n2", "news_message") + "<entry type=\"news_message\" id=\"n3\"/></manifest>", 200,
         "Server request:LoadManifest error: manifest", true, false},
        {"<manifest>" + Entry("n4", "news_message", "<!-- x -->") + "</manifest>", 200,
         "Server request:LoadManifest error: manifest", true, false},
        {"", 500, "server load error", true, true},
        {R"({"_error":"busy"})", 200, "server load error", true, true},
        {"<?xml version=\"1.0\"?><manifest>" + Entry("n5", "news_message") + "</manifest>", 200, nullptr, false, true},
        {"<offers/>", 200, nullptr, false, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.reply);
        // Some cases blank the cache, so the good copy is put back before each one. Otherwise a
        // case would be compared with what the previous case left.
        FileStorageUtils::SaveFileToPersistent("special_events_data", "manifest.xml", good);
        const std::size_t heard = _heard.size();
        const std::size_t asked = _server.Requests().size();
        // Lives for one round of the loop, so an error expected by one case cannot cover for the
        // next. Cases without an error get no object.
        std::optional<ExpectedErrors> errors;
        if (each.error) errors.emplace(std::initializer_list<std::string>{each.error});
        // Without this the first case would fall into the cool-down of the good load above, and no
        // request would go out.
        Skip(400);
        Load(each.reply, each.status);
        // The exact number differs by case, because the 500 is asked three times. The total is
        // checked after the loop: 1 good load, 3 unreadable manifests, 3 tries of the 500 and 3
        // other replies make 10.
        EXPECT_GT(_server.Requests().size(), asked);
        EXPECT_EQ(Cached() == good, each.keepsCache);
        EXPECT_EQ(_heard.size(), heard + (each.announced ? 1 : 0));
        if (each.announced) {
            EXPECT_FALSE(_heard.back().IsSuccessfullyLoaded);
        }
    }
    EXPECT_EQ(Cached(), "<manifest/>");
    // The entry read before the faulty one stays; nothing after it, and nothing from a rejected document.
    EXPECT_THAT(Ids("news_message"), ElementsAre("n1", "n2"));
    // Only the 500 is tried three times.
    EXPECT_EQ(_server.Requests().size(), 1u + 3 + 3 + 3);
}

TEST_F(ManifestService, AnEntryWhoseBundleIsNotOnAWebAddressIsRefusedAsAnUnreadableOne) {
    struct Case {
        const char* url;
        bool good;
    };
    // The good addresses have an http or https scheme in either case, a host, and a port that is
    // left out or lies between 1 and 65535. Refused are port 0, 65536 and an empty port, a number
    // above 255 in an IPv4 address, a user part, a missing host or scheme, and other schemes.
    const Case cases[] = {
        {"http://127.0.0.1:41167/feature/offer/news_message/n/{p}{d}b_n", true},
        {"https://cdn.harrowmire.example/feature/offer/news_message/n/{p}{d}b_n", true},
        {"HTTPS://Cdn.Example.org:443/x", true},
        {"http://[::1]:8080/x", true},
        {"http://h:65535", true},
        // A damaged address whose host is still a name, and may be one.
        {"http://null.null:41167/x", true},
        {"null", false},
        {"", false},
        {"http://-127.0.-0.1:-45435/x", false},
        {"http://127.0.0.1:0/x", false},
        {"http://127.0.0.1:65536/x", false},
        {"http://127.0.0.1:/x", false},
        {"http://127.0.0.256/x", false},
        {"http:///x", false},
        {"http://user@h/x", false},
        {"127.0.0.1:41167/x", false},
        {"//h/x", false},
        {"file:///etc/passwd", false},
        {"ftp://h/x", false},
    };
    int index = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.url);
        // Each case needs ids of its own, since entries from earlier cases stay in memory and
        // would otherwise pass for the new ones.
        const std::string id = "u" + std::to_string(++index);
        // A well-formed entry follows the one under test. Whether it is held shows if the reading
        // went on after that address.
        const std::string reply = "<manifest><entry id=\"" + id + "\" bundleId=\"b_" + id +
                                  "\" type=\"news_message\" version=\"1\" url=\"" + each.url + "\"/>" +
                                  Entry(id + "_next", "news_message") + "</manifest>";
        std::optional<ExpectedErrors> errors;
        if (!each.good) errors.emplace(std::initializer_list<std::string>{"manifest entry with a bad \"url\""});
        Skip(400);
        Load(reply);
        const std::vector<std::string> held = Ids("news_message");
        if (each.good) {
            // A superset is asked for because the entries of the earlier good cases are still
            // held.
            EXPECT_THAT(held, IsSupersetOf({id, id + "_next"}));
            EXPECT_EQ(Manager().GetLoadableEntryByBundleId("b_" + id)->Url().substr(0, 10),
                      std::string(each.url).substr(0, 10));
        } else {
            // As with any entry that can't be read: the reading stops there, and the reply is neither kept nor
            // announced.
            EXPECT_THAT(held, Not(Contains(id)));
            EXPECT_THAT(held, Not(Contains(id + "_next")));
            // The cache still holds the reply of the last good case, the sixth, with u6 and
            // u6_next.
            EXPECT_THAT(Cached(), Not(HasSubstr(id)));
        }
    }
}

TEST_F(ManifestService, WithLoadingSwitchedOffNothingIsReadOrAsked) {
    // Must be set before the first call of Manager, which would otherwise read the cache and
    // publish an event at once.
    Constants::ManifestLoadingEnabled = false;
    Manager();
    Manager().LoadRemote(false);
    RunWithRequests(1);
    EXPECT_THAT(_heard, IsEmpty());
    EXPECT_THAT(_server.Requests(), IsEmpty());
}

}  // namespace
}  // namespace Kavro
