/*
 * Builds reward slots from templates and fills them with an icon and a count or duration.
 * RewardSlotTemplates chooses the template by the reward's kind, and CreateSlot copies, shows and
 * initializes it. RewardSlot does the shared work in Initialize, and subclasses replace just the
 * choice of picture through LoadIconSprite.
 */
#include "ui/rewards/RewardSlot.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "platform/motion/Tweens.h"
#include "progress/items/RewardHelper.h"
#include "progress/player/ProfileSettingsHelper.h"

namespace Kavro {

KAVRO_COMPONENT(RewardSlot);
KAVRO_COMPONENT(CollectionRewardSlot);
KAVRO_COMPONENT(RORewardSlot);
KAVRO_COMPONENT(AvatarRewardSlot);

void RewardSlot::Initialize(const GameData& gameData, const Reward& reward) {
    constexpr auto Short = RewardHelper::RewardDescriptionType::SHORT;
    const RewardDescriptionStruct description = RewardHelper::GetRewardDescription(gameData, reward, Short);
    _icon->SetSprite(LoadIconSprite(gameData, reward, description));

    if (_unlimPanelRoot) _unlimPanelRoot->SetActive(description.IsInfinite);
    if (_unlimText) _unlimText->GetNode().SetActive(description.IsInfinite);

    // The duration label is optional, so an unlimited reward in a layout without it falls back to
    // the count label.
    const bool hasDurationLabel = description.IsInfinite && _unlimText;
    // A count of 5 is shown, while a count of 1 is hidden, although its text is still set below.
    _countSimple->GetNode().SetActive(!hasDurationLabel && reward.Count != 1);
    (hasDurationLabel ? _unlimText : _countSimple)
        ->Initialize(RewardHelper::GetRewardLocalizedTextData(gameData, reward, "x", Short));
}

void RewardSlot::TweenOut() {
    constexpr float Seconds = 0.3f;
    // InBack first moves a little the other way, so the slot swells slightly before it shrinks.
    Tweens::Scale(this, GetNode(), 0, Seconds).SetEase(Ease::InBack);
    Tweens::Fade(this, *_icon, 0, Seconds).SetEase(Ease::InBack);
}

void RewardSlot::OnEnable() {
    Subscribe();
    // Orientation events aren't heard while the slot is disabled, so its angle is worked out
    // afresh each time it is enabled.
    StandUpright();
}

void RewardSlot::StandUpright() {
    float inherited = 0;
    // Adds up the rotation of every ancestor and turns the slot back by the sum: parents at 90 and
    // -30 give 60, so the slot gets -60.
    for (const Node* node = GetNode().Parent(); node; node = node->Parent()) inherited += node->Rotation();
    GetNode().SetRotation(-inherited);
}

Sprite RewardSlot::LoadIconSprite(const GameData&, const Reward&, const RewardDescriptionStruct& description) const {
    return ResourcesHelper::LoadSprite(description.Icon, Constants::IconsAtlasPath);
}

Sprite CollectionRewardSlot::LoadIconSprite(const GameData&, const Reward&,
                                            const RewardDescriptionStruct& description) const {
    // The small picture lies in the same atlas under the usual icon name plus a suffix, so an icon
    // "cup" is looked up as "cup_icon".
    return ResourcesHelper::LoadSprite(description.Icon + "_icon", Constants::IconsAtlasPath);
}

Sprite AvatarRewardSlot::LoadIconSprite(const GameData& gameData, const Reward& reward,
                                        const RewardDescriptionStruct&) const {
    Sprite avatar;
    // The result isn't checked: if the helper sets no picture, the default Sprite is returned.
    AvatarsHelper::TryGetAvatarSprite(gameData, reward.Id, avatar);
    return avatar;
}

RewardSlotTemplates::RewardSlotTemplates(Component* holder)
    : _common(holder, "rewardTemplate"),
      _material(holder, "materialTemplate", RefNeed::Optional),
      _collection(holder, "collectionTemplate", RefNeed::Optional),
      _avatar(holder, "avatarTemplate", RefNeed::Optional) {}

Node& RewardSlotTemplates::For(const Reward& reward) const {
    const RewardSlotType type = reward.GetSlotType();
    // A kind's own template is used only if the layout has it; otherwise the reward falls through
    // to the common one, which is required.
    if (type == RewardSlotType::Material && _material) return *_material;
    if (type == RewardSlotType::CollectionItem && _collection) return *_collection;
    if (type == RewardSlotType::PremiumAvatar && _avatar) return *_avatar;
    return *_common;
}

RewardSlot& RewardSlotTemplates::CreateSlot(const GameData& gameData, const Reward& reward, Node& parent,
                                            const Node& slotTemplate) {
    RewardSlot& slot = slotTemplate.Clone(&parent).Require<RewardSlot>();
    // Gives the copy an id of its own in place of the template's.
    slot.GetNode().SetId("reward");
    slot.Show();
    slot.Initialize(gameData, reward);
    return slot;
}

}  // namespace Kavro
