/*
 * Builds, saves, loads and extends a player's progress. One method, Describe, lists the saved keys
 * for both directions: over a writer it produces the JSON that Serialize returns, over parsed JSON
 * it fills the members. Features add their own states through RegisterSubState, which appends to a
 * list shared by the whole process. A progress instantiates that list once, while it is being
 * constructed, so registration has to come before the progress that needs it. Describe then weaves
 * those states in among the built-in keys.
 */
#include "progress/PlayerProgress.h"

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Kavro {

namespace {

// A progress keeps the slots of its states, which a reset may clear while it exists.
std::vector<std::shared_ptr<const SavedSubStateSlot>> registeredSlots;
const ResetRegistration reset(ResetPhase::Game, [] { registeredSlots.clear(); });

// The seed comes from the user id alone, cut to 32 bits, so a save that lost its generator gets
// the one its player began with.
std::unique_ptr<IRandom> RandomFor(std::string_view userId) {
    return std::make_unique<HashRandom>(static_cast<std::uint32_t>(CommonUtils::GetTextHash(userId)));
}

}  // namespace

// Random is seeded from UserID, which works because members are initialised in the order the class
// declares them, and UserID is declared first.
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
        // A save without a generator leaves this null. The id must have been read by now, since it
        // is the seed.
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
    // A save is written after every change, and its size changes little from one to the next: a long manifest can
    // make it megabytes, which would otherwise be copied again and again as the text grows.
    static std::atomic<std::size_t> lastSize = 0;
    JsonWriter writer(true);
    // An eighth is spare room for growth: after a save of 800 bytes, 900 are reserved. The size is
    // only a hint, shared by all progresses, so a stale one costs a reallocation or some memory
    // and never changes the text.
    writer.Reserve(lastSize + lastSize / 8);
    Json::Write(writer, *this);
    std::string text = writer.Take();
    lastSize = text.size();
    return text;
}

bool PlayerProgress::IsVersionValidForCurrentClient(std::string_view progressJson) {
    return IsVersionValidForCurrentClient(CommonUtils::ExtractPPVersion(progressJson));
}

// A save with no version is refused, and one of exactly the client's version is accepted.
bool PlayerProgress::IsVersionValidForCurrentClient(const std::optional<Version>& progressVersion) {
    return progressVersion && *progressVersion <= Constants::ClientVersion;
}

// Writes nothing itself: the event goes out without a commandType, and its subscribers do the
// rest. Once the lock is set it stays silent, so a replaced progress no longer asks to be saved.
void PlayerProgress::SavePlayerProgress() const {
    if (!LockSavingProgress) GlobalEventManager::Publish(PlayerProgressChangedEvent{});
}

// The order of the calls is the order of the keys in a written save, and the key texts are the
// save format. Renaming one would leave the value in existing saves unread.
void PlayerProgress::Describe(JsonFields& fields) {
    // Each registered state goes right after the key it names.
    const auto add = [&](std::string_view key, auto& value) {
        fields.Add(key, value);
        DescribeSubStatesAfter(fields, key);
    };

    add("UserID", UserID);
    add("Random", Random);
    add("RegDate", RegDate);
    add("CurrentClientVersion", CurrentClientVersion);
    add("DailyBonusState", DailyBonusState);
    add("TutorialsState", TutorialsState);
    add("Items", Items);
    add("LivesState", LivesState);
    add("CurrentGameDataVersion", CurrentGameDataVersion);
    add("OffersState", OffersState);
    add("SessionsState", SessionsState);
    add("M3WinsState", M3WinsState);
    add("RateUsState", RateUsState);
    add("League", League);
    add("LeagueAirships", LeagueAirships);
    add("LeagueMedals", LeagueMedals);
    add("PaymentsState", PaymentsState);
    add("Language", Language);
    add("Buildings", Buildings);
    add("Quests", Quests);
    add("SettingsState", SettingsState);
    add("Match3Levels", Match3Levels);
    add("PuzzlesState", PuzzlesState);
    add("PrizePieceState", PrizePieceState);
    add("MatesState", MatesState);
    add("TownsState", TownsState);
    add("CollectionsState", CollectionsState);
    add("LegacySyncState", LegacySyncState);
    add("FacebookID", FacebookID);
    add("SocialID", SocialID);
    add("FacebookSlotFirstShowTime", FacebookSlotFirstShowTime);
    add("HasMaxLivesLimit", HasMaxLivesLimit);
    add("HasFreeLifeGift", HasFreeLifeGift);
    add("OverridenInAppRewards", OverridenInAppRewards);
    add("InAppReferrers", InAppReferrers);
    add("ChargesState", ChargesState);
    add("ProfileState", ProfileState);
    add("ReturnVisitState", ReturnVisitState);
    add("OrangesState", OrangesState);
    add("BonusesState", BonusesState);
    add("ABTestsState", ABTestsState);
    add("ClansState", ClansState);
    add("AvatarsState", AvatarsState);
    add("saveID", SaveID);

    // What is left named no key that was described. The flag is tested again at each step because
    // describing one entry also describes its followers: with A after nothing and B after A, A's
    // turn handles both and B's is skipped.
    for (RegisteredSubState& entry : _subStates) {
        if (!entry.Described) DescribeSubState(fields, entry);
    }
    // Without this the next Describe would take every registered state for done and leave it out.
    for (RegisteredSubState& entry : _subStates) entry.Described = false;
}

void PlayerProgress::RegisterSubState(SavedSubStateSlot slot) {
    if (slot.Key.empty() || !slot.Make) throw std::invalid_argument("A saved sub-state needs a key and a maker");
    const bool taken = std::ranges::any_of(registeredSlots, [&](const auto& other) { return other->Key == slot.Key; });
    // Serialising an empty progress yields the built-in keys, so no second list of them has to be
    // kept in step with Describe.
    if (taken || JsonValue::Parse(PlayerProgress().Serialize()).Find(slot.Key))
        throw std::invalid_argument("The progress has a sub-state under " + slot.Key + " already");
    registeredSlots.push_back(std::make_shared<const SavedSubStateSlot>(std::move(slot)));
}

// The order of registration is kept, and it decides which of two states that follow the same key
// comes first. Make must not return null, as the state is later dereferenced unchecked.
std::vector<PlayerProgress::RegisteredSubState> PlayerProgress::MakeRegisteredSubStates() {
    std::vector<RegisteredSubState> states;
    for (const auto& slot : registeredSlots) states.push_back({slot, slot->Make()});
    return states;
}

// Also throws for a state registered after this progress was made. The reference is mutable
// although the method is const, since constness does not pass through the pointer that owns the
// state.
SavedSubState& PlayerProgress::FindSubState(std::string_view key) const {
    for (const RegisteredSubState& entry : _subStates) {
        if (entry.Slot->Key == key) return *entry.State;
    }
    throw std::out_of_range(fmt::format("No sub-state is registered under {}", key));
}

// Together with DescribeSubState this walks depth first. With X after "Items" and Y after X, the
// save reads Items, X, Y, LivesState.
void PlayerProgress::DescribeSubStatesAfter(JsonFields& fields, std::string_view key) {
    for (RegisteredSubState& entry : _subStates) {
        if (!entry.Described && entry.Slot->After == key) DescribeSubState(fields, entry);
    }
}

void PlayerProgress::DescribeSubState(JsonFields& fields, RegisteredSubState& entry) {
    // Written as the class that the save names, or as a plain object.
    struct Converter {
        const std::string& TypeName;

        // Any "$type" in the save is not checked here; the slot's key alone decides which class
        // reads the object.
        void Read(const JsonValue& json, SavedSubState& state) const {
            JsonFields members(json);
            state.Describe(members);
        }
        void Write(JsonWriter& writer, SavedSubState& state) const {
            writer.BeginObject();
            if (!TypeName.empty()) {
                writer.Key("$type");
                writer.String(TypeName);
            }
            JsonFields members(writer);
            state.Describe(members);
            writer.EndObject();
        }
    };

    // Marked before the followers are visited, which ends the recursion when slots name each
    // other: with A after B and B after A, each is still described once.
    entry.Described = true;
    fields.Add(entry.Slot->Key, *entry.State, Converter{entry.Slot->TypeName});
    DescribeSubStatesAfter(fields, entry.Slot->Key);
}

}  // namespace Kavro
