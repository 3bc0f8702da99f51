/*
 * Binds the data members of the service rows to their fields and refuses rows whose content breaks
 * a rule. Each Describe pairs a key with a field, so a key must stay spelled as the data has it,
 * and IsReading tells whether the fields are being filled. For a row read from data, ValidateSelf
 * has to come after Describe, because it judges the filled fields. Most checks report through the
 * template base; the A/B test throws texts of its own and also answers questions about its running
 * time and parameters.
 */
#include "gamedata/templates/ServiceTemplates.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/ThreadHelper.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"

namespace Kavro {

void GameSettingTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("GameSettingId", GameSettingId, JsonForm::Name);
    fields.Add("Value", Value);
}

void FeatureAvailableTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Available", Available);
    fields.Add("Name", Name, JsonForm::Name);
}

void SoundDataTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("SoundId", SoundId, JsonForm::Name);
    fields.Add("RepeatingType", RepeatingType, JsonForm::Name);
    fields.Add("ClipName", ClipName);
    fields.Add("OneShot", OneShot);
    fields.Add("Loop", Loop);
    fields.Add("Type", Type);
    fields.Add("Volume", Volume);
}

void SoundDataTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(Id);
    ValidateStringNotEmpty(ClipName);
}

void Match3MechanicPreviewTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("FlashId", FlashId);
    fields.Add("Name", Name);
    fields.Add("Description", Description);
    fields.Add("Icon", Icon);
    fields.Add("PreviewPrefabName", PreviewPrefabName);
    // An empty vector looks the same whether the member was null, missing or an empty list, so
    // null is noted separately for ValidateSelf. The guard keeps a later write from clearing the
    // flag, as IsNull gives false when not reading.
    if (fields.IsReading()) _descriptionNull = IsNull(fields, "Description");
}

void Match3MechanicPreviewTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(Name);
    ValidateStringNotEmpty(Icon);
    ValidateStringNotEmpty(PreviewPrefabName);
    ValidateNotNull(!_descriptionNull);

    // Sprites can only be looked up on the main thread.
    if (ThreadHelper::IsMainThread() && !ResourcesHelper::SpriteExists(Icon, Constants::IconsAtlasPath)) {
        // Only logged, so a row whose icon has no sprite still counts as valid.
        GameLogger::LogError("No Icon for Match3MechanicPreviewTemplate: " + Icon);
    }
}

void CustomLoadingScreenTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("BackgroundType", BackgroundType);
    fields.Add("StartDate", StartDate, JsonCustomConverterDate());
    fields.Add("EndDate", EndDate, JsonCustomConverterDate());
}

void CustomLoadingScreenTemplate::ValidateSelf() const {
    // A start equal to the end is accepted; only an end before the start is refused.
    ValidateTimePeriod(StartDate, EndDate);
    ValidateStringNotEmpty(BackgroundType);
}

// The clock is read once, so both ends are compared with the same moment. The two presence tests
// come first because the comparisons dereference the optionals. With a start of 100 and a finish
// of 200, both 100 and 200 count as running and 201 does not.
bool ABTestTemplate::IsEnabled() const {
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    return TimeStart && TimeFinish && TimeStart->Value <= now && now <= TimeFinish->Value;
}

// The key is tested before at(), which throws for a missing key. A caller can thus tell a missing
// parameter from an unreadable one, but a parameter written as -1 looks like an unreadable one.
std::optional<int> ABTestTemplate::GetIntParam(const std::string& key) const {
    if (!Params.contains(key)) return std::nullopt;
    return CommonUtils::GetIntSafe(Params.at(key), -1);
}

void ABTestTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("TimeStart", TimeStart);
    fields.Add("TimeFinish", TimeFinish);
    fields.Add("Cohorts", Cohorts);
    fields.Add("DefaultVariant", DefaultVariant);
    fields.Add("MinRegTime", MinRegTime);
    fields.Add("MaxRegTime", MaxRegTime);
    // The parameters come as a single text cell, which the lambda turns into the map that
    // GetIntParam searches.
    fields.AddCell("Params", Params, [](std::string_view text) {
        return GameDataDeserializeHelper::DeserializeToDictParamsWithEqSeparator(text, "\n");
    });
}

void ABTestTemplate::ValidateSelf() const {
    // Checked before the sum, so a test without cohorts is reported for their number and not for a
    // sum of 0.
    if (Cohorts.size() < 2) throw std::runtime_error("AB test must heve at least 2 cohorts");

    // Percent is a share of one, not of a hundred: two cohorts of 0.5 add up to 1 and pass, while
    // 50 and 50 add up to 100 and throw.
    float sum = 0;
    for (const Cohort& cohort : Cohorts) sum += cohort.Percent;
    if (sum != 1) throw std::runtime_error("AB test's sum of percents of variants must be equal 1");

    // The message carries the test's Id and the name of the field, and the first absent time ends
    // the check.
    const auto require = [this](const std::optional<EpochTimestamp>& time, std::string_view name) {
        if (!time) throw std::runtime_error(fmt::format("AB: {}{} == null ", Id, name));
    };
    require(TimeStart, "TimeStart");
    require(TimeFinish, "TimeFinish");
    require(MinRegTime, "MinRegTime");
    require(MaxRegTime, "MaxRegTime");
}

void M3DiffChanceTemplate::Describe(JsonFields& fields) {
    // This is the struct's own int Id, which hides the base's text Id. That is why ValidateSelf
    // can check it as a number.
    fields.Add("Id", Id);
    fields.Add("LevelGroup", LevelGroup);
    fields.Add("DiffucultyChance", DiffucultyChance);
}

void M3DiffChanceTemplate::ValidateSelf() const {
    ValidateIntInRange(DiffucultyChance, 0, 100);
    ValidateIntInRange(Id, 0, MaxInt);
    ValidateStringNotEmpty(LevelGroup);
}

void AchievementTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("BuildingId", BuildingId);
    fields.Add("PlayGamesDevId", PlayGamesDevId);
    fields.Add("PlayGamesProdId", PlayGamesProdId);
    fields.Add("PlayGamesProdId_Harrowmire", PlayGamesProdId_Harrowmire);
    fields.Add("GameCenterDevId", GameCenterDevId);
    fields.Add("GameCenterProdId", GameCenterProdId);
}

void SEMigrationTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("SEIdFull", SEIdFull);
    fields.Add("SEIdPartial", SEIdPartial);
    fields.Add("SEType", SEType);
    fields.Add("CustomData", CustomData);
}

void AvatarTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Icon", Icon);
    fields.Add("Premium", Premium);
}

void AvatarTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(Id);
    ValidateStringNotEmpty(Icon);
}

// For an Id of "town" and version 3 this gives "BundleID:town,version:3".
std::string BundleIDTemplate::ToString() const {
    return fmt::format("BundleID:{0},version:{1}", Id, _version);
}

void BundleIDTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    // The keys keep the leading underscore of the private fields, and the data has to use the same
    // spelling.
    fields.Add("_uri", _uri);
    fields.Add("_version", _version);
}

void BundleIDTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(Id);
}

}  // namespace Kavro
