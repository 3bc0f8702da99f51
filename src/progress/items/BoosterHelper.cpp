/*
 * Decides which boosters and tricks are open to the player, picks a booster to suggest after
 * repeated losses, and keeps the list of selected boosters. The unlock rules combine saved flags
 * with thresholds from the design data. The hint builds on them: it filters the boosters by unlock
 * state and stock, then draws one of those left. Selection stands apart from this and checks no
 * unlock rule; it changes its list and publishes an event.
 */
#include "progress/items/BoosterHelper.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <stdexcept>

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/utils/Parsing.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"

namespace Kavro {

namespace {

constexpr int LevelThatUnlocksAllBoosters = 37;
constexpr int LossesBeforeHint = 3;

// Ties a booster to its item, to the tutorial flag that shows it was introduced, and to the
// setting its stock is compared with for a hint. The flag is a pointer to member, so one table
// serves every TutorialsState.
struct BoosterRules {
    const char* ItemId;
    bool TutorialsState::*Introduced;
    GameSettingId StartCount;
};

// By BoosterId and by TrickId.
constexpr std::array<BoosterRules, 3> Boosters{{
    {"blast", &TutorialsState::UnlockBlastTutorialCompleted, GameSettingId::BoosterBombOnStartCount},
    {"star", &TutorialsState::UnlockStarTutorialCompleted, GameSettingId::BoosterCrossOnStartCount},
    {"lightning", &TutorialsState::UnlockLightningTutorialCompleted, GameSettingId::BoosterLightningOnStartCount},
}};
// The position is the TrickId's number, so the order here must follow that enum.
constexpr std::array TrickIntroduced{
    &TutorialsState::TrickHummerTutorialCompleted,
    &TutorialsState::TrickBombTutorialCompleted,
    &TutorialsState::TrickColorTutorialCompleted,
    &TutorialsState::TrickGloveTutorialCompleted,
};

// Throws std::out_of_range for an id beyond the table.
const BoosterRules& RulesOf(BoosterId id) {
    return Boosters.at(static_cast<size_t>(id));
}

const BoosterTemplate& TemplateOf(const GameData& gameData, BoosterId id) {
    const BoosterTemplate* found = gameData.Templates().GetBoosterTemplate(id);
    if (!found) throw std::out_of_range("The design data has no booster " + EnumName(id));
    return *found;
}

// An infinite booster needs no suggesting, so it ranks below all others.
int StockOf(const PlayerProgress& progress, BoosterId id) {
    const auto& itemId = BoosterHelper::GetBoosterItemId(id);
    return progress.Items.IsInfinite(itemId) ? -1 : progress.Items.GetItemCount(itemId);
}

}  // namespace

bool BoosterHelper::IsBoosterUnlocked(const PlayerProgress& progress, const GameData& gameData, BoosterId id) {
    // From this level on, neither the flags nor the design data are consulted, so a missing
    // template does not matter.
    if (progress.Match3Levels.NextLevelId >= LevelThatUnlocksAllBoosters) return true;
    if (BoosterTutorialCompleted(progress, id) || IsBoosterUnlock(progress, id)) return true;

    // The threshold is inclusive: with RequiresBuilding 4, the fourth disenchanted building
    // unlocks the booster.
    return BuildingsHelper::GetDisenchantedBuildingsCount(progress) >= TemplateOf(gameData, id).RequiresBuilding;
}

bool BoosterHelper::BoosterTutorialCompleted(const PlayerProgress& progress, BoosterId id) {
    return progress.TutorialsState.*RulesOf(id).Introduced;
}

bool BoosterHelper::IsBoosterUnlock(const PlayerProgress& progress, BoosterId id) {
    return progress.BonusesState.IsUnlocked(GetBoosterItemId(id));
}

// One booster that is unlocked but not yet introduced is enough, and this also holds back the hint
// for the others.
bool BoosterHelper::IsBoosterTutorialNeeded(const PlayerProgress& progress, const GameData& gameData) {
    return std::ranges::any_of(EnumValues<BoosterId>(), [&](BoosterId id) {
        return IsBoosterUnlocked(progress, gameData, id) && !BoosterTutorialCompleted(progress, id);
    });
}

std::optional<BoosterId> BoosterHelper::GetBoosterUseHint(const PlayerProgress& progress, const GameData& gameData,
                                                          bool isLossUncounted) {
    // A level that is still running has been lost too, but is not counted yet.
    const int losses = progress.Match3Levels.LoseInRowCount + (isLossUncounted ? 1 : 0);
    // Two counted losses plus the uncounted one make 3, which reaches the limit.
    if (losses < LossesBeforeHint || IsBoosterTutorialNeeded(progress, gameData)) return std::nullopt;

    std::vector<BoosterId> candidates;
    for (const BoosterId id : EnumValues<BoosterId>()) {
        if (!IsBoosterUnlocked(progress, gameData, id)) continue;
        const int startCount = CommonUtils::GetInt(gameData.Templates().GetGameSetting(RulesOf(id).StartCount));
        // The comparison is strict: with a start count of 3, a stock of 3 is no candidate and 4
        // is. The -1 of an infinite booster stays below any start count from zero up.
        if (StockOf(progress, id) > startCount) candidates.push_back(id);
    }

    if (candidates.empty()) return std::nullopt;
    return GetRandomBoosterForHint(progress, std::move(candidates));
}

// Needs at least one candidate to draw from; GetBoosterUseHint returns before the call when it has
// none.
BoosterId BoosterHelper::GetRandomBoosterForHint(const PlayerProgress& progress, std::vector<BoosterId> candidates) {
    // Only a draw of 0 narrows the list to the best-stocked boosters; otherwise all candidates
    // stay in.
    if (GlobalRandom().NextRange(0, 2) == 0) {
        int most = -1;
        for (const BoosterId id : EnumValues<BoosterId>()) most = std::max(most, StockOf(progress, id));

        // The best-stocked booster may be no candidate at all.
        const auto isPoorer = [&](BoosterId id) { return StockOf(progress, id) < most; };
        // With candidates blast 5, star 9 and lightning 9, blast is dropped. With candidates blast
        // 5 and star 4 while lightning holds 9 without being one, both are poorer and both stay,
        // since erasing them would leave nothing to draw from.
        if (!std::ranges::all_of(candidates, isPoorer)) std::erase_if(candidates, isPoorer);
    }
    return RandomUtils::GetRandomElementFromList(GlobalRandom(), candidates);
}

std::string BoosterHelper::GetBoosterItemId(BoosterId id) {
    return RulesOf(id).ItemId;
}

// Goes by the fixed table, so it needs no game data, unlike IsBoosterWithItemId, which searches
// the templates.
bool BoosterHelper::IsBooster(std::string_view itemId) {
    return std::ranges::count(Boosters, itemId, &BoosterRules::ItemId) > 0;
}

bool BoosterHelper::IsBoosterWithItemId(const GameData& gameData, std::string_view itemId) {
    return std::ranges::count(gameData.Templates().GetAllBoosterTemplates(), itemId, &BoosterTemplate::ItemId) > 0;
}

BoosterId BoosterHelper::GetBoosterIdByItemId(const GameData& gameData, std::string_view itemId) {
    for (const BoosterTemplate& booster : gameData.Templates().GetAllBoosterTemplates()) {
        if (booster.ItemId == itemId) return booster.BoosterId;
    }
    // An unknown item is an error here, so callers that are unsure should ask IsBoosterWithItemId
    // first, which searches the same templates.
    throw std::invalid_argument(fmt::format("Item with Id ${} is not a booster", itemId));
}

const ItemTemplate& BoosterHelper::GetItemTemplateByBoosterId(const GameData& gameData, BoosterId id) {
    return gameData.Templates().GetItemTemplate(TemplateOf(gameData, id).ItemId);
}

bool TrickHelper::IsSagaTrickUnlocked(const PlayerProgress& progress, const GameData& gameData, int levelId,
                                      TrickId id) {
    // The level's own id counts, not the player's progress, and the limit is inclusive: a trick
    // with RequiresLevel 12 is open in level 12. A trick opened by its flags is so in every level.
    return IsSeTrickUnlocked(progress, id) || levelId >= gameData.Templates().GetTrickTemplate(id).RequiresLevel;
}

// Takes no level, so only the tutorial flag or an explicit unlock opens a trick here.
bool TrickHelper::IsSeTrickUnlocked(const PlayerProgress& progress, TrickId id) {
    return IsTrickTutorialCompleted(progress, id) || IsTrickUnlock(progress, id);
}

bool TrickHelper::IsTrickTutorialCompleted(const PlayerProgress& progress, TrickId id) {
    return progress.TutorialsState.*TrickIntroduced.at(static_cast<size_t>(id));
}

bool TrickHelper::IsTrick(std::string_view itemId) {
    // GetTrickItemId turns each TrickId into its item id before the comparison.
    return std::ranges::count(EnumValues<TrickId>(), itemId, GetTrickItemId) > 0;
}

void SelectedBoosters::SelectBooster(BoosterId id) {
    // A repeated selection publishes nothing, so each id is in the list at most once and each
    // event stands for a real change.
    if (IsBoosterSelected(id)) return GameLogger::LogWarning(fmt::format("Booster: {} double select", id));

    _boosters.push_back(id);
    // Published after the list has changed, so a listener that asks IsBoosterSelected gets the new
    // state.
    GlobalEventManager::Publish(BoosterSelectedEvent{id});
}

void SelectedBoosters::DeselectBooster(BoosterId id) {
    // The number of erased entries doubles as the test for whether the booster was selected.
    if (std::erase(_boosters, id) == 0) {
        return GameLogger::LogWarning(fmt::format("Can't deselect Booster: {} because not selected", id));
    }
    GlobalEventManager::Publish(BoosterDeselectedEvent{id});
}

bool SelectedBoosters::IsBoosterSelected(BoosterId id) const {
    return std::ranges::count(_boosters, id) > 0;
}

// Lists the boosters in the order of selection; with none selected the text is empty.
std::string SelectedBoosters::ToString() const {
    return fmt::format("{}", fmt::join(_boosters, ", "));
}

}  // namespace Kavro
