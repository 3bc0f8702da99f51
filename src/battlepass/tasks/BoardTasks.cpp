/*
 * Scores the tasks that are done on the match-3 board. Some models read their number from the
 * level's statistics when it is won; others count events while the level runs and hold the sum in
 * a field until the win. Both kinds hand the result to AddTaskScore from OnLevelWin, so these
 * handlers save nothing before a win. Tasks with a threshold read it from the config's parameters
 * at construction and show it in their description beside the count.
 */
#include "battlepass/tasks/BoardTasks.h"

#include <algorithm>
#include <typeindex>

#include "core/Constants.h"
#include "core/utils/Parsing.h"
#include "match3/engine/chips/ColorModels.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/mechanics/blockers/Layers.h"
#include "match3/mechanics/blockers/Obstacles.h"
#include "match3/mechanics/ravens/ChipModelRaven.h"
#include "match3/mechanics/webs/WebModels.h"

namespace Kavro {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A task configured without parameters gets a threshold of 0.
int Parameter(const BPTask& task) {
    return CommonUtils::GetInt(task.Parameters.value_or("0"));
}

}  // namespace

UILocalizedTextData BPColorChipTaskModel::GetDescriptionText() const {
    // The word carries the colour, so a RED chip asks for the text of color_red and each colour
    // needs a text of its own.
    return DescriptionWith("color_" + Lower(EnumName(_color)));
}

void BPColorChipTaskModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics,
                                      const Match3::MateData*) {
    if (!statistics) return;
    const int destroyed = statistics->GameElementStatistics.GetColorDestroyedCount(_color, false);
    // A win without such chips leaves the saved state untouched.
    if (destroyed > 0) AddTaskScore(destroyed);
}

bool BPBlockersTaskModel::IsBlocker(const Match3::ChipModelBase& chip) {
    using namespace Match3;
    // Types are compared exactly, by the chip's runtime type. A class derived from a listed one
    // does not count as a blocker until it is listed itself.
    static const std::type_index BLOCKERS[] = {
        typeid(ChipModelChain),          typeid(ChipModelIce),        typeid(ChipModelMultiLevelGlass),
        typeid(ChipModelLens),           typeid(ChipModelCogwheel),   typeid(ChipModelBlack),
        typeid(ChipModelStone),          typeid(ChipModelColorStone), typeid(ChipModelSimpleSpiderWeb),
        typeid(ChipModelMetalSpiderWeb), typeid(ChipModelBlackStone), typeid(ChipModelRaven)};
    return std::ranges::find(BLOCKERS, std::type_index(typeid(chip))) != std::end(BLOCKERS);
}

void BPBlockersTaskModel::OnEvent(const Match3::Match3OnChipModelDestroyedEvent& e) {
    // An event without a chip is passed over before the chip is dereferenced.
    if (e.ChipModel && IsBlocker(*e.ChipModel)) ++_pendingScore;
}

void BPBlockersTaskModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*, const Match3::MateData*) {
    if (_pendingScore > 0) AddTaskScore(_pendingScore);
}

UILocalizedTextData BPBoostersTaskModel::GetDescriptionText() const {
    return DescriptionWith(_type ? "boosters_" + Lower(EnumName(*_type)) : std::string("boosters"));
}

void BPBoostersTaskModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics,
                                     const Match3::MateData*) {
    if (!statistics) return;
    const auto& elements = statistics->GameElementStatistics;
    int destroyed = 0;
    if (_type) {
        destroyed = elements.GetBonusDestroyedCount(*_type);
    } else {
        // With 2 blasts, 1 star and no lightning destroyed, the task for any booster gains 3,
        // while the one for stars gains 1.
        for (const BonusType type : {BonusType::BLAST, BonusType::STAR, BonusType::LIGHTNING})
            destroyed += elements.GetBonusDestroyedCount(type);
    }
    if (destroyed > 0) AddTaskScore(destroyed);
}

void BPBoostersStartTaskModel::OnEvent(const Match3StateEnteredEvent&) {
    // Cleared before the checks, so a level entered without a match-3 core or context does not
    // inherit the number from the level before.
    _boostersUsed = 0;
    if (!Match3::M3Core::IsMatch3()) return;
    // The number is taken on entry and kept for the win, so later changes to the selection are not
    // seen.
    if (const auto& context = Match3::M3Core::Instance().Context)
        _boostersUsed = static_cast<int>(context->SelectedBoosters.size());
}

void BPBoostersStartTaskModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*,
                                          const Match3::MateData*) {
    if (_boostersUsed > 0) AddTaskScore(_boostersUsed);
}

BPDestroyByLightningTaskModel::BPDestroyByLightningTaskModel(GameSession& session, std::shared_ptr<BPStateData> state,
                                                             const BPTask& task, std::optional<std::string> id)
    : BPBaseTaskModel(session, std::move(state), task, std::move(id)), _minAmount(Parameter(task)) {}

UILocalizedTextData BPDestroyByLightningTaskModel::GetDescriptionText() const {
    // Two numbers go into the text: the threshold at placeholder 0 here, and the task's Count at N
    // in DescriptionWith.
    return DescriptionWith(EnumName(Type),
                           {ReplaceTextDataConst(Constants::SubstringToReplace_0, std::to_string(_minAmount))});
}

void BPDestroyByLightningTaskModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*,
                                               const Match3::MateData*) {
    if (_winScore > 0) AddTaskScore(_winScore);
}

BPCompleteWithTurnsTaskModel::BPCompleteWithTurnsTaskModel(GameSession& session, std::shared_ptr<BPStateData> state,
                                                           const BPTask& task, std::optional<std::string> id)
    : BPBaseTaskModel(session, std::move(state), task, std::move(id)), _turns(Parameter(task)) {}

UILocalizedTextData BPCompleteWithTurnsTaskModel::GetDescriptionText() const {
    return DescriptionWith(EnumName(Type),
                           {ReplaceTextDataConst(Constants::SubstringToReplace_0, std::to_string(_turns))});
}

void BPCompleteWithTurnsTaskModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics,
                                              const Match3::MateData*) {
    // The bound is inclusive: with a threshold of 5, a win with 5 turns left adds one and a win
    // with 4 adds nothing. Turns beyond the threshold earn no more.
    if (statistics && statistics->TurnsLeft >= _turns) AddTaskScore(1);
}

BPDestroyBonusesPerTurnTaskModel::BPDestroyBonusesPerTurnTaskModel(GameSession& session,
                                                                   std::shared_ptr<BPStateData> state,
                                                                   const BPTask& task, std::optional<std::string> id)
    : BPBaseTaskModel(session, std::move(state), task, std::move(id)), _count(Parameter(task)) {}

UILocalizedTextData BPDestroyBonusesPerTurnTaskModel::GetDescriptionText() const {
    return DescriptionWith(EnumName(Type),
                           {ReplaceTextDataConst(Constants::SubstringToReplace_0, std::to_string(_count))});
}

void BPDestroyBonusesPerTurnTaskModel::OnEvent(const Match3::Match3OnChipModelDestroyedEvent& e) {
    // The cast gives null for a null chip as well as for other kinds, so neither is counted.
    // Unlike the blockers' exact match, it accepts classes derived from the bonus base.
    if (dynamic_cast<const Match3::ChipModelBonusBase*>(e.ChipModel)) ++_bonusesDestroyed;
}

void BPDestroyBonusesPerTurnTaskModel::CloseTurn() {
    // A turn has to go beyond the parameter, not just meet it. With 2, turns of 3, 2 and 4 bonuses
    // gain 1, 0 and 1. The size of the excess does not matter.
    if (_bonusesDestroyed > _count) ++_gainedScore;
    // Without this, bonuses of one turn would help the next one over the threshold.
    _bonusesDestroyed = 0;
}

void BPDestroyBonusesPerTurnTaskModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*,
                                                  const Match3::MateData*) {
    // The winning turn may still be open, so it is closed before the score is read; otherwise its
    // bonuses would be left out.
    CloseTurn();
    if (_gainedScore > 0) AddTaskScore(_gainedScore);
}

}  // namespace Kavro
