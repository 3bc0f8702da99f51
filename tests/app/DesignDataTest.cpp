/*
 * Boots the game and holds its design data against what ships with it. The first test gathers the
 * text keys that the templates name and looks each one up in the locale, then does the same for
 * sprites and sound clips. The second builds the levels of both chains by id. The checks are
 * EXPECT ones, so a single run lists all the gaps, each with the name or id at fault.
 */
#include "app/GameTest.h"
#include "core/files/ResourcesHelper.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "platform/storage/Resources.h"
#include "progress/items/RewardHelper.h"
#include "server/texts/LocaleManager.h"

namespace Kavro {
namespace {

using DesignData = GameTest;

TEST_F(DesignData, NamesOnlyTextsIconsAndClipsThatAreShipped) {
    game.Boot();
    const TemplatesData& templates = game.Session().GameData.Templates();

    std::vector<std::string> keys;
    // Takes the rows of a table and pointers to their text members, and adds one key for each
    // pair: three buildings with a name and a description give six keys.
    const auto collect = [&](const auto& rows, auto... columns) {
        for (const auto& row : rows) (keys.push_back(row.*columns), ...);
    };
    collect(templates.GetAllItemTemplates(), &ItemTemplate::Name);
    collect(templates.GetAllBoosterTemplates(), &BoosterTemplate::Description);
    collect(templates.GetAllBankTemplates(), &BankTemplate::Name);
    collect(templates.GetAllOfferPackTemplates(), &OfferPackTemplate::Name);
    collect(templates.GetAllBuildingsTemplates(), &BuildingTemplate::Name, &BuildingTemplate::Description);
    collect(templates.GetAllQuests(), &QuestTemplate::Name, &QuestTemplate::Description);
    collect(templates.GetAllCollections(), &CollectionTemplate::TextId);
    collect(templates.GetReturnVisitTemplates(), &ReturnVisitTemplate::Message);
    for (const TrickId trick : EnumValues<TrickId>()) keys.push_back(templates.GetTrickTemplate(trick).Description);
    for (const auto& page : templates.GetMatch3MechanicPreviewTemplates()) {
        keys.push_back(page.Name);
        keys.insert(keys.end(), page.Description.begin(), page.Description.end());
    }
    for (const std::string& key : keys) EXPECT_TRUE(LocaleManager::Instance().HasText(key)) << key;

    for (const ItemTemplate& item : templates.GetAllItemTemplates()) {
        EXPECT_TRUE(ResourcesHelper::SpriteExists(item.Icon, "Sprites/Icons")) << item.Icon;
        EXPECT_TRUE(ResourcesHelper::SpriteExists(item.IconBig, "Sprites/Icons")) << item.IconBig;
    }
    for (const QuestTemplate& quest : templates.GetAllQuests()) {
        for (const Reward& reward : quest.Rewards) {
            // Passed over before its description is asked for, so no icon is looked up for such a
            // reward.
            if (reward.Type == RewardType::PremiumAvatar) continue;
            const std::string icon = RewardHelper::GetRewardDescription(game.Session().GameData, reward).Icon;
            EXPECT_TRUE(ResourcesHelper::SpriteExists(icon, "Sprites/Icons")) << icon;
        }
    }
    for (const AvatarTemplate& avatar : templates.GetAllAvatarTemplates()) {
        EXPECT_TRUE(ResourcesHelper::SpriteExists(avatar.Icon, "Sprites/ProfileAvatars")) << avatar.Icon;
    }
    for (const SoundDataTemplate& sound : templates.SoundDataTemplates())
        EXPECT_TRUE(Resources::Exists(sound.ClipName)) << sound.ClipName;
}

TEST_F(DesignData, EveryLevelCanBeBuiltAndBothChainsCountFromZero) {
    game.Boot();
    const GameData& data = game.Session().GameData;

    for (const Match3LevelsData* chain : {&data.Match3Levels(), &data.Match3EasyLevels()}) {
        // Without this an empty chain would pass, as the loop below would have nothing to build.
        EXPECT_FALSE(chain->Levels.empty());
        // Ids run from 0 to the size less one, so a chain of three levels must build 0, 1 and 2.
        for (int id = 0; id < std::ssize(chain->Levels); ++id) EXPECT_NO_THROW(chain->GetLevelStructure(id)) << id;
    }
}

}  // namespace
}  // namespace Kavro
