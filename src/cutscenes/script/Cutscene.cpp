/*
 * Maps cutscene scripts to and from JSON. Each Describe lists its type's fields once, and the same
 * list serves reading and writing, with JsonFields telling which is under way. Cutscene::Describe
 * is the root and passes its actions through a converter, which uses the ActionKinds table to turn
 * a type name into a new action and an action back into its name.
 */
#include "cutscenes/script/Cutscene.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/json/JsonDerivedClassConverter.h"
#include "core/log/GameLogger.h"
#include "server/texts/LocaleManager.h"

namespace Kavro {
namespace {

// One row of the table that links a script's type name to a C++ action class. Key is only a view,
// so it must point to text that outlives the table, as the literals below do.
struct ActionKind {
    std::string_view Key;
    const std::type_info& Type;
    std::unique_ptr<BaseCutsceneAction> (*Create)();
};

template <class T>
ActionKind Kind(std::string_view key) {
    // The lambda captures nothing, which is what lets it convert to the plain function pointer in
    // Create.
    return {key, typeid(T), []() -> std::unique_ptr<BaseCutsceneAction> { return std::make_unique<T>(); }};
}

// An action class needs a row here to be readable or writable. Keys and types must both stay
// unique, since each lookup takes the first match.
const ActionKind ActionKinds[] = {
    Kind<BlackoutAction>("blackout"),        Kind<ChangeEmotionAction>("change-emotion"),
    Kind<CinemaLinesAction>("cinema-lines"), Kind<FullscreenBackgroundAction>("fullscreen-background"),
    Kind<InputNameAction>("input-name"),     Kind<MessageAction>("message"),
    Kind<ScreenImageAction>("screen-image"), Kind<ScreenPuzzleAction>("screen-puzzle"),
    Kind<ScreenTextAction>("screen-text"),   Kind<SwapCharactersAction>("swap-characters"),
};

class JsonCutsceneActionConverter : public JsonDerivedClassConverter<BaseCutsceneAction> {
    std::unique_ptr<BaseCutsceneAction> Create(std::string_view typeName) const override {
        const auto kind = std::ranges::find(ActionKinds, typeName, &ActionKind::Key);
        if (kind != std::end(ActionKinds)) return kind->Create();

        // An unknown name is logged and yields a null action instead of throwing here.
        GameLogger::LogError(fmt::format("Not supported cutscene action: {}", typeName));
        return nullptr;
    }

    std::string_view GetTypeName(const BaseCutsceneAction& action) const override {
        // The typeid of a polymorphic reference gives the action's dynamic type, and the match is
        // exact: a class derived from a listed one needs its own row. The result is dereferenced
        // without an end check, so the action's type must be in the table.
        return std::ranges::find_if(ActionKinds, [&](const auto& kind) { return kind.Type == typeid(action); })->Key;
    }
};

// Scripts leave out a name that they do not give.
void AddName(JsonFields& fields, std::string_view key, std::string& name) {
    // Reading always offers the field, because the name is still empty at that point; only writing
    // skips an empty one.
    if (fields.IsReading() || !name.empty()) fields.Add(key, name);
}

}  // namespace

void Character::Describe(JsonFields& fields) {
    AddName(fields, "Id", Id);
    AddName(fields, "Name", Name);
}

void CharacterPose::Describe(JsonFields& fields) {
    AddName(fields, "Character", Character);
    AddName(fields, "Skeleton", Skeleton);
    AddName(fields, "Emotion", Emotion);
}

// A Text that is present wins even when it is empty, so a script can blank a line despite its
// TextId. With neither given, the result is empty and no locale lookup is made.
std::string CutsceneText::Localized() const {
    if (Text) return *Text;
    return TextId.empty() ? "" : LocaleManager::Instance().GetText(TextId);
}

void CutsceneText::Describe(JsonFields& fields) {
    AddName(fields, "TextId", TextId);
    fields.Add("Text", Text);
}

void BlackoutAction::Describe(JsonFields& fields) {
    fields.Add("Show", Show);
}

void CinemaLinesAction::Describe(JsonFields& fields) {
    fields.Add("Show", Show);
}

void FullscreenBackgroundAction::Describe(JsonFields& fields) {
    AddName(fields, "Uri", Uri);
}

// The bases are described into the same fields object, so their keys lie flat beside StatusEffect
// and Speed. A new key must not clash with one from either base.
void MessageAction::Describe(JsonFields& fields) {
    CharacterPose::Describe(fields);
    AddName(fields, "StatusEffect", StatusEffect);
    CutsceneText::Describe(fields);
    fields.Add("Speed", Speed);
}

void ScreenImageAction::Describe(JsonFields& fields) {
    AddName(fields, "Uri", Uri);
    fields.Add("HideUI", HideUI);
    fields.Add("Flynote", Flynote);
    fields.Add("FlynoteScale", FlynoteScale);
    fields.Add("Immediately", Immediately);
    CutsceneText::Describe(fields);
}

void ScreenPuzzleAction::Describe(JsonFields& fields) {
    AddName(fields, "PuzzleId", PuzzleId);
    fields.Add("Show", Show);
}

void ScreenTextAction::Describe(JsonFields& fields) {
    CutsceneText::Describe(fields);
    fields.Add("DisplayTime", DisplayTime);
}

void SwapCharactersAction::Describe(JsonFields& fields) {
    fields.Add("Position", Position);
    CharacterPose::Describe(fields);
}

// Slots count from 1 in the script and from 0 in the arrays, so "LeftCharacter3" fills
// LeftCharacters[2]. A change to SlotsPerSide needs matching lines here.
void Cutscene::Describe(JsonFields& fields) {
    AddName(fields, "Id", Id);
    fields.Add("LeftCharacter1", LeftCharacters[0]);
    fields.Add("LeftCharacter2", LeftCharacters[1]);
    fields.Add("LeftCharacter3", LeftCharacters[2]);
    fields.Add("RightCharacter1", RightCharacters[0]);
    fields.Add("RightCharacter2", RightCharacters[1]);
    fields.Add("RightCharacter3", RightCharacters[2]);
    fields.Add("CinemaLines", CinemaLines);
    fields.Add("Actions", Actions, JsonCutsceneActionConverter());
    fields.Add("Characters", Characters);
    fields.Add("Order", Order);
}

}  // namespace Kavro
