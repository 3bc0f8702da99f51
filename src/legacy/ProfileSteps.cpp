// The player's identity, sessions, settings, rating prompt, profile, clan and last exchange with the older server.
#include <fmt/format.h>

#include "core/Constants.h"
#include "core/scheduling/ThreadHelper.h"
#include "core/time/DateTime.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/MigrationReading.h"
#include "platform/device/Cultures.h"
#include "platform/device/Device.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/ReplyBounds.h"

namespace Kavro::AirToVelqorMigrateHelper {
using namespace MigrationReading;

// Must run before ConvertRateDataParams, which reads the InitClientVersion set here. That version
// lives outside the progress and is shared by the steps.
void ConvertCommonParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    const std::string initVersion = Text(root, "initVersion").value_or("");
    // A missing version is read as 0.0.0 and is not reported; only a text that is there but
    // malformed is recorded as skipped. Both end as version 0.0.0.
    const std::optional<Version> version = Version::TryParse(initVersion.empty() ? "0.0.0" : initVersion);
    // A malformed version costs only itself: the save counts as one from before any version the rules ask about.
    if (!version) SkipRecord("ConvertCommonParams", "initVersion", initVersion);
    InitClientVersion = version.value_or(Version(0, 0, 0));

    // The progress now belongs to this client, so its current version is the running one and not
    // the one in the save.
    progress.CurrentClientVersion = Constants::ClientVersion;
    progress.SaveID = Int(root, "saveID");
    progress.RegDate = Int(root, "regDate");
    progress.League = Int(root, "league");
    progress.LeagueAirships = Int(root, "leagueAirships");
    progress.LeagueMedals = Int(root, "leagueMedals");
    progress.FacebookID = Id(root, "facebookID", "ConvertCommonParams");
    progress.SocialID = Id(root, "appleGCID", "ConvertCommonParams");
}

void ConvertSessionParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    // The older client wrote each date as the device's culture writes it; a piece that does not read costs only itself.
    const Culture& culture = Cultures::Find(Device::CultureName("LC_TIME"));
    std::vector<DateTime> dates;
    for (const std::string& piece : Strings::Split(Text(root, "lastSessions").value_or(""), ",")) {
        if (auto date = DateTime::TryParse(piece, culture)) dates.push_back(*date);
    }
    // The dates keep the order of the save, less the pieces that did not parse.
    progress.SessionsState.SetSessionDates(dates);
    progress.SessionsState.InGameTime = Long(root, "timeInGame");
}

// Fills the clan state from the nested community block. Most of it goes into the progress, but the
// time of the last seen chat message goes into the device's preferences.
void ConvertClansParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    ClansState& clans = progress.ClansState;
    const XmlElement block = Below(Below(root, "communityState"), "CommunityState");
    clans.UserId = Id(block, "profileID", "ConvertClansParams");
    clans.ClanId = Id(block, "communityID", "ConvertClansParams");
    // A moment further ahead than any that is believed costs only itself: the sync would tell the older client's
    // server of it in every report, and be refused.
    const std::int64_t activity = Long(block, "lastCommunityActivity");
    clans.LastClanActivity =
        activity >= 0 && activity <= ReplyBounds::LatestPastMomentMilliseconds(TimeHelper::NowTotalSeconds()) ? activity
                                                                                                              : 0;

    for (const XmlElement& gift : Records(block, "acceptedGifts")) {
        const std::string id = XmlUtils::GetAttributeString(gift, "id");
        const std::vector<std::string> pieces = Strings::Split(id, ":");
        // The id has the form request:responder, so "r1:p7" gives request r1 and responder p7.
        // Without both parts the gift is dropped; parts after the second are ignored.
        if (pieces.size() < 2 || pieces[0].empty() || pieces[1].empty()) continue;
        // Each accepted gift overwrites the request id, so the last usable record decides it,
        // while every responder keeps the request id of its own gift.
        clans.LifeRequestId = pieces[0];
        clans.LifeResponders.push_back(
            {pieces[1], pieces[0], XmlUtils::GetAttributeLong(gift, "expireAfter"), std::string(), true});
    }

    for (const XmlElement& report : Records(block, "messageReports")) {
        const std::string id = XmlUtils::GetAttributeString(report, "id");
        const std::int64_t expireAt = XmlUtils::GetAttributeLong(report, "expireAfter");
        // A report needs a message id and a positive expiry; others are left out without a log
        // line.
        if (id.empty() || expireAt < 1) continue;
        clans.ReportedChatMessages.push_back({id, expireAt});
    }

    // The save's value is divided by 1000 and stored as an int: 1700000000000 becomes 1700000000.
    // The write is handed to the main thread through the helper.
    ThreadHelper::SetIntPlayerPrefsInMainThread("ClanChatMsgTime",
                                                static_cast<int>(Long(block, "lastSeenMessage") / 1000));
}

void ConvertSettingsParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    const XmlElement block = Below(Below(root, "settings"), "Settings");
    // Without a settings block both sounds and music are off, not left as they were.
    progress.SettingsState.Music = block && XmlUtils::GetAttributeBool(block, "music");
    progress.SettingsState.Sound = block && XmlUtils::GetAttributeBool(block, "sound");
}

void ConvertRateUsParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    // The one field holds two meanings: -1 says that the app was rated, and a value from 1 up is a
    // time. Zero and other negative values change nothing here.
    const int askRateTime = Int(root, "askRateTime");
    if (askRateTime == -1) {
        progress.RateUsState.AppRated = true;
    } else if (askRateTime >= 1) {
        // The stored time is moved back by a fixed amount: 200000 becomes 27200.
        progress.RateUsState.AppRatePopupShownTimestamp = std::int64_t{askRateTime} - 172800;
    }
}

void ConvertProfileParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    // The name is cut to what the profile window takes.
    const std::string nickname = Text(root, "nickname").value_or("");
    const int avatarId = Int(root, "avatarID");
    progress.ProfileState.SetNickname(nickname);
    progress.ProfileState.IsProfileChangedOnceAfterFBLogin = Bool(root, "changedProfileOnce");
    // An id below 1, which includes an unreadable number taken as 0, sets the first argument to
    // true; avatar 7 passes false and "7".
    progress.ProfileState.SetAvatar(avatarId < 1, std::to_string(avatarId));
}

void ConvertRateDataParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    const int askRateTime = Int(root, "askRateTime");
    int timesSeen = Int(Below(Below(root, "rateData"), "b:RateData"), "timesSeen");
    // Saves begun before 45.9.0 count at least 5 showings: 2 becomes 5, and 7 stays 7. A save
    // whose first version was missing or malformed counts as 0.0.0 and so gets this floor too.
    if (InitClientVersion < Version(45, 9, 0)) timesSeen = std::max(timesSeen, 5);
    progress.RateUsState.AppRated = askRateTime > 0;
    progress.RateUsState.AppRatePopupShownCount = timesSeen;
    // A negative time, such as the -1 mark, is stored as 0.
    progress.RateUsState.AppRatePopupShownTimestamp = std::max(askRateTime, 0);
}

void ConvertLegacySyncParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    progress.LegacySyncState.PrevSyncGlobalID = Id(root, "prevSyncGlobalID", "ConvertLegacySyncParams");
    const XmlElement bag = Below(Below(root, "prevSyncMaterials"), "b:Uints");
    // Without the bag the list of materials is left as it is; the sync id above has been set by
    // then.
    if (!bag) return;
    // The bag has one attribute for each material, with its name as the attribute's name and the
    // count as the value. A count that does not read drops that material only, without a log line.
    for (const auto& [name, value] : bag.Attributes()) {
        if (const std::optional<int> count = Parsing::TryInt(value))
            progress.LegacySyncState.PrevSyncMaterials.push_back({std::string(name), *count});
    }
}

}  // namespace Kavro::AirToVelqorMigrateHelper
