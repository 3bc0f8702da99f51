// The design data's rows for settings, sounds, help pages, A/B tests and the other services around the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/sound/SoundIds.h"
#include "gamedata/Settings.h"
#include "gamedata/TextCells.h"
#include "gamedata/templates/GameDataTemplateBase.h"

namespace Kavro {

KAVRO_ENUM(StagedSEType, Simple, Blockers, Rollback)

struct GameSettingTemplate : GameDataTemplateBase {
    Kavro::GameSettingId GameSettingId{};
    // Always text; whoever reads a setting converts it.
    std::string Value;

    void Describe(JsonFields& fields);
};

struct FeatureAvailableTemplate : GameDataTemplateBase {
    bool Available = false;
    GameFeatures Name{};

    void Describe(JsonFields& fields);
};

// Its id is the sound's name in the sound library.
struct SoundDataTemplate : GameDataTemplateBase {
    SoundIds SoundId{};
    SoundRepeatingType RepeatingType{};
    std::string ClipName;
    bool OneShot = false;
    bool Loop = false;
    // "Sfx" or "Music".
    std::string Type;
    // In percent.
    float Volume = 0;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;

private:
    std::string_view TypeNamespace() const override { return "Kavro.Game.Sounds"; }
};

// A page of the book of board mechanics.
struct Match3MechanicPreviewTemplate : GameDataTemplateBase {
    // The mechanic's key in the older client's save.
    std::string FlashId;
    std::string Name;
    // A text key for each step of the preview. A row that leaves it out has none; one that gives null is refused.
    std::vector<std::string> Description;
    std::string Icon;
    std::string PreviewPrefabName;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;

private:
    bool _descriptionNull = false;
};

// A loading-screen background for a period, from local midnight to local midnight.
struct CustomLoadingScreenTemplate : GameDataTemplateBase {
    std::string BackgroundType;
    DateTime StartDate;
    DateTime EndDate;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
};

struct ABTestTemplate : GameDataTemplateBase {
    std::optional<EpochTimestamp> TimeStart;
    std::optional<EpochTimestamp> TimeFinish;
    std::vector<Cohort> Cohorts;
    // Counts once the test is over, and when no variant can be drawn.
    std::string DefaultVariant;
    // Only players who registered from MinRegTime to MaxRegTime take part.
    std::optional<EpochTimestamp> MinRegTime;
    std::optional<EpochTimestamp> MaxRegTime;
    OrderedMap<std::string, std::string> Params;

    // Whether the test runs now. Both ends count; a test that lacks one never runs.
    bool IsEnabled() const;
    // Nothing when the parameter is missing, -1 when it is no whole number.
    std::optional<int> GetIntParam(const std::string& key) const;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
};

// The difficulty chance of one level.
struct M3DiffChanceTemplate : GameDataTemplateBase {
    int Id = 0;
    std::string LevelGroup;
    // In percent.
    int DiffucultyChance = 0;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;

private:
    std::string_view TypeNamespace() const override { return "Kavro.Game.Sounds"; }
};

struct AchievementTemplate : GameDataTemplateBase {
    // When not empty, restoring this building earns the achievement.
    std::string BuildingId;
    std::string PlayGamesDevId;
    std::string PlayGamesProdId;
    std::string PlayGamesProdId_Harrowmire;
    std::string GameCenterDevId;
    std::string GameCenterProdId;

    const std::string& GetCurrentPlayGamesId() const { return PlayGamesProdId_Harrowmire; }
    const std::string& GetCurrentGameCenterId() const { return GameCenterProdId; }

    void Describe(JsonFields& fields);
};

// The kind of special event that an event of the older client becomes.
struct SEMigrationTemplate : GameDataTemplateBase {
    std::string SEIdFull;
    // When not empty, any event whose id contains this matches too.
    std::string SEIdPartial;
    StagedSEType SEType{};
    std::string CustomData;

    void Describe(JsonFields& fields);
};

struct AvatarTemplate : GameDataTemplateBase {
    std::string Id;
    std::string Icon;
    // Available only once it was given as a reward.
    bool Premium = false;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
};

// Names a downloadable bundle. Two are equal when their names are.
struct BundleIDTemplate : GameDataTemplateBase {
    const std::string& Name() const { return Id; }
    int Version() const { return _version; }
    const std::string& GetURI() const { return _uri; }
    void SetURI(std::string uri) { _uri = std::move(uri); }
    bool IsValid() const { return !Id.empty(); }
    std::string ToString() const;

    bool operator==(const BundleIDTemplate& other) const { return Id == other.Id; }

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;

private:
    std::string _uri;
    int _version = 0;
};

}  // namespace Kavro
