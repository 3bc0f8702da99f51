/*
 * Selects one variant of a regular offer for a player and turns the choice into saved state. The
 * config holds blocks of groups, and a group names its variants by id from one shared list.
 * SpawnROCommand picks block, group and variant in its constructor, its preconditions test that
 * pick, and Execute stores it as three ids. Later lookups go back to the config by these ids, so
 * removing a variant from the config leaves a running offer without it.
 */
#include "offers/regular/ROOffer.h"

#include <algorithm>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCells.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "shop/purchases/InAppPurchaseGameManager.h"

namespace Kavro {

namespace {
const JsonSubclass<ROStateData, OfferStateBase> roStateType("ROStateData");
}  // namespace

void ROOffersGroup::Describe(JsonFields& fields) {
    fields.Add("_id", _id);
    fields.Add("_requirements", _requirements);
    fields.Add("_order", _order);
    fields.Add("_offersIDs", _offersIDs);
}

std::vector<RequirementBase> ROOffersGroup::Requirements() const {
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

void ROOffersBlock::Describe(JsonFields& fields) {
    fields.Add("_id", _id);
    fields.Add("_groups", _groups);
}

// The first match wins if ids repeat. The pointer goes into _groups and must not outlive the block
// or a change to that list.
const ROOffersGroup* ROOffersBlock::GetGroup(std::string_view id) const {
    const auto found = std::ranges::find(_groups, id, &ROOffersGroup::_id);
    return found == _groups.end() ? nullptr : &*found;
}

void ROOfferVariant::Describe(JsonFields& fields) {
    OfferReward::Describe(fields);
    fields.Add("_id", _id);
    fields.Add("_discount", _discount);
    fields.Add("_newProductId", _newProductId);
    fields.Add("_oldProductId", _oldProductId);
}

void ROConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("_blocks", _blocks);
    fields.Add("_offers", _offers);
}

std::string ROConfig::Problem(const GameData& gameData) const {
    // Buying an offer's new product hands out its rewards as they stand.
    for (const ROOfferVariant& offer : _offers) {
        if (std::string problem = offer.OfferReward::Problem(gameData); !problem.empty())
            return "the offer " + offer._id + ": " + problem;
    }
    return OfferConfig::Problem(gameData);
}

const ROOffersBlock* ROConfig::GetBlock(std::string_view id) const {
    // A config without blocks is allowed: the lookup finds nothing, and SelectOffer leaves its ids
    // unset.
    if (!_blocks) return nullptr;
    const auto found = std::ranges::find(*_blocks, id, &ROOffersBlock::_id);
    return found == _blocks->end() ? nullptr : &*found;
}

const ROOfferVariant* ROConfig::GetOffer(std::string_view id) const {
    const auto found = std::ranges::find(_offers, id, &ROOfferVariant::_id);
    return found == _offers.end() ? nullptr : &*found;
}

void ROStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("BlockID", BlockID);
    fields.Add("GroupID", GroupID);
    fields.Add("OfferID", OfferID);
}

namespace RequirementChecks {

// Tests that the ids can be found, not that the group lists the offer or that the player meets its
// requirements. This is the check that refuses a spawn when SelectOffer stopped before choosing a
// variant.
RequirementCheckResult ROOfferHasVariantForPlayer(const std::string& blockID, const std::string& groupID,
                                                  const std::string& offerID, const ROConfig& config) {
    const ROOffersBlock* block = config.GetBlock(blockID);
    return block && block->GetGroup(groupID) && config.GetOffer(offerID)
               ? RequirementCheckResult::Ok
               : RequirementCheckResult::NoOfferVariantForPlayer;
}

RequirementCheckResult ROOfferInAppIsValid(const std::string& blockID, const std::string& groupID,
                                           const std::string& offerID, const ROConfig& config,
                                           const ManagersHub& managers) {
    const auto* purchases = managers.TryGet<InAppPurchaseGameManager>();
    // Products cannot be judged until the purchase manager is ready, so a spawn may go ahead
    // without that. ROModel::CheckIfCanOpenWindow tests readiness first and then asks again.
    if (!purchases || !purchases->IsInited()) return RequirementCheckResult::Ok;
    const ROOfferVariant* variant = config.GetOffer(offerID);
    if (!variant) return RequirementCheckResult::OfferInAppInvalid;
    for (const std::string& productId : {variant->OldProductId(), variant->NewProductId()}) {
        const IInAppData* product = purchases->GetProductById(productId);
        if (product && product->GetAvailableToPurchase()) continue;
        GameLogger::LogError(
            fmt::format("RO Can't find inApp with id '{}' for {}:{}:{}", productId, blockID, groupID, offerID));
        return RequirementCheckResult::OfferInAppInvalid;
    }
    return RequirementCheckResult::Ok;
}

}  // namespace RequirementChecks

SpawnROCommand::SpawnROCommand(ManifestEntry entry, std::shared_ptr<ROConfig> config, const GameData& gameData,
                               PlayerProgress& playerProgress)
    : _entry(std::move(entry)), _config(std::move(config)) {
    // Runs once the members above are set, because it reads _entry and _config. Choosing here
    // means the preconditions and Execute see the same variant even when the choice is random.
    SelectOffer(gameData, playerProgress);
}

void SpawnROCommand::SelectOffer(const GameData& /*gameData*/, PlayerProgress& playerProgress) {
    if (!_config->_blocks || _config->_blocks->empty()) return;
    const ROOffersBlock* block = _config->GetBlock(_entry.Audience());
    // With no block named after the audience, the last one serves as the default, so its position
    // in the config matters.
    if (!block) block = &_config->_blocks->back();
    _blockId = block->_id;
    if (block->_groups.empty()) return;

    const ROOffersGroup* group = nullptr;
    // Order decides: the first group whose requirements pass is taken, even if later ones would
    // pass too.
    for (const ROOffersGroup& candidate : block->_groups) {
        if (RequirementChecks::CheckRequirements(playerProgress, candidate.Requirements()) ==
            RequirementCheckResult::Ok) {
            group = &candidate;
            break;
        }
    }
    // The last group is taken here although its own requirements failed.
    if (!group) group = &block->_groups.back();
    _groupId = group->_id;
    if (group->_offersIDs.empty()) return;

    // The variants shown least often so far, counting every regular offer the player ever had.
    std::vector<std::pair<std::string, int>> counts;
    for (const std::string& id : group->_offersIDs) counts.emplace_back(id, 0);
    for (const auto& state : playerProgress.OffersState.GetOffersByType<ROStateData>()) {
        const auto found = std::ranges::find(counts, state->OfferID, &std::pair<std::string, int>::first);
        if (found != counts.end()) ++found->second;
    }
    // The minimum needs at least one element; an empty _offersIDs has already returned above.
    const int least = std::ranges::min(counts, {}, &std::pair<std::string, int>::second).second;
    std::vector<std::string> remaining;
    for (const auto& [id, count] : counts) {
        if (count == least) remaining.push_back(id);
    }
    // Take a Series with ids A, B and C. With no earlier offers the pick is A; the counts are then
    // 1, 0, 0 and B is the first of the least, then C, and at 1, 1, 1 the round starts again with
    // A. Any other order draws at random from the same shortlist, so a variant does not come up
    // again while another is behind it.
    _offerId = group->_order == ROOrderType::Series
                   ? remaining.front()
                   : RandomUtils::GetRandomElementFromList(*playerProgress.Random, remaining);
}

Preconditions SpawnROCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::ROOfferHasVariantForPlayer, _blockId, _groupId, _offerId, *_config),
            Require(RC::ROOfferInAppIsValid, _blockId, _groupId, _offerId, *_config, context.Managers)};
}

void SpawnROCommand::Execute(const CommandContext& context) const {
    auto state = std::make_shared<ROStateData>(_entry.Id(), _config->LastChanceMode, _entry);
    state->BlockID = _blockId;
    state->GroupID = _groupId;
    state->OfferID = _offerId;
    context.Progress.OffersState.AddOffer(state, true);

    const std::string distribution = _entry.DistributionType();
    // A fixed offer runs from the moment it is spawned. A floating or permanent one does so only
    // with AutoOpenOnActive; otherwise it waits for StartOfferCommand, which ROModel sends just
    // before showing the window.
    if (distribution == ManifestEntry::FIXED ||
        (_config->AutoOpenOnActive &&
         (distribution == ManifestEntry::FLOAT || distribution == ManifestEntry::PERMANENT)))
        state->Start();
}

}  // namespace Kavro
