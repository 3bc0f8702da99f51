#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "gamedata/ShippedGameData.h"
#include "platform/base/Enum.h"

namespace Kavro {
namespace {

// A win brings at most one material of each kind that its building yields (two at most) and one from the prize piece.
constexpr int MaterialsPerWinAtMost = 3;

// Receiving a trick's item unlocks it, so nothing that a player can be given before the level of its lesson may hold
// one: the lesson would come after the player had already used the trick.
class TrickLessons : public testing::Test {
protected:
    const TemplatesData& templates = ShippedGameData().Templates();

    std::optional<TrickId> TrickOf(const Reward& reward) const {
        if (reward.Type != RewardType::Item && reward.Type != RewardType::InfiniteItem) return std::nullopt;
        for (const TrickId trick : EnumValues<TrickId>()) {
            if (templates.GetTrickItemId(trick) == reward.Id) return trick;
        }
        return std::nullopt;
    }
    int LessonLevel(TrickId trick) const { return templates.GetTrickTemplate(trick).RequiresLevel; }
};

// The quests are paid in the order of the buildings, so the materials of every quest up to one are gathered first.
TEST_F(TrickLessons, NoQuestGivesATrickBeforeItsLessonCanHaveBeenMet) {
    int materials = 0;
    for (const BuildingTemplate& building : templates.GetAllBuildingsTemplates()) {
        for (const std::string& questId : building.QuestsToDisenchant) {
            const QuestTemplate& quest = *templates.GetQuestTemplate(questId);
            for (const Price& price : quest.RequiredItems) materials += price.Count;
            const int fewestWins = (materials + MaterialsPerWinAtMost - 1) / MaterialsPerWinAtMost;
            for (const Reward& reward : quest.Rewards) {
                if (const auto trick = TrickOf(reward)) {
                    EXPECT_GE(fewestWins, LessonLevel(*trick))
                        << questId << " may give " << reward.Id << " after " << fewestWins << " wins";
                }
            }
        }
    }
}

TEST_F(TrickLessons, TheDailyBonusGivesNoTrickBeforeItsLesson) {
    const int opensAt = std::stoi(templates.GetGameSetting(GameSettingId::DailyBonusLevelCondition));
    for (const int day : {0, 6}) {
        for (const Reward& reward : templates.GetDailyBonusSlotsTemplate(day)->RewardInSlots) {
            if (const auto trick = TrickOf(reward)) {
                EXPECT_GE(opensAt, LessonLevel(*trick)) << fmt::format("day {}: {}", day + 1, reward.Serialize());
            }
        }
    }
}

// A player may leave after the first level and come back a month later, before any lesson.
TEST_F(TrickLessons, NoReturnGiftGivesATrick) {
    for (const ReturnVisitTemplate& visit : templates.GetReturnVisitTemplates()) {
        for (const Reward& reward : visit.Rewards) {
            EXPECT_FALSE(TrickOf(reward)) << visit.Id << ": " << reward.Serialize();
        }
    }
}

// The prize piece first shows in the level that its setting names, on either chain.
TEST_F(TrickLessons, ThePrizePieceGivesNoTrickBeforeItsLesson) {
    const int firstShown = std::min(std::stoi(templates.GetGameSetting(GameSettingId::PrizePieceStartLevelEasy)),
                                    std::stoi(templates.GetGameSetting(GameSettingId::PrizePieceStartLevelHard)));
    for (const auto& [rewards, probability] : templates.GetPrizePieceRandomRewardsWithProbabilities()) {
        for (const Reward& reward : rewards) {
            if (const auto trick = TrickOf(reward)) {
                EXPECT_GE(firstShown, LessonLevel(*trick)) << reward.Serialize();
            }
        }
    }
}

}  // namespace
}  // namespace Kavro
