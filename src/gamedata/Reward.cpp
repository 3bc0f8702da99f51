/*
 * Converts rewards and prices to and from their short texts and JSON fields, and works out which
 * item, name and slot a reward stands for. GetItemId maps a reward to the item it touches, and
 * GetIdString builds on it to keep apart rewards that share an item.
 */
#include "gamedata/Reward.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/json/JsonFields.h"
#include "gamedata/TextCells.h"

namespace Kavro {

std::string Reward::Serialize() const {
    // An empty id is written as "0" so that the text keeps its three parts: five lives without an
    // id give "Life=0=5".
    return fmt::format("{}={}={}", EnumName(Type), Id.empty() ? "0" : Id, Count);
}

RewardSlotType Reward::GetSlotType() const {
    // The id is tested before the type, so a material or collection item gets its own slot
    // whatever type the reward has.
    if (Constants::IsMaterial(Id)) return RewardSlotType::Material;
    if (Constants::IsCollectionItem(Id)) return RewardSlotType::CollectionItem;
    if (Type == RewardType::PuzzlePiece) return RewardSlotType::PuzzlePiece;
    if (Type == RewardType::PremiumAvatar) return RewardSlotType::PremiumAvatar;
    return RewardSlotType::Common;
}

std::string Reward::GetIdString() const {
    switch (Type) {
        case RewardType::Life:
        case RewardType::PuzzlePiece: return GetItemId();
        case RewardType::InfiniteLives:
        // The prefix keeps an endless item apart from a counted one: InfiniteItem with the id "x"
        // gives "ux", while Item gives "x".
        case RewardType::InfiniteItem: return "u" + GetItemId();
        case RewardType::PremiumAvatar: return Constants::AvatarItemIdStartWith + Id;
        default: return Id;
    }
}

std::string Reward::GetItemId() const {
    switch (Type) {
        case RewardType::Life:
        case RewardType::InfiniteLives: return Constants::LiveItemId;
        case RewardType::PuzzlePiece: return Constants::PuzzlePieceItemId;
        // Rewards of this type, like collections and avatars below, share one item id here, so the
        // particular Id is lost; GetIdString keeps it.
        case RewardType::RandomRequiredBuildingMaterial: return Constants::MaterialItemId;
        case RewardType::UnlockCollection: return Constants::CollectionItemId;
        case RewardType::PremiumAvatar: return Constants::AvatarItemId;
        default: return Id;
    }
}

int Reward::GetTotalAmountOfItemsInList(std::span<const Reward> rewards, std::string_view itemId) {
    int total = 0;
    for (const Reward& reward : rewards) {
        // Compares the raw Id and not GetItemId, so a life whose Id is "0" is not counted under
        // the id of the life item.
        if (reward.Id == itemId) total += reward.Count;
    }
    return total;
}

Reward Reward::FromCell(std::string_view text) {
    return GameDataDeserializeHelper::DeserializeReward(text);
}

void Reward::Describe(JsonFields& fields) {
    // These names are the keys in the JSON, so changing one changes the stored format.
    fields.Add("Type", Type);
    fields.Add("Id", Id);
    fields.Add("Count", Count);
}

OrderedMap<std::string, int> Price::ToDictionary() const {
    OrderedMap<std::string, int> counts;
    // There is one entry even for a default price: an empty id with the count 0.
    counts[ItemId] = Count;
    return counts;
}

Price Price::FromCell(std::string_view text) {
    return GameDataDeserializeHelper::DeserializeToPrice(text);
}

std::string Price::ToCell() const {
    return fmt::format("{}={}", ItemId, Count);
}

void Price::Describe(JsonFields& fields) {
    fields.Add("ItemId", ItemId);
    fields.Add("Count", Count);
}

}  // namespace Kavro
