/*
 * Fills rows and reveal panels with reward slots and animates the reveal. A RewardsPanel picks the
 * RewardLocators that suits the number of rewards, has it fill its locator nodes with slots, and
 * keeps it as the current pack. Opening and closing then act on that pack and on the optional
 * glow, so Initialize has to come first.
 */
#include "ui/rewards/RewardPanels.h"

#include <algorithm>
#include <stdexcept>

#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(SimpleRewardsPanel);
KAVRO_COMPONENT(RewardLocators);
KAVRO_COMPONENT(RewardsPanel);

void SimpleRewardsPanel::Initialize(const GameData& gameData, std::span<const Reward> rewards) {
    ResetSlotsInstances();
    for (const Reward& reward : rewards) CreateReward(gameData, reward);
}

void SimpleRewardsPanel::ResetSlotsInstances() {
    // Only slots recorded by CreateReward are destroyed; the templates, which share the row with
    // them, remain.
    for (const auto& slot : std::exchange(_rewardIcons, {})) {
        if (slot) slot->GetNode().Destroy();
    }
}

RewardSlot& SimpleRewardsPanel::CreateReward(const GameData& gameData, const Reward& reward) {
    // New slots become siblings of the common template, whichever template they are copied from.
    Node& row = *_templates.Common().Parent();
    RewardSlot& slot = RewardSlotTemplates::CreateSlot(gameData, reward, row, _templates.For(reward));
    _rewardIcons.emplace_back(slot);
    return slot;
}

void RewardLocators::Configure(const TemplateElement& element) {
    std::vector<float> numbers;
    if (!element.Read("places", numbers)) return;
    // Numbers are read in pairs: "10 20 30 40" gives the places (10, 20) and (30, 40), while three
    // numbers are an error.
    if (numbers.size() % 2 != 0) element.Fail("each place needs an x and a y");

    _places.clear();
    for (size_t i = 0; i < numbers.size(); i += 2) _places.emplace_back(numbers[i], numbers[i + 1]);
}

void RewardLocators::Awake() {
    // Creates one child per place in the same order, so that child i and _places[i] belong
    // together; GetLocator and OnOpenClicked rely on this.
    for (const Vec2 place : _places) Node::Create("locator", &GetNode()).SetPosition(place);
}

Node* RewardLocators::GetLocator(int index) const {
    return index < RewardTypeCount() ? &GetNode().Child(index) : nullptr;
}

void RewardLocators::Initialize(const GameData& gameData, std::span<const Reward> rewards,
                                const RewardSlotTemplates& templates) {
    for (int i = 0; Node* locator = GetLocator(i); ++i) {
        // Every locator is emptied, also those past the last reward, so a shorter list leaves no
        // slots of an earlier one behind.
        locator->DestroyChildren();
        if (i < std::ssize(rewards))
            RewardSlotTemplates::CreateSlot(gameData, rewards[i], *locator, templates.For(rewards[i]));
    }
}

void RewardLocators::OnOpenClicked(float delayBetweenRewards) {
    constexpr float FirstDelay = 0.5f, FlightSeconds = 0.66f;

    // Stops tweens of an earlier opening or closing, which would otherwise pull on the same
    // locators.
    KillTweens();
    for (int i = 0; Node* locator = GetLocator(i); ++i) {
        locator->SetPosition(Vec2(0));
        locator->SetScale(0);

        // With a step of 0.1 the first three start at 0.5, 0.6 and 0.7 seconds, and the third
        // lands at 1.36.
        const float delay = FirstDelay + i * delayBetweenRewards;
        Tweens::Move(this, *locator, _places[i], FlightSeconds).SetEase(Ease::OutCubic).SetDelay(delay);
        Tweens::Scale(this, *locator, 1, FlightSeconds).SetEase(Ease::OutCubic).SetDelay(delay);
    }
    Show();
}

void RewardLocators::OnCloseClicked(float duration) {
    KillTweens();
    for (Node* locator : GetNode().Children()) Tweens::Scale(this, *locator, 0, duration).SetEase(Ease::OutCubic);
}

void RewardLocators::OnTweenOutRewards() {
    for (RewardSlot* slot : GetNode().GetAllInChildren<RewardSlot>()) slot->TweenOut();
}

void RewardsPanel::Initialize(const GameData& gameData, std::span<const Reward> rewards) {
    // Packs for other counts may still be showing from an earlier use. The chosen one stays hidden
    // too, until its OnOpenClicked shows it.
    for (RewardLocators* pack : GetNode().GetAllInChildren<RewardLocators>()) pack->Hide();
    _currentLocPack = GetLocatorsPack(static_cast<int>(rewards.size()));
    _currentLocPack->Initialize(gameData, rewards, _templates);

    if (!_glowRoot) return;
    _glowTween.Kill();
    _glowRoot->SetActive(false);
    _glowRoot->SetScale(0);
}

RewardLocators& RewardsPanel::GetLocatorsPack(int count) const {
    const auto packs = GetNode().GetAllInChildren<RewardLocators>();
    if (packs.empty()) throw std::logic_error(GetNode().Path() + " has no RewardLocators");

    const auto exact = std::ranges::find(packs, count, &RewardLocators::RewardTypeCount);
    // With packs for 1, 3 and 5 rewards, a count of 3 gets its own, while 4 and 7 both get the one
    // for 5: 4 leaves a locator empty, and 7 leaves two rewards without a slot.
    return **(exact != packs.end() ? exact : std::ranges::max_element(packs, {}, &RewardLocators::RewardTypeCount));
}

void RewardsPanel::OnOpenClicked() {
    _currentLocPack->OnOpenClicked(0.1f);

    if (!_glowRoot) return;
    _glowTween.Kill();
    _glowRoot->SetActive(true);
    _glowTween = Tweens::Scale(this, *_glowRoot, 1, 0.5f).SetDelay(0.2f);
}

void RewardsPanel::OnCloseClicked(float duration) {
    _currentLocPack->OnCloseClicked(duration);

    if (!_glowRoot) return;
    // An opening glow may still be growing or waiting out its delay, so it is stopped before the
    // glow shrinks from its present size.
    _glowTween.Kill();
    _glowTween = Tweens::Scale(this, *_glowRoot, 0, duration);
}

}  // namespace Kavro
