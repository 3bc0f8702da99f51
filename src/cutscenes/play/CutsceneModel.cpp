/*
 * Builds the play state of a cutscene from its script and updates it as actions arrive.
 * CutscenesProvider checks the script and makes one CharacterModel for each character who starts
 * in a slot or is swapped in later. CutsceneModel then turns messages, swaps and emotion changes
 * into setter calls, whose signals tell listeners what to redraw. Characters are handed out as raw
 * pointers into the model's deque, so they must not outlive it.
 */
#include "cutscenes/play/CutsceneModel.h"

#include <algorithm>
#include <utility>

namespace Kavro {
namespace {

template <class T>
void Change(T& field, const T& value, const Signal<>& changed) {
    // The new value is stored before the signal is raised, so handlers that read the field see the
    // new state.
    if (std::exchange(field, value) != value) changed();
}

CharacterModel* FindModel(std::deque<CharacterModel>& models, std::string_view id) {
    const auto found = std::ranges::find_if(models, [id](const auto& model) { return model.GetCharacter().Id == id; });
    return found == models.end() ? nullptr : &*found;
}

// Slots count through the left side, then the right, and a number outside both means hidden. If a
// side had 3 slots, slot 4 would be on the right, and Swap would give it index 4 % 3 = 1.
CharacterPosition SideOfSlot(int slot) {
    if (slot < 0 || slot >= 2 * Cutscene::SlotsPerSide) return CharacterPosition::Hidden;
    return slot < Cutscene::SlotsPerSide ? CharacterPosition::Left : CharacterPosition::Right;
}

}  // namespace

CharacterModel::CharacterModel(Character character, CharacterPosition position, int index, std::string skeleton,
                               std::string emotion)
    : _character(std::move(character)),
      _position(position),
      _index(index),
      _skeleton(std::move(skeleton)),
      _emotion(std::move(emotion)) {}

void CharacterModel::MoveTo(CharacterPosition position, int index) {
    _position = position;
    _index = index;
    // The new place raises no signal of its own; Swap announces it through CharactersSwapped once
    // both moves are done.
    SetImmediate(true);
}

void CharacterModel::SetEmotion(const std::string& skeleton, const std::string& emotion) {
    if (_skeleton == skeleton && _emotion == emotion) return;

    // Both fields change before the one signal, so no handler sees the new skeleton with the old
    // emotion.
    _skeleton = skeleton;
    _emotion = emotion;
    OnEmotionChange();
}

void CharacterModel::SetStatusEffect(const std::string& statusEffect) {
    Change(_statusEffect, statusEffect, OnStatusEffectChange);
}

void CharacterModel::SetImmediate(bool immediate) {
    Change(_immediate, immediate, OnImmediateChange);
}

void CharacterModel::SetActive(bool active) {
    Change(_active, active, OnActiveChange);
    if (active) return;

    // Back to the look that GetCutsceneModel gives those who start in a slot: the character's id
    // as skeleton, with the default emotion.
    SetStatusEffect("");
    SetEmotion(_character.Id, DefaultEmotion);
}

CutsceneModel::CutsceneModel(std::string id, std::deque<CharacterModel> characters, CutsceneActions actions,
                             bool cinemaLines)
    : _id(std::move(id)), _characters(std::move(characters)), _actions(std::move(actions)) {
    if (!cinemaLines) return;

    // An opening puzzle stays first: puzzle, A, B becomes puzzle, lines(true), A, B, lines(false).
    const bool opensWithPuzzle = !_actions.empty() && dynamic_cast<const ScreenPuzzleAction*>(_actions.front().get());
    _actions.insert(_actions.begin() + (opensWithPuzzle ? 1 : 0), std::make_shared<CinemaLinesAction>(true));
    _actions.push_back(std::make_shared<CinemaLinesAction>(false));
}

CharacterModel* CutsceneModel::GetModel(std::string_view characterId) {
    return FindModel(_characters, characterId);
}

CharacterModel* CutsceneModel::CharacterAt(CharacterPosition position, int index) {
    for (CharacterModel& model : _characters) {
        if (model.Position() == position && model.Index() == index) return &model;
    }
    return nullptr;
}

void CutsceneModel::OnAction(const BaseCutsceneAction& action) {
    // A message is not finished here, unlike the other two, which are over as soon as the state
    // has changed. An emotion for an unknown character still finishes.
    if (const auto* message = dynamic_cast<const MessageAction*>(&action)) {
        Speak(*message);
    } else if (const auto* swap = dynamic_cast<const SwapCharactersAction*>(&action)) {
        Swap(*swap);
        action.Finish();
    } else if (const auto* change = dynamic_cast<const ChangeEmotionAction*>(&action)) {
        if (CharacterModel* model = GetModel(change->Character)) model->SetEmotion(change->Skeleton, change->Emotion);
        action.Finish();
    }
}

void CutsceneModel::DeactivateCharacters() {
    // The active character stays recorded, so whoever speaks next does not count as the first
    // speaker.
    for (CharacterModel& model : _characters) model.SetActive(false);
}

void CutsceneModel::Speak(const MessageAction& message) {
    CharacterModel* speaker = GetModel(message.Character);
    // With an unknown speaker, the previous one stays active.
    if (!speaker) return;

    CharacterModel* previous = _activeCharacter;
    if (previous && previous != speaker) {
        previous->SetImmediate(false);
        previous->SetActive(false);
    }

    _activeCharacter = speaker;
    // Only the first speaker appears without animation. This is set before the look and the
    // activity change, so that their handlers already read the right mode.
    speaker->SetImmediate(previous == nullptr);
    speaker->SetEmotion(message.Skeleton, message.Emotion);
    speaker->SetStatusEffect(message.StatusEffect);
    speaker->SetActive(true);
}

void CutsceneModel::Swap(const SwapCharactersAction& swap) {
    const CharacterPosition side = SideOfSlot(swap.Position);
    const int index = swap.Position % Cutscene::SlotsPerSide;

    // The occupant has to leave first; otherwise two characters would share the slot and
    // CharacterAt could return either the old or the new one.
    if (CharacterModel* occupant = CharacterAt(side, index)) occupant->MoveTo(CharacterPosition::Hidden, 0);
    if (CharacterModel* newcomer = GetModel(swap.Character)) newcomer->MoveTo(side, index);
    CharactersSwapped(side, index);
}

const Character* CutscenesProvider::GetCharacter(std::string_view id) const {
    if (!_cutscene) return nullptr;

    const auto found = std::ranges::find(_cutscene->Characters, id, &Character::Id);
    return found == _cutscene->Characters.end() ? nullptr : &*found;
}

std::shared_ptr<CutsceneModel> CutscenesProvider::GetCutsceneModel() const {
    if (!_cutscene) return nullptr;
    for (const Character& member : _cutscene->Characters) {
        // GetCharacter returns the first match, so a second entry with the same id fails this
        // comparison of addresses.
        if (GetCharacter(member.Id) != &member) return nullptr;
    }

    std::deque<CharacterModel> models;
    for (const CharacterPosition side : {CharacterPosition::Left, CharacterPosition::Right}) {
        const auto& slots = side == CharacterPosition::Left ? _cutscene->LeftCharacters : _cutscene->RightCharacters;
        for (int index = 0; index < Cutscene::SlotsPerSide; ++index) {
            const Character* member = slots[index] ? GetCharacter(*slots[index]) : nullptr;
            // An unknown id in a starting slot just leaves it empty, whereas an unknown character
            // in a swap rejects the whole script below.
            if (!member) continue;
            if (FindModel(models, member->Id)) return nullptr;

            models.emplace_back(*member, side, index, member->Id, CharacterModel::DefaultEmotion);
        }
    }

    for (const auto& action : _cutscene->Actions) {
        const auto* swap = dynamic_cast<const SwapCharactersAction*>(action.get());
        // Whoever already has a model keeps it, so the skeleton and emotion of a swap count only
        // on the first swap of a character who did not start in a slot.
        if (!swap || FindModel(models, swap->Character)) continue;

        const Character* member = GetCharacter(swap->Character);
        if (!member) return nullptr;
        models.emplace_back(*member, CharacterPosition::Hidden, 0, swap->Skeleton, swap->Emotion);
    }

    return std::make_shared<CutsceneModel>(_cutscene->Id, std::move(models), _cutscene->Actions,
                                           _cutscene->CinemaLines);
}

}  // namespace Kavro
