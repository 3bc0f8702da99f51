/*
 * Keeps the player's offer states in one list, in the order of adding, with two indexes over the
 * same shared pointers, by id and by class, that let searches skip unrelated states. Adding,
 * removing and reading the save must change the list and both indexes together. Removal and
 * reading also renew the revision; an addition shows only in the count.
 */
#include "progress/offers/OffersState.h"

#include <atomic>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "gamedata/levels/LevelInfo.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

void SEProgressData::Describe(JsonFields& fields) {
    fields.Add("SEId", SEId);
    fields.Add("Progress", Progress);
}

void LevelAttemptsInfo::Describe(JsonFields& fields) {
    fields.Add("Level", Level);
    fields.Add("Attempts", Attempts);
    fields.Add("LastSeenState", LastSeenState);
}

// One counter serves the whole process, so a list and its copy, or two separate lists, do not
// share a revision. The first number drawn is 1.
std::uint64_t OffersState::FreshRevision::Next() {
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

// The span looks into the index's own vector, so it holds only until a state of this id is added
// or removed.
std::span<const OffersState::Offer> OffersState::WithId(std::string_view offerId) const {
    const auto found = _byId.find(offerId);
    return found == _byId.end() ? std::span<const Offer>() : std::span<const Offer>(found->second);
}

void OffersState::Index(const Offer& offer) {
    _byId[offer->Id].push_back(offer);
    // The typeid of the pointed-to object is its most derived class. The order number lets
    // OfKind() merge several class lists: with one class at 0 and 2 and another at 1, a search for
    // their common base yields 0, 1, 2.
    _byClass[std::type_index(typeid(*offer))].push_back({_added++, offer});
}

void OffersState::RebuildIndex() {
    _byId.clear();
    _byClass.clear();
    _added = 0;
    for (const Offer& offer : _offers) {
        if (offer) Index(offer);
    }
}

// Defined here because the header only forward-declares OfferStateBase, while its OfKind()
// template needs the status.
bool OffersState::IsActive(const OfferStateBase& offer) {
    return offer.IsActive();
}

// The earliest state wins, even a finished one. If an offer finished and was added again under its
// id, this returns the old state and FindActiveOffer() the new one.
OffersState::Offer OffersState::FindOffer(std::string_view offerId) const {
    const std::span<const Offer> offers = WithId(offerId);
    return offers.empty() ? nullptr : offers.front();
}

OffersState::Offer OffersState::FindActiveOffer(std::string_view offerId) const {
    return GetActiveOffer<OfferStateBase>(offerId);
}

std::vector<OffersState::Offer> OffersState::FindOffers(
    const std::function<bool(const OfferStateBase&)>& predicate) const {
    std::vector<Offer> offers;
    for (const Offer& offer : _offers) {
        if (predicate(*offer)) offers.push_back(offer);
    }
    return offers;
}

std::vector<OffersState::Offer> OffersState::ActiveOffers(std::optional<std::string_view> withId) const {
    if (!withId) return FindOffers([](const OfferStateBase& offer) { return offer.IsActive(); });
    std::vector<Offer> offers;
    for (const Offer& offer : WithId(*withId)) {
        if (offer->IsActive()) offers.push_back(offer);
    }
    return offers;
}

std::vector<OffersState::Offer> OffersState::GetOffersByType(std::string_view type) const {
    // The saved class of each kind's state, by the manifest's name of the kind.
    static constexpr std::pair<std::string_view, std::string_view> classes[] = {
        {"segmented_offer", "SOStateData"},   {"black_friday", "BFStateData"},  {"pioneer_offer", "POStateData"},
        {"regular_offer", "ROStateData"},     {"casket_offer", "MCOStateData"}, {"train_offer", "TROStateData"},
        {"unique_pack_offer", "UPStateData"}, {"news_message", "NMStateData"},
    };
    const auto found = std::ranges::find(classes, type, &std::pair<std::string_view, std::string_view>::first);
    // An unknown name throws, since an empty result would look like a kind that simply has no
    // states yet.
    if (found == std::end(classes)) throw std::logic_error("Unknown offer type '" + std::string(type) + "'");
    return FindOffers([&](const OfferStateBase& offer) { return JsonTypes::IsNamed(typeid(offer), found->second); });
}

void OffersState::AddOffer(const Offer& offerState, bool spawnState) {
    if (FindActiveOffer(offerState->Id)) {
        return GameLogger::LogError("Invalid situation: multiple add OfferState: " + offerState->Id);
    }

    // Listed and indexed before Spawn(), whose event may make listeners search for this very
    // state.
    _offers.push_back(offerState);
    Index(offerState);
    if (spawnState) offerState->Spawn();
}

void OffersState::RemoveOffer(const Offer& offerState) {
    if (!offerState) return GameLogger::LogError("Can't delete null OfferState!");

    // Compares pointers, not ids, so another state with the same id stays in place.
    const auto found = std::ranges::find(_offers, offerState);
    if (found == _offers.end()) {
        const std::string id = offerState->Id.empty() ? "unknown_offer_id" : offerState->Id;
        return GameLogger::LogError("Can't find and delete OfferState " + id + "!");
    }
    _offers.erase(found);
    _revision.Renew();
    // Both look-ups rely on the state having been indexed under the id and class that it has now;
    // changing an id after adding would break them.
    const auto sameId = _byId.find(offerState->Id);
    std::erase(sameId->second, offerState);
    if (sameId->second.empty()) _byId.erase(sameId);
    const auto sameClass = _byClass.find(std::type_index(typeid(*offerState)));
    std::erase_if(sameClass->second, [&](const Added& added) { return added.State == offerState; });
    // An emptied class list must go, because OfKind() reads the front of each list without a
    // check.
    if (sameClass->second.empty()) _byClass.erase(sameClass);
}

void OffersState::RemoveOfferById(std::string_view offerId) {
    if (offerId.empty()) return GameLogger::LogError("Can't delete OfferState with null or empty offer id!");
    // The local pointer keeps the state alive, and the reference passed on valid, while
    // RemoveOffer() erases the list's own pointers. Of several states with this id only the
    // earliest goes.
    if (const Offer offer = FindOffer(offerId)) RemoveOffer(offer);
}

void OffersState::UpdateSeProgress(std::string_view id, int levelsComplete) {
    if (levelsComplete == 0) return;

    const auto found = std::ranges::find(SEsProgressData, id, &SEProgressData::SEId);
    if (found != SEsProgressData.end()) {
        // Progress does not go down: with 7 saved, 5 leaves it at 7 and 9 raises it to 9.
        found->TrySetProgress(levelsComplete);
    } else {
        SEsProgressData.push_back({std::string(id), levelsComplete});
    }
}

void OffersState::Describe(JsonFields& fields) {
    fields.Add("_offers", _offers);
    fields.Add("COTutorialSceneSeen", COTutorialSceneSeen);
    fields.Add("LOTutorialSceneSeen", LOTutorialSceneSeen);
    fields.Add("MCOTutorialSceneSeen", MCOTutorialSceneSeen);
    fields.Add("TROWelcomeSceneSeen", TROWelcomeSceneSeen);
    fields.Add("TROWelcomeRepeatSceneSeenCount", TROWelcomeRepeatSceneSeenCount);
    fields.Add("TROFirstStationSceneSeen", TROFirstStationSceneSeen);
    fields.Add("TROFinalStationSceneSeen", TROFinalStationSceneSeen);
    fields.Add("TOAWelcomeSceneSeen", TOAWelcomeSceneSeen);
    fields.Add("TOAInitialInfoSeen", TOAInitialInfoSeen);
    fields.Add("TOMWelcomeSceneSeen", TOMWelcomeSceneSeen);
    fields.Add("AvailablePremiumAirships", AvailablePremiumAirships);
    fields.Add("SEsProgressData", SEsProgressData);
    // Reading fills _offers without going through AddOffer(), so the indexes are rebuilt from it,
    // and the new revision tells callers to look at the whole list again.
    if (fields.IsReading()) {
        RebuildIndex();
        _revision.Renew();
    }
}

}  // namespace Kavro
