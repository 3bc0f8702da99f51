// The state of a cutscene in play: who stands where, who speaks and in what mood. The window only follows it.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cutscenes/script/Cutscene.h"

namespace Kavro {

enum class CharacterPosition { Left = 1, Right, Hidden };

// Each signal is raised only by a real change.
class CharacterModel {
public:
    static constexpr char DefaultEmotion[] = "default";

    CharacterModel(Character character, CharacterPosition position, int index, std::string skeleton,
                   std::string emotion);

    const Character& GetCharacter() const { return _character; }
    CharacterPosition Position() const { return _position; }
    int Index() const { return _index; }
    const std::string& Skeleton() const { return _skeleton; }
    const std::string& Emotion() const { return _emotion; }
    // Empty for none.
    const std::string& StatusEffect() const { return _statusEffect; }
    // Whether changes are to be shown without animation.
    bool Immediate() const { return _immediate; }
    // Whether this is the speaker.
    bool Active() const { return _active; }

    void MoveTo(CharacterPosition position, int index);
    void SetEmotion(const std::string& skeleton, const std::string& emotion);
    void SetStatusEffect(const std::string& statusEffect);
    void SetImmediate(bool immediate);
    // A character who stops speaking also drops the status effect and the emotion.
    void SetActive(bool active);

    Signal<> OnEmotionChange;
    Signal<> OnStatusEffectChange;
    Signal<> OnImmediateChange;
    Signal<> OnActiveChange;

private:
    Character _character;
    CharacterPosition _position;
    int _index;
    std::string _skeleton, _emotion, _statusEffect;
    bool _immediate = true, _active = false;
};

class CutsceneModel {
public:
    CutsceneModel(std::string id, std::deque<CharacterModel> characters, CutsceneActions actions, bool cinemaLines);

    const std::string& Id() const { return _id; }
    const CutsceneActions& Actions() const { return _actions; }
    std::deque<CharacterModel>& Characters() { return _characters; }

    // These three are null when there is nobody.
    CharacterModel* GetModel(std::string_view characterId);
    CharacterModel* CharacterAt(CharacterPosition position, int index);
    CharacterModel* ActiveCharacter() const { return _activeCharacter; }

    // Swaps and changes of emotion finish here.
    void OnAction(const BaseCutsceneAction& action);
    void DeactivateCharacters();

    // With the slot that was filled.
    Signal<CharacterPosition, int> CharactersSwapped;

private:
    void Speak(const MessageAction& message);
    void Swap(const SwapCharactersAction& swap);

    std::string _id;
    std::deque<CharacterModel> _characters;
    CutsceneActions _actions;
    CharacterModel* _activeCharacter = nullptr;
};

// Makes the play model of a script that may be missing or unsound.
class CutscenesProvider {
public:
    explicit CutscenesProvider(std::optional<Cutscene> cutscene) : _cutscene(std::move(cutscene)) {}

    bool CutsceneExists() const { return _cutscene.has_value(); }
    const Character* GetCharacter(std::string_view id) const;
    // Null without a script, and when it lists somebody twice, starts them in two slots or swaps in a stranger.
    std::shared_ptr<CutsceneModel> GetCutsceneModel() const;

private:
    std::optional<Cutscene> _cutscene;
};

}  // namespace Kavro
