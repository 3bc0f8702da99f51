// The player's whole saved state: a sub-state for each feature and a few values of its own. Only commands change it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/random/Random.h"
#include "core/text/Language.h"
#include "core/utils/Version.h"
#include "progress/SavedSubState.h"
#include "progress/abtests/ABTestsState.h"
#include "progress/clans/ClansState.h"
#include "progress/collections/CollectionsState.h"
#include "progress/items/ItemsState.h"
#include "progress/items/LivesState.h"
#include "progress/levels/Match3LevelsState.h"
#include "progress/offers/OffersState.h"
#include "progress/payments/PaymentsState.h"
#include "progress/payments/PurchaseStates.h"
#include "progress/player/ServiceStates.h"
#include "progress/player/SessionsState.h"
#include "progress/player/TutorialsState.h"
#include "progress/puzzles/PuzzlesState.h"
#include "progress/town/RewardStates.h"
#include "progress/town/TownStates.h"

namespace Kavro {

/// The progress has changed and wants saving.
struct PlayerProgressChangedEvent {
    /// The class name of the command that ran, if one did.
    std::optional<std::string> commandType;
};

/// The sub-states are held by value, so one that an older save lacks is simply a new one.
class PlayerProgress {
public:
    /// An empty progress for a save to be read into.
    PlayerProgress() = default;
    /// A new player.
    explicit PlayerProgress(std::string id);

    // A copy would share its random source and its buildings' levels with the original.
    PlayerProgress(const PlayerProgress&) = delete;
    PlayerProgress& operator=(const PlayerProgress&) = delete;

    /// Null, with the reason logged, for a text that cannot be read. Safe on any thread.
    static std::unique_ptr<PlayerProgress> Deserialize(std::string_view text);
    std::string Serialize() const;

    /// Whether the save names a client version, and one no newer than this client.
    static bool IsVersionValidForCurrentClient(std::string_view progressJson);
    static bool IsVersionValidForCurrentClient(const std::optional<Version>& progressVersion);

    bool IsFacebookIdExist() const { return FacebookID && !FacebookID->empty(); }

    /// Asks for a save after a change that was made outside a command.
    void SavePlayerProgress() const;

    void Describe(JsonFields& fields);

    /// Adds a feature's state to every progress made from now on. Throws for a key that is taken. Lasts until the
    /// game is reset.
    static void RegisterSubState(SavedSubStateSlot slot);

    /// The state registered under that key, as its class; throws when there is none or it is of another class.
    template <class T>
    T& SubState(std::string_view key) const {
        return dynamic_cast<T&>(FindSubState(key));
    }

    std::string UserID;
    /// Saved with its state, so that a restart cannot re-roll a reward.
    std::unique_ptr<IRandom> Random;
    std::int64_t RegDate = 0;
    Version CurrentClientVersion;
    std::int64_t CurrentGameDataVersion = 0;
    Kavro::Language Language{};

    ItemsState Items;
    Kavro::LivesState LivesState;
    Kavro::BonusesState BonusesState;
    Kavro::MatesState MatesState;

    Match3LevelsState Match3Levels;
    Kavro::M3WinsState M3WinsState;
    Kavro::PrizePieceState PrizePieceState;

    BuildingsState Buildings;
    QuestsState Quests;
    Kavro::TownsState TownsState;
    Kavro::PuzzlesState PuzzlesState;
    Kavro::CollectionsState CollectionsState;
    Kavro::DailyBonusState DailyBonusState;
    Kavro::ReturnVisitState ReturnVisitState;

    Kavro::OffersState OffersState;
    int League = 0;
    int LeagueAirships = 0;
    int LeagueMedals = 0;

    Kavro::PaymentsState PaymentsState;
    Kavro::OverridenInAppRewards OverridenInAppRewards;
    InAppRefferers InAppReferrers;
    Kavro::OrangesState OrangesState;
    Kavro::ChargesState ChargesState;

    Kavro::TutorialsState TutorialsState;
    Kavro::SessionsState SessionsState;
    Kavro::SettingsState SettingsState;
    Kavro::RateUsState RateUsState;
    Kavro::ProfileState ProfileState;
    Kavro::AvatarsState AvatarsState;
    Kavro::ABTestsState ABTestsState;
    Kavro::ClansState ClansState;
    Kavro::LegacySyncState LegacySyncState;

    std::optional<std::string> FacebookID;
    std::optional<std::string> SocialID;
    std::optional<std::int64_t> FacebookSlotFirstShowTime;
    /// Gifts of lives are accepted only up to the maximum.
    bool HasMaxLivesLimit = false;
    bool HasFreeLifeGift = false;

    /// The save service's id of its copy of this progress.
    int SaveID = 0;
    /// Set once a restored progress has taken this one's place on disk. Never saved.
    bool LockSavingProgress = false;

private:
    struct RegisteredSubState {
        std::shared_ptr<const SavedSubStateSlot> Slot;
        std::unique_ptr<SavedSubState> State;
        // Within one Describe.
        bool Described = false;
    };

    static std::vector<RegisteredSubState> MakeRegisteredSubStates();
    SavedSubState& FindSubState(std::string_view key) const;
    // Writes or reads the registered states that follow `key`, and those that follow them.
    void DescribeSubStatesAfter(JsonFields& fields, std::string_view key);
    void DescribeSubState(JsonFields& fields, RegisteredSubState& entry);

    std::vector<RegisteredSubState> _subStates = MakeRegisteredSubStates();
};

}  // namespace Kavro
