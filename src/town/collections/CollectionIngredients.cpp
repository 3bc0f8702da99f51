/*
 * Draws a collection's elements with their counts and sends copies of the icons flying when it is
 * assembled. The panel clones one slot for each required item and passes later counts and flights
 * on to them. In a slot, each change of the count ends in ShowCount, which also remembers the
 * number on display, so that the next animation starts from there.
 */
#include "town/collections/CollectionIngredients.h"

#include <cmath>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "gamedata/templates/TownTemplates.h"
#include "platform/motion/Tweens.h"
#include "progress/PlayerProgress.h"
#include "progress/collections/CollectionHelper.h"

namespace Kavro {

KAVRO_COMPONENT(CollectionIngredientSlot);
KAVRO_COMPONENT(CollectionIngredientsPanel);

namespace {

constexpr float CountDuration = 0.1666f;
constexpr int FlightsPerElement = 3;
/// Elements shrink to fit the row when a collection has more than this many.
constexpr float FullSizeElements = 4;

}  // namespace

void CollectionIngredientSlot::Initialize(const Price& required, int held, bool isUnlocked,
                                          const Callback<CollectionIngredientSlot&>& clicked) {
    _required = required;
    _icon->SetSprite(
        ResourcesHelper::LoadSprite(required.ItemId + (isUnlocked ? "_icon" : "_locked"), Constants::IconsAtlasPath));
    // The slot passes itself on, so one handler can serve the whole row and read ItemId from it.
    _button->SetCallback(this, [this, clicked] { clicked(*this); });
    ShowCount(static_cast<float>(held));
}

void CollectionIngredientSlot::SetHeld(int held) {
    // Without this, a count still running would go on writing its own numbers between those of the
    // new one.
    _counting.Kill();
    _counting = Tweens::Value(this, _collected, static_cast<float>(held), CountDuration,
                              [this](float count) { ShowCount(count); });
}

void CollectionIngredientSlot::ShowCount(float count) {
    _collected = count;

    // The count is fractional while it runs. Going from 2 to 3 of 3, the text turns to "3/3" and
    // the finished label appears at 2.5, not at the end.
    const long shown = std::lround(count);
    const bool isFinished = shown >= _required.Count;
    _finishedText->GetNode().SetActive(isFinished);
    _unfinishedText->GetNode().SetActive(!isFinished);
    (isFinished ? _finishedText : _unfinishedText)->SetText(fmt::format("{}/{}", shown, _required.Count));
    // An element of which none is held is dimmed.
    _icon->SetAlpha(shown > 0 ? 1 : 0.45f);
}

void CollectionIngredientSlot::StartFlyAnimationTo(const Node& target) {
    for (int index = 0; index < FlightsPerElement; ++index) CreateFlyFx(target, index);
}

void CollectionIngredientSlot::CreateFlyFx(const Node& target, int index) {
    Node& copy = _icon->GetNode().Clone(&GetNode());
    copy.Require<Image>().SetSprite(_icon->GetSprite());

    // The copies start at 0, 0.1 and 0.2 seconds, and each flies for 0.333, so the last lands
    // after about 0.53 seconds.
    const float delay = static_cast<float>(index) * FLY_DELAY;
    Tweens::Scale(this, copy, copy.Scale() * 0.9f, FLY_DURATION).SetDelay(delay).SetEase(Ease::InBack);
    Tweens::WorldMove(this, copy, target.WorldPosition(), FLY_DURATION)
        .SetDelay(delay)
        .SetEase(Ease::InOutQuad)
        .OnComplete([&copy] { copy.Destroy(); });
}

// Meant to be called once for a panel: it adds slots and removes none.
void CollectionIngredientsPanel::Initialize(const PlayerProgress& progress, const CollectionTemplate& collection,
                                            const Callback<CollectionIngredientSlot&>& clicked) {
    const bool isUnlocked = CollectionHelper::IsUnlocked(progress, collection.Id);
    // Six elements give 4 / 6, a scale of about 0.67. Three would give 1.33, which min holds at 1,
    // so a short row is not enlarged.
    GetNode().SetScale(std::min(1.0f, FullSizeElements / static_cast<float>(collection.RequiredItems.size())));

    for (const Price& required : collection.RequiredItems) {
        Node& item = _itemTemplate->Clone(&GetNode());
        item.SetId(required.ItemId);
        item.SetActive(true);
        _items.emplace_back(item.Require<CollectionIngredientSlot>())
            ->Initialize(required, progress.Items.GetItemCount(required.ItemId), isUnlocked, clicked);
    }
}

void CollectionIngredientsPanel::UpdateCounts(const PlayerProgress& progress) {
    for (const auto& item : _items) item->SetHeld(progress.Items.GetItemCount(item->ItemId()));
}

void CollectionIngredientsPanel::StartFlyAnimationTo(const Node& target) {
    for (const auto& item : _items) item->StartFlyAnimationTo(target);
}

}  // namespace Kavro
