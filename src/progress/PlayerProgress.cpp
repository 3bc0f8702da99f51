#include "progress/PlayerProgress.h"

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "platform/base/Log.h"

namespace Kavro {

namespace {

std::unique_ptr<IRandom> RandomFor(std::string_view userId) {
    return std::make_unique<HashRandom>(static_cast<std::uint32_t>(CommonUtils::GetTextHash(userId)));
}

}  // namespace

PlayerProgress::PlayerProgress(std::string id)
    : UserID(std::move(id)),
      Random(RandomFor(UserID)),
      RegDate(TimeHelper::NowTotalSeconds()),
      CurrentClientVersion(Constants::ClientVersion),
      Language(LanguageUtils::GetSystemLanguage()),
      HasMaxLivesLimit(true) {
    GameLogger::Log("User create with UserID:" + UserID);
}

std::unique_ptr<PlayerProgress> PlayerProgress::Deserialize(std::string_view text) {
    try {
        auto progress = std::make_unique<PlayerProgress>();
        JsonHelper::Populate(text, *progress);
        if (!progress->Random) progress->Random = RandomFor(progress->UserID);
        return progress;
    } catch (...) {
        // Errors travel to the remote log, so the save itself, with the player's ids and payments, stays out of them.
        GameLogger::LogError("Deserialize PlayerProgress error: " + DescribeCurrentException());
        GameLogger::LogError(fmt::format("Deserialize PlayerProgress error PP: {} bytes", text.size()));
        return nullptr;
    }
}

std::string PlayerProgress::Serialize() const {
    return JsonHelper::SerializeToString(*this);
}

bool PlayerProgress::IsVersionValidForCurrentClient(std::string_view progressJson) {
    return IsVersionValidForCurrentClient(CommonUtils::ExtractPPVersion(progressJson));
}

bool PlayerProgress::IsVersionValidForCurrentClient(const std::optional<Version>& progressVersion) {
    return progressVersion && *progressVersion <= Constants::ClientVersion;
}

void PlayerProgress::SavePlayerProgress() const {
    if (!LockSavingProgress) GlobalEventManager::Publish(PlayerProgressChangedEvent{});
}

void PlayerProgress::Describe(JsonFields& fields) {
    fields.Add("UserID", UserID);
    fields.Add("Random", Random);
    fields.Add("RegDate", RegDate);
    fields.Add("CurrentClientVersion", CurrentClientVersion);
    fields.Add("DailyBonusState", DailyBonusState);
    fields.Add("TutorialsState", TutorialsState);
    fields.Add("Items", Items);
    fields.Add("LivesState", LivesState);
    fields.Add("CurrentGameDataVersion", CurrentGameDataVersion);
    fields.Add("OffersState", OffersState);
    fields.Add("SessionsState", SessionsState);
    fields.Add("M3WinsState", M3WinsState);
    fields.Add("RateUsState", RateUsState);
    fields.Add("League", League);
    fields.Add("LeagueAirships", LeagueAirships);
    fields.Add("LeagueMedals", LeagueMedals);
    fields.Add("PaymentsState", PaymentsState);
    fields.Add("Language", Language);
    fields.Add("Buildings", Buildings);
    fields.Add("Quests", Quests);
    fields.Add("SettingsState", SettingsState);
    fields.Add("Match3Levels", Match3Levels);
    fields.Add("PuzzlesState", PuzzlesState);
    fields.Add("PrizePieceState", PrizePieceState);
    fields.Add("MatesState", MatesState);
    fields.Add("TownsState", TownsState);
    fields.Add("CollectionsState", CollectionsState);
    fields.Add("LegacySyncState", LegacySyncState);
    fields.Add("FacebookID", FacebookID);
    fields.Add("SocialID", SocialID);
    fields.Add("FacebookSlotFirstShowTime", FacebookSlotFirstShowTime);
    fields.Add("HasMaxLivesLimit", HasMaxLivesLimit);
    fields.Add("HasFreeLifeGift", HasFreeLifeGift);
    fields.Add("OverridenInAppRewards", OverridenInAppRewards);
    fields.Add("InAppReferrers", InAppReferrers);
    fields.Add("ChargesState", ChargesState);
    fields.Add("ProfileState", ProfileState);
    fields.Add("ReturnVisitState", ReturnVisitState);
    fields.Add("OrangesState", OrangesState);
    fields.Add("BonusesState", BonusesState);
    fields.Add("ABTestsState", ABTestsState);
    fields.Add("ClansState", ClansState);
    fields.Add("AvatarsState", AvatarsState);
    fields.Add("saveID", SaveID);
}

}  // namespace Kavro
