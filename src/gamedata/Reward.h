// What the player is given and what things cost. Both are written as one short text: "Item=ruby=50", "ruby=9".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/utils/OrderedMap.h"
#include "platform/base/Enum.h"

namespace Kavro {

class JsonFields;

KAVRO_ENUM(RewardType, Item = 1, Life, InfiniteLives, InfiniteItem, PuzzlePiece, RandomRequiredBuildingMaterial = 7,
           UnlockCollection, PremiumAvatar)

// The kind of slot that shows a reward.
KAVRO_ENUM(RewardSlotType, Common, Material, CollectionItem, PuzzlePiece, PremiumAvatar)

struct Reward {
    RewardType Type = RewardType::Item;
    // The item, collection or avatar; "0" where the type needs none.
    std::string Id;
    // Seconds, for the infinite types.
    int Count = 0;

    Reward() = default;
    Reward(RewardType type, std::string id, int count) : Type(type), Id(std::move(id)), Count(count) {}

    bool operator==(const Reward&) const = default;

    std::string Serialize() const;
    RewardSlotType GetSlotType() const;
    // A name that tells all kinds of reward apart, such as "ulive" for infinite lives.
    std::string GetIdString() const;
    // The item that the reward touches.
    std::string GetItemId() const;

    // Adds up the rewards with this id, whatever their type.
    static int GetTotalAmountOfItemsInList(std::span<const Reward> rewards, std::string_view itemId);

    static Reward FromCell(std::string_view text);
    std::string ToCell() const { return Serialize(); }
    void Describe(JsonFields& fields);
};

// A cost, or any other amount of one item.
struct Price {
    std::string ItemId;
    int Count = 0;

    Price() = default;
    Price(std::string itemId, int count) : ItemId(std::move(itemId)), Count(count) {}

    bool operator==(const Price&) const = default;

    OrderedMap<std::string, int> ToDictionary() const;

    static Price FromCell(std::string_view text);
    std::string ToCell() const;
    void Describe(JsonFields& fields);
};

namespace CommonUtils {

inline Price GetPrice(std::string_view text) {
    return Price::FromCell(text);
}
inline Reward GetReward(std::string_view text) {
    return Reward::FromCell(text);
}

}  // namespace CommonUtils

}  // namespace Kavro
