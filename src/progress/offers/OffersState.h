// The states of every offer that the player has ever had, running or finished, and what the kinds keep between offers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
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

/// A finished state and an active one may share an id. Every search goes in the order of adding; one by id looks only
/// at the states of that id, so that a manifest of many entries costs no more to search than a few.
class OffersState {
public:
    using Offer = std::shared_ptr<OfferStateBase>;

    Offer FindOffer(std::string_view offerId) const;
    Offer FindActiveOffer(std::string_view offerId) const;
    bool OfferStateExists(std::string_view id) const { return FindOffer(id) != nullptr; }
    std::vector<Offer> FindOffers(const std::function<bool(const OfferStateBase&)>& predicate) const;
    /// The states of one id, in the order of adding; empty for none. A look-up by what an offer names should go
    /// through it rather than over every state.
    std::span<const Offer> WithId(std::string_view offerId) const;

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
        return OfKind<T>(false);
    }

    template <class T>
    std::vector<std::shared_ptr<T>> GetActiveOffers() const {
        return OfKind<T>(true);
    }

    /// Every state of the kind of a manifest entry type ("regular_offer"...), whatever its status. Throws for a type
    /// that has no state class of its own here.
    std::vector<Offer> GetOffersByType(std::string_view type) const;

    /// Changes whenever a state leaves the list or the list is read or copied anew; adding a state keeps it, so that
    /// one who knew the list at a revision and a length need look only at the states added since.
    std::uint64_t Revision() const { return _revision.Value; }
    std::size_t Count() const { return _offers.size(); }
    /// The states from `index` on, in the order of adding.
    std::span<const Offer> From(std::size_t index) const {
        return std::span<const Offer>(_offers).subspan(std::min(index, _offers.size()));
    }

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
    void RebuildIndex();

    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>()(id); }
    };

    template <class T>
    static std::vector<std::shared_ptr<T>> OfKind(const std::vector<Offer>& offers) {
        std::vector<std::shared_ptr<T>> states;
        for (const Offer& offer : offers) {
            if (auto state = std::dynamic_pointer_cast<T>(offer)) states.push_back(std::move(state));
        }
        return states;
    }

    // Every kind asks for its own states whenever any offer starts, so that a manifest of many news messages would
    // have each of them walk all the others. The states of one class are kept together, in the order of adding; a
    // kind reads only the lists of its own classes, taken together again in that order.
    template <class T>
    std::vector<std::shared_ptr<T>> OfKind(bool activeOnly) const {
        std::vector<const std::vector<Added>*> lists;
        for (const auto& [type, states] : _byClass) {
            if (dynamic_cast<const T*>(states.front().State.get())) lists.push_back(&states);
        }
        std::vector<std::shared_ptr<T>> states;
        std::vector<std::size_t> next(lists.size(), 0);
        for (;;) {
            const std::vector<Added>* earliest = nullptr;
            std::size_t* place = nullptr;
            for (std::size_t i = 0; i < lists.size(); ++i) {
                if (next[i] == lists[i]->size()) continue;
                if (!earliest || (*lists[i])[next[i]].Order < (*earliest)[*place].Order) {
                    earliest = lists[i];
                    place = &next[i];
                }
            }
            if (!earliest) return states;
            const Offer& offer = (*earliest)[(*place)++].State;
            if (!activeOnly || IsActive(*offer)) states.push_back(std::static_pointer_cast<T>(offer));
        }
    }
    static bool IsActive(const OfferStateBase& offer);
    void Index(const Offer& offer);

    /// A number drawn afresh for every change but an addition, and for every copy.
    struct FreshRevision {
        FreshRevision() : Value(Next()) {}
        FreshRevision(const FreshRevision&) : Value(Next()) {}
        FreshRevision& operator=(const FreshRevision&) {
            Value = Next();
            return *this;
        }
        void Renew() { Value = Next(); }
        static std::uint64_t Next();

        std::uint64_t Value;
    };

    std::vector<Offer> _offers;
    FreshRevision _revision;
    /// The same states by id. A state's id never changes once it is added.
    std::unordered_map<std::string, std::vector<Offer>, IdHash, std::equal_to<>> _byId;
    /// A state with its place in the order of adding: a later state has a higher one.
    struct Added {
        std::uint64_t Order;
        Offer State;
    };
    /// The same states by their class, each list in the order of adding and never empty.
    std::unordered_map<std::type_index, std::vector<Added>> _byClass;
    std::uint64_t _added = 0;
};

}  // namespace Kavro
