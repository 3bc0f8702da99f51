// A bundle's rewards as three groups of icons: the rubies, what lasts a time, and what is counted.
#pragma once

#include <span>
#include <vector>

#include "gamedata/Reward.h"
#include "platform/draw/Image.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

class GameData;

// Decides where an icon flies after a purchase.
enum class BankIconKind { Ruby, Life, Other };

// Icons with their amount after them.
class BankRewardsGroup : public UIElement {
public:
    // Replaces what it showed, and hides it when there are no rewards. One without a sprite gets no icon. The amount is
    // the label's, after all the icons.
    void SetRewards(const GameData& gameData, std::span<const Reward> rewards);
    // The same, each run of rewards of one count followed by that count: one amount for the icons of a bundle that
    // gives the same of each, and never the first reward's count for a later one of another.
    void SetRewardsWithAmounts(const GameData& gameData, std::span<const Reward> rewards);
    void SetLabel(UILocalizedTextData text) { _labelText->Initialize(std::move(text)); }

    std::vector<Node*> GetIcons(BankIconKind kind) const;

private:
    void AddRewardIcon(const GameData& gameData, const Reward& reward);

    Ref<LocalizedText> _labelText{this, "amount"};
    std::vector<Handle<Node>> _moreLabels;
    Ref<Image> _iconTemplate{this, "iconTemplate"};
    std::vector<std::pair<BankIconKind, Handle<Node>>> _icons;
};

class BankRewardsPanel : public UIElement {
public:
    void Initialize(const GameData& gameData, std::span<const Reward> rewards);

    // The one ruby icon is joined by four copies, to make a shower.
    std::vector<Node*> GetAllRubyIcons() const;
    std::vector<Node*> GetAllLifeIcons() const { return GetIcons(BankIconKind::Life); }
    std::vector<Node*> GetAllOtherItemsIcons() const { return GetIcons(BankIconKind::Other); }

private:
    std::vector<Node*> GetIcons(BankIconKind kind) const;

    Ref<BankRewardsGroup> _rubiesRewardGroup{this, "rubies"};
    Ref<BankRewardsGroup> _infiniteRewardGroup{this, "infinite", RefNeed::Optional};
    Ref<BankRewardsGroup> _countableRewardGroup{this, "countable", RefNeed::Optional};
};

// A shown picture of the same sprite and size, lying on top of the icon.
Node& CopyIcon(const Image& icon);

}  // namespace Kavro
