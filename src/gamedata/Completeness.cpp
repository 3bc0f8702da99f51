/*
 * Tests the templates by making reads the game relies on and letting them throw. Settings come
 * first, then consumables, then two buildings, and the first failure ends the run, so one
 * exception names one gap. Nothing is returned; LoadTemplatesData uses the outcome to keep a
 * stored copy or drop it for the shipped text.
 */
#include "gamedata/Completeness.h"

#include <algorithm>
#include <stdexcept>

#include "core/utils/Parsing.h"
#include "gamedata/TemplatesData.h"

namespace Kavro {
namespace {

void Require(bool holds, std::string_view what) {
    if (!holds) throw std::runtime_error(fmt::format("The design data lacks {}", what));
}

// Each setting is read the way its readers do, which throws as they would.
void ValidateSettings(const TemplatesData& templates) {
    // The values read are dropped; only an exception from the lookup or the parser counts.
    const auto readAll = [&](auto read, std::initializer_list<GameSettingId> ids) {
        for (const GameSettingId id : ids) read(templates.GetGameSetting(id));
    };
    // For these settings the lookup is the whole test, so text in any form passes.
    const auto anyText = [](std::string_view) {};

    using enum GameSettingId;
    readAll(CommonUtils::GetInt,
            {SecondsCountForRefillOneLife, MaxLivesCount, MaxPuzzlesCyclingActivatedInWeek, RubyOnStartCount,
             TrickHummerOnStartCount, TrickBombOnStartCount, TrickColorOnStartCount, TrickGloveOnStartCount,
             BoosterBombOnStartCount, BoosterCrossOnStartCount, BoosterLightningOnStartCount, TutorialBuildingsCount,
             PrizePieceStartLevelEasy, PrizePieceStartLevelHard, PrizePieceAttemptThreshold,
             CollectionsUnlockLevelCondition});
    readAll(CommonUtils::GetFloat,
            {PrizePiecePeriod, PrizePieceStartChance, PrizePieceFinalChance, PrizePieceConvertBlockerChance});
    readAll(CommonUtils::GetBool, {IsPuzzlesCyclingEnabled, IsPrizePieceEnabled});
    readAll(CommonUtils::GetPrice, {ExtraTurnsInMatch3Price, ExtraBombTicksPrice});
    readAll(CommonUtils::GetReward, {HardLevelRewardPuzzles, HardLevelRewardPuzzlesLockdown});
    readAll(anyText, {GameDataVersion, DailyBonusBuildingCondition, DailyBonusLevelCondition,
                      FBConnectButtonAppearPeriodSeconds});
}

// Every change of an item is valued by these offers.
void ValidateConsumables(const TemplatesData& templates) {
    for (const TrickId id : EnumValues<TrickId>()) templates.GetTrickTemplate(id);
    for (const MateId id : EnumValues<MateId>()) templates.GetMateTemplate(id);
    // This lookup's result can be tested, so Require checks it; the two loops above fail only if
    // their lookups throw.
    for (const BoosterId id : EnumValues<BoosterId>()) Require(templates.GetBoosterTemplate(id), "a booster");

    const auto& offers = templates.GetAllShopOffers();
    Require(std::ranges::count(offers, ShopOfferType::Lives, &ShopOfferTemplate::Type) > 0, "an offer of lives");
    // The empty test must come first, since front() on an empty list is undefined. Only the first
    // reward is weighed: counts of 0 and 5 fail, 5 and 0 pass.
    for (const ShopOfferTemplate& offer : offers)
        Require(!offer.Rewards.empty() && offer.Rewards.front().Count > 0, "a reward for " + offer.Id);
}

}  // namespace

void ValidateCompleteness(const TemplatesData& templates) {
    ValidateSettings(templates);
    ValidateConsumables(templates);
    // Either id missing gives the same message.
    Require(templates.BuildingExists("1") && templates.BuildingExists("2"), "the buildings of a new player");
}

}  // namespace Kavro
