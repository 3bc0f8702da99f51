/*
 * Turns the text of an old save into the JSON text of a new progress. The text is repaired,
 * checked for declarations and parsed, and then 29 named steps run in a fixed order on one shared
 * PlayerProgress. Order matters, because later steps read what earlier ones left: the lives step
 * reads InitClientVersion, and ChangePurgeToGlove works on converted item counts. A std::exception
 * from a step is reported and the next step still runs, but a failure in the "critical" list means
 * that no save is returned.
 */
#include "legacy/AirToVelqorMigrateHelper.h"

#include <fmt/format.h>
#include <map>

#include "core/Constants.h"
#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/utils/CommonUtils.h"
#include "legacy/MigrationReading.h"
#include "legacy/OldSaveFiles.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"

namespace Kavro {

void MigrationReading::SkipRecord(std::string_view step, std::string_view record, std::string_view reason) {
    // What is skipped came from outside and may be of any length; the log keeps its start.
    constexpr std::size_t shown = 200;
    GameLogger::LogWarning(fmt::format("[AirToVelqorMigrateHelper] {0}: skipped {1}: {2}", step.substr(0, shown),
                                       record.substr(0, shown), reason.substr(0, shown)),
                           LogTag::Migrate);
}

namespace AirToVelqorMigrateHelper {

// Holds this client's own version until a conversion sets it; being global, it keeps that value
// afterwards. ConvertLivesParams compares its major number, so the step that sets it has to stay
// ahead of that one.
Version InitClientVersion = Constants::ClientVersion;

namespace {

struct StepList {
    // Compared by text with "critical" in ConvertStateAirToVelqor, so renaming that list in one
    // place alone would let a conversion succeed in spite of its failures.
    std::string_view group;
    std::vector<Step> steps;
};

#define KAVRO_STEP(name) \
    Step {               \
#name, name      \
    }

std::vector<StepList> BuildStepLists() {
    return {
        {"critical",
         {KAVRO_STEP(ConvertCommonParams), KAVRO_STEP(ConvertLivesParams), KAVRO_STEP(ConvertItemsParams),
          KAVRO_STEP(ConvertBuildingsParams), KAVRO_STEP(FixMultipleEnchantedBuildings),
          KAVRO_STEP(ConvertOffersParams), KAVRO_STEP(ConvertLevelsParams), KAVRO_STEP(ConvertPaymentParams),
          KAVRO_STEP(ConvertPuzzleParams), KAVRO_STEP(ConvertTutorialParams), KAVRO_STEP(ConvertChargesParams),
          KAVRO_STEP(ConvertSessionParams), KAVRO_STEP(ConvertWinsParams), KAVRO_STEP(ConvertMatesParams),
          KAVRO_STEP(ConvertCollectionsParams), KAVRO_STEP(ConvertOrangesParams), KAVRO_STEP(ConvertClansParams),
          KAVRO_STEP(ConvertPremiumAvatars)}},
        {"minor",
         {KAVRO_STEP(ConvertSettingsParams), KAVRO_STEP(ConvertPrizePieceParams), KAVRO_STEP(ConvertDailyBonusParams),
          KAVRO_STEP(ConvertRateUsParams), KAVRO_STEP(ConvertProfileParams), KAVRO_STEP(ConvertRateDataParams),
          KAVRO_STEP(ConvertLegacySyncParams)}},
        {"post migration",
         {KAVRO_STEP(CheckBuildingForDisenchant), KAVRO_STEP(ChangePurgeToGlove),
          KAVRO_STEP(MigrateFromEasySagaBalance), KAVRO_STEP(MigrateSpecialBundleData)}},
    };
}

#undef KAVRO_STEP

std::string VersionText() {
    return Constants::ClientVersion.ToString();
}

// Takes the name without its ampersand and semicolon. The five names that XML defines itself pass,
// and so do character references: #65 and #x41 do, while #, #x and #X41 do not, the last because
// the hexadecimal mark must be a small x.
bool IsPredefinedEntity(std::string_view name) {
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") return true;
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    return !digits.empty() && std::ranges::all_of(digits, [hex](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || (hex && std::isxdigit(static_cast<unsigned char>(c)));
    });
}

// The save comes from outside the game: a document type could define entities that grow without bound or name
// files, so neither is taken.
void RefuseDeclarations(std::string_view text) {
    if (text.find("<!DOCTYPE") != std::string_view::npos || text.find("<!ENTITY") != std::string_view::npos)
        throw XmlException("Old save refused: it declares a document type");
    // Every ampersand has to open an allowed reference; one that names something else, or that has
    // no semicolon after it, throws.
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        const std::size_t end = text.find(';', at);
        if (end == std::string_view::npos || !IsPredefinedEntity(text.substr(at + 1, end - at - 1)))
            throw XmlException("Old save refused: it refers to an entity");
    }
}

}  // namespace

// The map is built on first use, so steps can be registered during static initialization in
// whatever order. Its nodes do not move, so a returned reference stays valid when other names are
// added; asking for an unknown name adds an empty list under it.
std::vector<Step>& FeatureSteps(std::string_view stepName) {
    static std::map<std::string, std::vector<Step>, std::less<>> steps;
    const auto found = steps.find(stepName);
    return found != steps.end() ? found->second : steps[std::string(stepName)];
}

bool IsAirFormat(std::string_view text) {
    return text.starts_with("<State xmlns:fx");
}

std::optional<std::string> LoadAirStateFile(const GameData&) {
    return AirLocalStateFileUtils::LoadAirSaveFile();
}

// Rebuilds the content of the first seLevels element with an underscore before each attribute:
// 12345="3" 678="1" becomes _12345="3" _678="1". Names that do not begin with a digit get the
// underscore too, and a text without both tags stays as it was.
void PreParseActions(std::string& text) {
    constexpr std::string_view open = "<seLevels>", close = "</seLevels>";
    const std::size_t begin = text.find(open);
    if (begin == std::string::npos) return;
    const std::size_t inner = begin + open.size();
    const std::size_t end = text.find(close, inner);
    if (end == std::string::npos) return;

    std::string old = text.substr(inner, end - inner);
    for (std::string_view drop : {"<b:Uints", "/>", "\r", "\n"}) {
        for (std::size_t at = old.find(drop); at != std::string::npos; at = old.find(drop, at))
            old.erase(at, drop.size());
    }
    std::string repaired = "<b:Uints ";
    std::size_t at = 0;
    while (at < old.size()) {
        const std::size_t blank = old.find_first_of(" \t", at);
        const std::string_view piece =
            std::string_view(old).substr(at, blank == std::string::npos ? old.size() - at : blank - at);
        // Runs of blanks give empty pieces. The shortest pair that is kept has five characters, as
        // a="1" has; 1="" has four and is dropped.
        if (piece.size() >= 5) repaired.append("_").append(piece).append(" ");
        if (blank == std::string::npos) break;
        at = blank + 1;
    }
    repaired += "/>";
    text.replace(inner, end - inner, repaired);
}

void CheckEqualityOfUserIds(const std::optional<std::string>& flashVersion, const std::optional<std::string>& airUserId,
                            const std::string& velqorUserId) {
    // A save without a user id is never equal to the device's id, so it is reported too, with an
    // empty id. The conversion goes on either way.
    if (airUserId == velqorUserId) return;
    GameLogger::LogError(
        fmt::format("Air user id != velqor user id: air: {0} velqor: {1}", airUserId.value_or(""), velqorUserId),
        LogTag::Migrate);
    AnalyticsHelper::SendMigrationNotEqualUserIds(flashVersion.value_or(""), airUserId.value_or(""), velqorUserId);
}

// The repair comes before the parse because an XML name must not begin with a digit, and the
// declaration check comes before it so that the parser never meets a document type. What these
// throw goes to the caller.
std::optional<std::string> ConvertStateAirToVelqor(std::string text, const GameData& gameData) {
    PreParseActions(text);
    RefuseDeclarations(text);
    const XmlElement root = XmlElement::Parse(text);
    if (!root) return std::nullopt;
    return ConvertStateAirToVelqor(root, gameData);
}

std::optional<std::string> ConvertStateAirToVelqor(const XmlElement& root, const GameData& gameData) {
    std::optional<std::string> flashVersion;
    // The version labels the reports and nothing else here, so a failed read becomes "unknown" and
    // the conversion goes on. The user id below has no such guard: if reading it throws, no step
    // runs.
    try {
        flashVersion = MigrationReading::Text(root, "currentVersion");
    } catch (const std::exception&) {
        flashVersion = "unknown";
    }
    const std::optional<std::string> airUserId = MigrationReading::Text(root, "userID");
    CheckEqualityOfUserIds(flashVersion, airUserId, DeviceHelper::GetDeviceId());
    AnalyticsHelper::SendAirToVelqorMigrationStarted(flashVersion.value_or(""));

    const std::vector<StepList> lists = BuildStepLists();
    PlayerProgress progress(airUserId.value_or(""));
    bool criticalFailed = false;
    int allSteps = 0, succeeded = 0;
    for (const StepList& list : lists) {
        for (const Step& step : list.steps) {
            ++allSteps;
            std::string group;
            try {
                step.run(root, progress, gameData);
                ++succeeded;
            } catch (const std::exception& error) {
                group = list.group;
                // The loop goes on after a critical failure, so each step is still reported. What
                // a step wrote before it threw stays in the progress.
                criticalFailed |= list.group == "critical";
                GameLogger::LogError(fmt::format("[AirToVelqorMigrateHelper] State migration error: \ntype = {0}, "
                                                 "step = {1}, \nerror = {2}, \nstacktrace = {3}",
                                                 group, step.name, error.what(), typeid(error).name()),
                                     LogTag::Migrate);
            }
            AnalyticsHelper::SendAirToVelqorMigrationStepResult(flashVersion.value_or(""), std::string(step.name),
                                                                group, group.empty());
        }
    }

    AnalyticsHelper::SendAirToVelqorMigrationFinished(flashVersion.value_or(""), !criticalFailed, allSteps, succeeded);
    GameLogger::Log(criticalFailed ? "A2U Migration failed" : "A2U Migration succeed", LogTag::A2UMigrate);
    // A failed conversion leaves this client's version under the key, and a later successful one
    // removes it.
    if (criticalFailed) {
        PlayerPrefs::SetString(FailedMigrationVersionKey, VersionText());
        return std::nullopt;
    }
    PlayerPrefs::DeleteKey(FailedMigrationVersionKey);
    return progress.Serialize();
}

}  // namespace AirToVelqorMigrateHelper
}  // namespace Kavro
