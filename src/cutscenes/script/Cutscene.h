// A cutscene's script: its cast, who stands where at the start, and the actions that are played in order.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Callback.h"

namespace Kavro {

class JsonFields;

struct Character {
    // Also names the character's folder of assets and its default skeleton.
    std::string Id;
    // A text key.
    std::string Name;

    void Describe(JsonFields& fields);
};

class BaseCutsceneAction {
public:
    virtual ~BaseCutsceneAction() = default;

    virtual void Describe(JsonFields&) {}
    // Whether the cutscene goes on when this has finished, or waits for a tap.
    virtual bool AutoNext() const { return false; }

    void Finish() const { OnFinish(); }

    Callback<> OnFinish;
};

struct AutomaticAction : BaseCutsceneAction {
    bool AutoNext() const override { return true; }
};

// Who, and with which figure and animation.
struct CharacterPose {
    std::string Character;
    std::string Skeleton;
    std::string Emotion;

    void Describe(JsonFields& fields);
};

// A text given by its key or, taking precedence, as it stands.
struct CutsceneText {
    std::string TextId;
    std::optional<std::string> Text;

    std::string Localized() const;
    void Describe(JsonFields& fields);
};

struct BlackoutAction : AutomaticAction {
    bool Show = false;

    void Describe(JsonFields& fields) override;
};

struct ChangeEmotionAction : AutomaticAction, CharacterPose {
    void Describe(JsonFields& fields) override { CharacterPose::Describe(fields); }
};

struct CinemaLinesAction : AutomaticAction {
    explicit CinemaLinesAction(bool show = false) : Show(show) {}

    bool Show;

    void Describe(JsonFields& fields) override;
};

struct FullscreenBackgroundAction : AutomaticAction {
    std::string Uri;

    bool HasBackground() const { return !Uri.empty(); }
    void Describe(JsonFields& fields) override;
};

struct InputNameAction : AutomaticAction {};

struct MessageAction : BaseCutsceneAction, CharacterPose, CutsceneText {
    static constexpr float DefaultSpeed = 1;

    std::string StatusEffect;
    std::optional<float> Speed;

    float SpeedMultiplier() const { return Speed.value_or(DefaultSpeed); }
    void Describe(JsonFields& fields) override;
};

struct ScreenImageAction : BaseCutsceneAction, CutsceneText {
    std::string Uri;
    // Scripts carry it; it has no effect.
    bool HideUI = false;
    // The picture stays beside the dialogue, shrunk, when it leaves.
    bool Flynote = false;
    float FlynoteScale = 0.6f;
    bool Immediately = false;

    bool AutoNext() const override { return Immediately; }
    void Describe(JsonFields& fields) override;
};

struct ScreenPuzzleAction : AutomaticAction {
    std::string PuzzleId;
    bool Show = false;

    void Describe(JsonFields& fields) override;
};

struct ScreenTextAction : AutomaticAction, CutsceneText {
    float DisplayTime = 0;

    void Describe(JsonFields& fields) override;
};

struct SwapCharactersAction : AutomaticAction, CharacterPose {
    // 0 to 2 are the left slots, 3 to 5 the right ones, and anything higher is off stage.
    int Position = 0;

    void Describe(JsonFields& fields) override;
};

using CutsceneActions = std::vector<std::shared_ptr<BaseCutsceneAction>>;

struct Cutscene {
    static constexpr int SlotsPerSide = 3;
    using Side = std::array<std::optional<std::string>, SlotsPerSide>;

    std::string Id;
    Side LeftCharacters;
    Side RightCharacters;
    bool CinemaLines = false;
    CutsceneActions Actions;
    std::vector<Character> Characters;
    std::optional<int> Order;

    void Describe(JsonFields& fields);
};

}  // namespace Kavro
