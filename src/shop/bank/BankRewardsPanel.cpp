/*
 * Shows the contents of a bank product as icons with amounts, and hands out the icon nodes by
 * kind. The panel sorts the rewards into rubies, infinite and countable ones and gives each sort
 * to its group. A group clones its icon template for each reward and remembers the clones with
 * their kind, which is what GetIcons searches later.
 */
#include "shop/bank/BankRewardsPanel.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {
namespace {

constexpr auto Short = RewardHelper::RewardDescriptionType::SHORT;

BankIconKind KindOf(const Reward& reward) {
    if (reward.Type == RewardType::Life || reward.Type == RewardType::InfiniteLives) return BankIconKind::Life;
    return reward.Id == Constants::RubyItemId ? BankIconKind::Ruby : BankIconKind::Other;
}

// The infinite and countable groups may be absent from a layout, and their rewards are then not
// shown. The ruby group is required.
void ShowInGroup(BankRewardsGroup* group, const GameData& gameData, std::span<const Reward> rewards) {
    if (group) group->SetRewardsWithAmounts(gameData, rewards);
}

}  // namespace

KAVRO_COMPONENT(BankRewardsGroup);
KAVRO_COMPONENT(BankRewardsPanel);

Node& CopyIcon(const Image& icon) {
    Node& copy = Node::Create("flyingIcon", &icon.GetNode());
    copy.Add<Image>().SetSprite(icon.GetSprite());
    copy.SetSize(icon.GetNode().Size());
    return copy;
}

void BankRewardsGroup::SetRewards(const GameData& gameData, std::span<const Reward> rewards) {
    // The lists are emptied before the nodes are destroyed. A handle may be empty by now, if its
    // node is already gone.
    for (const auto& [kind, icon] : std::exchange(_icons, {})) {
        if (icon) icon->Destroy();
    }
    for (const Handle<Node>& label : std::exchange(_moreLabels, {})) {
        if (label) label->Destroy();
    }

    SetShown(!rewards.empty());
    for (const Reward& reward : rewards) AddRewardIcon(gameData, reward);
    // New icons are added behind the label, so it is moved back to the end.
    _labelText->GetNode().SetAsLastSibling();
}

// Neighbours with the same count share one label. Counts 2, 2, 5 give two icons, "x2", one icon,
// "x5"; counts 2, 5, 2 give three labels, since only adjacent rewards are joined.
void BankRewardsGroup::SetRewardsWithAmounts(const GameData& gameData, std::span<const Reward> rewards) {
    SetRewards(gameData, {});
    SetShown(!rewards.empty());

    for (size_t first = 0; first < rewards.size();) {
        size_t end = first + 1;
        while (end < rewards.size() && rewards[end].Count == rewards[first].Count) ++end;
        for (size_t i = first; i < end; ++i) AddRewardIcon(gameData, rewards[i]);

        Node& model = _labelText->GetNode();
        // The first run uses the group's own label, and each later run gets a clone, which the
        // next SetRewards destroys.
        Node& label = first == 0 ? model : *_moreLabels.emplace_back(model.Clone(model.Parent()));
        label.Require<LocalizedText>().Initialize(
            RewardHelper::GetRewardLocalizedTextData(gameData, rewards[first], "x", Short));
        label.SetAsLastSibling();
        first = end;
    }
}

void BankRewardsGroup::AddRewardIcon(const GameData& gameData, const Reward& reward) {
    const std::string name = RewardHelper::GetRewardDescription(gameData, reward, Short).Icon;
    const Sprite sprite = ResourcesHelper::LoadSprite(name, Constants::IconsAtlasPath, false);
    // A reward without a sprite gets no icon, but its run still gets a label.
    if (!sprite) return;

    const Node& model = _iconTemplate->GetNode();
    Node& icon = model.Clone(model.Parent());
    icon.SetActive(true);
    icon.Require<Image>().SetSprite(sprite);
    _icons.emplace_back(KindOf(reward), icon);
}

std::vector<Node*> BankRewardsGroup::GetIcons(BankIconKind kind) const {
    std::vector<Node*> icons;
    for (const auto& [iconKind, icon] : _icons) {
        if (iconKind == kind && icon) icons.push_back(icon.Get());
    }
    return icons;
}

void BankRewardsPanel::Initialize(const GameData& gameData, std::span<const Reward> rewards) {
    std::vector<Reward> rubies, infinite, countable;

    // Ruby rewards are added up, so 100 and 50 show as one icon with "150". Without any rubies the
    // list stays empty and SetRewards hides the group.
    const int rubiesAmount = Reward::GetTotalAmountOfItemsInList(rewards, Constants::RubyItemId);
    if (rubiesAmount > 0) rubies.emplace_back(RewardType::Item, Constants::RubyItemId, rubiesAmount);

    for (const Reward& reward : rewards) {
        if (reward.Id == Constants::RubyItemId) continue;
        (RewardHelper::GetRewardDescription(gameData, reward, Short).IsInfinite ? infinite : countable)
            .push_back(reward);
    }

    _rubiesRewardGroup->SetRewards(gameData, rubies);
    _rubiesRewardGroup->SetLabel(UILocalizedTextData::CreateSimpleConstText(std::to_string(rubiesAmount)));
    ShowInGroup(_infiniteRewardGroup.Get(), gameData, infinite);
    ShowInGroup(_countableRewardGroup.Get(), gameData, countable);
}

// A single icon is filled up to five with copies placed under it; none, or two and more, are
// returned as they are. The copies are not remembered by the group, so each further call makes
// four new ones.
std::vector<Node*> BankRewardsPanel::GetAllRubyIcons() const {
    constexpr size_t ShowerSize = 5;

    std::vector<Node*> icons = GetIcons(BankIconKind::Ruby);
    if (icons.size() == 1) {
        while (icons.size() < ShowerSize) icons.push_back(&CopyIcon(icons.front()->Require<Image>()));
    }
    return icons;
}

std::vector<Node*> BankRewardsPanel::GetIcons(BankIconKind kind) const {
    std::vector<Node*> all;
    for (const BankRewardsGroup* group : GetNode().GetAllInChildren<BankRewardsGroup>())
        std::ranges::copy(group->GetIcons(kind), std::back_inserter(all));
    return all;
}

}  // namespace Kavro
