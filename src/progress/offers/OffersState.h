// The states of every offer that the player has ever had, running or finished, and what the kinds keep between offers.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Enum.h"

namespace Kavro {

class JsonFields;
class OfferStateBase;
struct LevelInfo;

/// The most levels ever completed in one special event.
struct SEProgressData {
    void TrySetProgress(int progress) { Progress = std::max(Progress, progress); }

    void Describe(JsonFields& fields);

    std::string SEId;
    int Progress = 0;
};

/// The last reward grade that a level's briefing showed.
KAVRO_ENUM(BriefRewardState, None, Gold, Silver, Bronze, Wooden)

/// How often the player tried one level of a medal tournament.
struct LevelAttemptsInfo {
    void Describe(JsonFields& fields);

    std::shared_ptr<LevelInfo> Level;
    int Attempts = 0;
    BriefRewardState LastSeenState = BriefRewardState::None;
};

/// A finished state and an active one may share an id. Every search goes in the order of adding.
class OffersState {
public:
    using Offer = std::shared_ptr<OfferStateBase>;

    Offer FindOffer(std::string_view offerId) const;
    Offer FindActiveOffer(std::string_view offerId) const;
    bool OfferStateExists(std::string_view id) const { return FindOffer(id) != nullptr; }
    std::vector<Offer> FindOffers(const std::function<bool(const OfferStateBase&)>& predicate) const;

    template <class T>
    std::shared_ptr<T> GetOffer(std::string_view id) const {
        return std::dynamic_pointer_cast<T>(FindOffer(id));
    }

    template <class T>
    std::shared_ptr<T> GetActiveOffer(std::string_view offerId) const {
        const auto states = OfKind<T>(ActiveOffers(offerId));
        return states.empty() ? nullptr : states.front();
    }

    template <class T>
    std::vector<std::shared_ptr<T>> GetOffersByType() const {
        return OfKind<T>(_offers);
    }

    template <class T>
    std::vector<std::shared_ptr<T>> GetActiveOffers() const {
        return OfKind<T>(ActiveOffers(std::nullopt));
    }

    /// Every state of the kind of a manifest entry type ("regular_offer"...), whatever its status. Throws for a type
    /// that has no state class of its own here.
    std::vector<Offer> GetOffersByType(std::string_view type) const;

    /// Refused, with an error, while an active state has the same id.
    void AddOffer(const Offer& offerState, bool spawnState);
    void RemoveOffer(const Offer& offerState);
    void RemoveOfferById(std::string_view offerId);

    void UpdateSeProgress(std::string_view id, int levelsComplete);

    void Describe(JsonFields& fields);

    bool COTutorialSceneSeen = false;
    bool LOTutorialSceneSeen = false;
    bool MCOTutorialSceneSeen = false;
    bool TROWelcomeSceneSeen = false;
    int TROWelcomeRepeatSceneSeenCount = 0;
    bool TROFirstStationSceneSeen = false;
    bool TROFinalStationSceneSeen = false;
    bool TOAWelcomeSceneSeen = false;
    bool TOAInitialInfoSeen = false;
    bool TOMWelcomeSceneSeen = false;
    std::optional<std::vector<std::string>> AvailablePremiumAirships;
    std::vector<SEProgressData> SEsProgressData;

private:
    std::vector<Offer> ActiveOffers(std::optional<std::string_view> withId) const;

    template <class T>
    static std::vector<std::shared_ptr<T>> OfKind(const std::vector<Offer>& offers) {
        std::vector<std::shared_ptr<T>> states;
        for (const Offer& offer : offers) {
            if (auto state = std::dynamic_pointer_cast<T>(offer)) states.push_back(std::move(state));
        }
        return states;
    }

    std::vector<Offer> _offers;
};

}  // namespace Kavro
