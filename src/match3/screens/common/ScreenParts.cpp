/*
 * Puts nodes, pictures and animations into the containers of the level's windows, and settles how
 * large a goal's icon is and whether it has a count.
 */
#include "match3/screens/common/ScreenParts.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "gamedata/templates/EconomyTemplates.h"
#include "platform/templates/Template.h"

namespace Kavro {

using Match3::AmountGoalType;

KAVRO_COMPONENT(GoalIcon);

// Scale and position are reset because the node may still carry those of its former place.
void AdoptSlot(Node& slot, Node& container) {
    slot.SetParent(&container);
    slot.SetScale(1);
    slot.SetPosition(Vec2(0));
}

void ReplaceCharacter(Node& container, Node* character) {
    // The others are switched off, not destroyed, so they remain children of the container.
    for (Node* child : container.Children()) child->SetActive(false);
    if (character) AdoptSlot(*character, container);
}

Sprite LoadIcon(std::string_view name) {
    return ResourcesHelper::LoadSprite(name, Constants::IconsAtlasPath);
}

void ShowBoosterAnimation(const BoosterTemplate& booster, Node& holder) {
    holder.DestroyChildren();
    ResourcesHelper::InstantiateUIPrefab(
        fmt::format("{}/{}", Constants::BoosterUIAnimationsRelativePath, booster.AnimPrefubName()), &holder);
}

void GoalIcon::Show(Sprite sprite, Match3::IconSizeType size) {
    // Indexed by the value of IconSizeType, so the order must follow the enum: value 2 gives 0.88.
    // A new size needs an entry here, or the read goes past the end.
    constexpr float ScaleBySize[] = {1, 1.12f, 0.88f, 1.2f};

    SetSprite(std::move(sprite));
    SetFit(ImageFit::Contain);
    GetNode().SetScale(ScaleBySize[static_cast<size_t>(size)]);
}

Match3::IconSizeType BigOrStandard(Match3::IconSizeType size) {
    return size == Match3::IconSizeType::Big ? size : Match3::IconSizeType::Standard;
}

bool HasGoalCount(const Match3::LevelTaskProgressBase& goal) {
    const AmountGoalType type = goal.GetAmountGoalType();
    return type == AmountGoalType::CollectFixedAmount || type == AmountGoalType::CollectAll;
}

}  // namespace Kavro
