// Small pieces that the level's windows have in common.
#pragma once

#include <string_view>

#include "match3/engine/goals/LevelTaskProgress.h"
#include "platform/draw/Image.h"
#include "platform/scene/Node.h"

namespace Kavro {

struct BoosterTemplate;

// A shown copy of a switched-off template. Templates stay outside the container, so that it can simply be emptied.
template <class Slot>
Slot& CopySlot(const Node& slotTemplate, Node& container) {
    Node& copy = slotTemplate.Clone(&container);
    copy.SetId({});
    copy.SetActive(true);
    return copy.Require<Slot>();
}

// Puts a node that another feature has made at the end of a container.
void AdoptSlot(Node& slot, Node& container);

// Hides whoever stands in the container, and puts the character there if there is one.
void ReplaceCharacter(Node& container, Node* character);

Sprite LoadIcon(std::string_view name);

// The booster's animated picture, in place of whatever the holder had.
void ShowBoosterAnimation(const BoosterTemplate& booster, Node& holder);

// The picture of a goal, drawn as large as its kind asks for.
class GoalIcon : public Image {
public:
    void Show(Sprite sprite, Match3::IconSizeType size);
};

// The goal slots of the HUD and the briefing have a picture for big goals and one for every other size; only the
// losses panel has one for each.
Match3::IconSizeType BigOrStandard(Match3::IconSizeType size);

// Whether the goal is a number of things rather than one deed.
bool HasGoalCount(const Match3::LevelTaskProgressBase& goal);

}  // namespace Kavro
