/*
 * Binds the rows about buildings, quests, collections, bonuses and mates to their data members and
 * checks them in two stages. ValidateSelf looks at the row alone: texts, ranges and list sizes.
 * ValidateReferences follows the ids to other tables through TemplatesData, so those tables must
 * be loaded by then. Both use the checks of the template base, which throw at the first problem.
 */
#include "gamedata/templates/TownTemplates.h"

#include "core/json/JsonFields.h"
#include "gamedata/TextCells.h"

namespace Kavro {

void BuildingTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Name", Name);
    fields.Add("Description", Description);
    fields.Add("NextBuildingId", NextBuildingId);
    fields.Add("QuestsToDisenchant", QuestsToDisenchant);
    fields.Add("GeneratesMaterials", GeneratesMaterials);
    fields.Add("Icon", Icon);
    fields.Add("Town", Town);
    fields.Add("HouseElement", HouseElement);
}

void BuildingTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(Name);
    ValidateStringNotEmpty(Description);
}

void BuildingTemplate::ValidateReferences(const TemplatesData& templates) const {
    // These lists may be empty, since a loop over nothing checks nothing; every id that is listed
    // must exist.
    for (const std::string& questId : QuestsToDisenchant) ValidateQuestExists(templates, questId);
    for (const std::string& itemId : GeneratesMaterials) ValidateItemExists(templates, itemId);
    // A building without a next one holds no value here, and that is accepted. The test also has
    // to precede the dereference.
    if (NextBuildingId) ValidateBuildingExists(templates, *NextBuildingId);
}

void QuestTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Name", Name);
    fields.Add("Description", Description);
    fields.Add("RequiredItems", RequiredItems);
    fields.Add("Rewards", Rewards);
    fields.Add("CharacterIcon", CharacterIcon);
}

void QuestTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(Name);
}

void QuestTemplate::ValidateReferences(const TemplatesData& templates) const {
    // Required items are prices, so each one needs a known item and a count of at least 1. Empty
    // lists pass in both calls.
    ValidatePrices(templates, RequiredItems);
    ValidateRewards(templates, Rewards);
}

void PuzzleTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Order", Order);
    fields.Add("Rewards", Rewards);
}

void PuzzleTemplate::ValidateSelf() const {
    // No int exceeds MaxInt, so in effect this refuses only negative orders; 0 is valid.
    ValidateIntInRange(Order, 0, MaxInt);
}

void PuzzleTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidateRewards(templates, Rewards);
}

void PrizePieceRandomRewardTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Order", Order);
    fields.Add("Rewards", Rewards);
    fields.Add("Probability", Probability);
}

void PrizePieceRandomRewardTemplate::ValidateSelf() const {
    ValidateIntInRange(Order, 0, MaxInt);
    // Both ends are allowed: 0 and 100 pass, -1 and 101 throw.
    ValidateIntInRange(Probability, 0, 100);
}

void PrizePieceRandomRewardTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidateRewards(templates, Rewards);
}

void CollectionTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("TextId", TextId);
    fields.Add("DescriptionId", DescriptionId);
    fields.Add("RequiredItems", RequiredItems);
    fields.Add("Rewards", Rewards);
    fields.Add("Seasonal", Seasonal);
}

void CollectionTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(TextId);
    // The lower bound of 1 is what counts: a collection needs at least one required item and at
    // least one reward. ValidateReferences would let empty lists through, so they have to be
    // caught here.
    ValidateIntInRange(static_cast<int>(RequiredItems.size()), 1, MaxInt);
    ValidateIntInRange(static_cast<int>(Rewards.size()), 1, MaxInt);
}

void CollectionTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidatePrices(templates, RequiredItems);
    ValidateRewards(templates, Rewards);
}

void DailyBonusSlotRewardsTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("RewardInSlots", RewardInSlots);
    // An absent list would otherwise look just like an empty one. Recorded only while reading,
    // because IsGiven gives true when not reading and would overwrite what the read found.
    if (fields.IsReading()) _rewardInSlotsGiven = IsGiven(fields, "RewardInSlots");
}

void DailyBonusSlotRewardsTemplate::ValidateSelf() const {
    // Comes before the size check so that a missing or null list is reported as a null object and
    // not as a wrong count of 0.
    ValidateNotNull(_rewardInSlotsGiven);
    ValidateInt(static_cast<int>(RewardInSlots.size()), SlotCount);
}

void DailyBonusSlotRewardsTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidateRewards(templates, RewardInSlots);
}

void DailyBonusTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("RewardsByDay", RewardsByDay);
    if (fields.IsReading()) _rewardsByDayGiven = IsGiven(fields, "RewardsByDay");
}

void DailyBonusTemplate::ValidateSelf() const {
    ValidateNotNull(_rewardsByDayGiven);
    // The values are zero-based slot numbers, so the last valid one is SlotCount - 1 and SlotCount
    // itself throws. That keeps them within a RewardInSlots list, whose length is checked to be
    // exactly SlotCount. An empty list of days passes.
    for (const int slot : RewardsByDay) ValidateIntInRange(slot, 0, DailyBonusSlotRewardsTemplate::SlotCount - 1);
}

void ReturnVisitTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Type", Type, JsonForm::Name);
    fields.Add("Requirements", Requirements);
    fields.Add("Message", Message);
    fields.Add("Rewards", Rewards);
    fields.Add("EasyLevelInFirstBuilding", EasyLevelInFirstBuilding);
    fields.Add("SkipLevelsInBuildings", SkipLevelsInBuildings);
}

void ReturnVisitTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(Id);
    // Message is this struct's own field here and hides the base's private method of that name.
    // The base's checks still reach the method, as they are compiled in the base's scope.
    ValidateStringNotEmpty(Message);
}

void MateTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("ItemId", ItemId);
    fields.Add("ChargeValue", ChargeValue);
    fields.Add("Color", Color);
    // The boosters come as one text cell, so a converter is passed along to turn it into the list.
    fields.AddCell("Boosters", Boosters, GameDataDeserializeHelper::DeserializeToListBonus);
}

void MateTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(ItemId);
    // A charge of 0 is refused; 1 is the least a mate can have.
    ValidateIntInRange(ChargeValue, 1, MaxInt);
}

void MateTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidateItemExists(templates, ItemId);
}

}  // namespace Kavro
