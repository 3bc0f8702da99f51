/*
 * Turns the state of A/B tests into plain values the game can act on: flags, a frame rate and a
 * chance. The public functions hand Read a test id with two variant names, and Read looks up both
 * the player's state and the test's template to choose between them. The caching switch and the
 * difficulty chance also use the test's parameters. Nothing is kept between calls.
 */
#include "progress/abtests/ABTestHelper.h"

#include "core/log/GameLogger.h"
#include "core/utils/Parsing.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"

namespace Kavro {

namespace {

/// A test with two variants.
struct Switch {
    const char* testId;
    const char* whenTrue;
    const char* whenFalse;
    bool outsideTest = false;
    bool forUnknownVariant = false;
};

// An unknown variant is logged and gives forUnknownVariant, not outsideTest, so the logs switch is
// on for a player outside its test but off for a variant it can't name.
bool Read(const GameData& gameData, const PlayerProgress& progress, const Switch& setting) {
    const ABTestState* state = progress.ABTestsState.GetABState(setting.testId);
    const ABTestTemplate* test = gameData.Templates().GetABTestSafe(setting.testId);
    if (!state || !test) return setting.outsideTest;

    // A finished test no longer uses the drawn variant: a player who drew "thirty" gets 60 frames
    // once fps_limit is finished with "sixty" as its default.
    const std::string& variant = state->IsActive() ? state->Variant : test->DefaultVariant;
    if (variant == setting.whenTrue) return true;
    if (variant == setting.whenFalse) return false;

    GameLogger::LogError("Unknown variant " + variant);
    return setting.forUnknownVariant;
}

}  // namespace

// Values are read in order, so a throw keeps those before it: if IsTownSettingsUICachingEnabled is
// missing, the first two flags hold what was given and the memory limit stays 0.
ABTownCachingParams::ABTownCachingParams(const OrderedMap<std::string, std::string>& parms) {
    const auto text = [&](const std::string& key) {
        if (!parms.contains(key)) throw std::out_of_range("missing " + key);
        return parms.at(key);
    };
    const auto flag = [&](const char* key) { return CommonUtils::GetBool(text(key)); };

    try {
        IsTownCachingEnabled = flag("IsTownCachingEnabled");
        IsTownMainUICachingEnabled = flag("IsTownMainUICachingEnabled");
        IsTownSettingsUICachingEnabled = flag("IsTownSettingsUICachingEnabled");
        IsMatch3MainUICachingEnabled = flag("IsMatch3MainUICachingEnabled");
        IsMatch3ResourcesPrefabsCachingEnabled = flag("IsMatch3ResourcesPrefabsCachingEnabled");
        IsMatch3ResourcesInstancesCachingEnabled = flag("IsMatch3ResourcesInstancesCachingEnabled");
        IsSEMainUICachingEnabled = flag("IsSEMainUICachingEnabled");
        CachingDisabledForDevicesLessThisMemory =
            CommonUtils::GetIntSafe(text("CachingDisabledForDevicesLessThisMemory"));
    } catch (const std::exception& error) {
        GameLogger::LogError(fmt::format("Invalid params in ab town caching: {}", error.what()));
    }
}

namespace ABTestHelper {

bool IsIntroVideoEnabled(const GameData& gameData, const PlayerProgress& progress) {
    return Read(gameData, progress, {IntroVideoEnabled_Id, IntroVideoEnabled_On, IntroVideoEnabled_Off});
}

int GetTargetFPS(const GameData& gameData, const PlayerProgress& progress) {
    return Read(gameData, progress, {FpsLimit_Id, FpsLimit_Thirty, FpsLimit_Sixty}) ? 30 : 60;
}

// Read asks for the new algorithm and the answer is turned round, so a player outside the test
// gets true.
bool IsOldRandomAlgorithm(const GameData& gameData, const PlayerProgress& progress) {
    return !Read(gameData, progress, {M3RandomAlgorithm_Id, M3RandomAlgorithm_New, M3RandomAlgorithm_Old});
}

bool IsLogsEnabled(const GameData& gameData, const PlayerProgress& progress) {
    return Read(gameData, progress, {LogsEnabled_Id, LogsEnabled_On, LogsEnabled_Off, true});
}

bool IsTownCachingEnabled(const GameData& gameData, const PlayerProgress& progress, ABTownCachingParams& parms) {
    const ABTestTemplate* test = gameData.Templates().GetABTestSafe(TownCaching_Id);
    // A player outside the test keeps what the caller put into parms. The "off" variant and a
    // finished test still overwrite it.
    if (test && progress.ABTestsState.ABTestExists(TownCaching_Id)) parms = ABTownCachingParams(test->Params);
    return Read(gameData, progress, {TownCaching_Id, TownCaching_On, TownCaching_Off});
}

float GetDiffucultyChance(const GameData& gameData, const PlayerProgress& progress, const LevelInfo& levelInfo) {
    if (!Read(gameData, progress, {DifficultyChance_Id, DifficultyChance_On, DifficultyChance_Off})) return 0;

    const TemplatesData& templates = gameData.Templates();
    // A chance found for this level wins, even 0. A negative one leads on to the test's parameter.
    if (const float chance = templates.GetDifficultyForLevel(levelInfo); chance >= 0) return chance;

    // The template can't be null here, as Read gives true for this test only after finding it. A
    // parameter of 25 becomes 0.25, a missing one 0.
    const std::optional<int> percent =
        templates.GetABTestSafe(DifficultyChance_Id)->GetIntParam(DifficultyChance_Param_Value);
    return static_cast<float>(percent.value_or(0)) / 100;
}

}  // namespace ABTestHelper

}  // namespace Kavro
