// The characters on stage and their names, following the models of a cutscene.
#pragma once

#include <memory>
#include <string>

#include "cutscenes/play/CutsceneModel.h"
#include "cutscenes/window/CutsceneElements.h"
#include "ui/texts/LocalizedText.h"

namespace Kavro {

// One slot. In landscape a listener stands smaller and greyer than the speaker; in portrait it leaves the screen.
class CharacterUI : public CutsceneUiBaseElement {
public:
    // The model may be null. `index` is the place among the siblings while the character is not speaking.
    void Initialize(CharacterModel* model, bool vertical, int index);
    void UpdateCharacterModel(CharacterModel* model);

private:
    void Bind(CharacterModel* model);
    void UpdateState(bool forced);
    void UpdateEmotion();
    void UpdateStatusEffect();
    void ShowStatusEffect(float delay);
    void ShowFigure(Node& graphic, const CharacterPose& pose);
    void SetBrightness(float brightness);

    Ref<Node> _graphic{this, "graphic"};
    Ref<Node> _crossFadeGraphic{this, "crossFadeGraphic"};
    Ref<Node> _statusEffectGroup{this, "statusEffect"};

    CharacterModel* _model = nullptr;
    bool _vertical = false;
    int _index = 0;
    float _brightness = 1;
    CharacterPose _shownPose;
    std::string _shownStatusEffect;
    Tween _stateTween, _emotionTween, _statusTween;
};

// Shown while its character speaks.
class NamePanelUI : public UIElement {
public:
    void Initialize(CharacterModel* model);

private:
    void UpdateVisibility();

    Ref<LocalizedText> _label{this, "label"};
    CharacterModel* _model = nullptr;
};

// Three slots a side, with the ids "left1" to "right3"; their labels are "left1Name" and so on.
class CharactersPanelUI : public UIElement {
public:
    void Initialize(std::shared_ptr<CutsceneModel> model, bool vertical);
    // Puts each name under its character.
    void HandleOrientation();
    void Dispose();

private:
    struct Slot {
        CharacterPosition Side;
        int Index;
        CharacterUI* View;
        NamePanelUI* Name;
    };

    void OnCharactersSwapped(CharacterPosition side, int index);

    Ref<CutsceneFader> _fader{this, ""};
    // Also keeps alive the character models that the slots point to.
    std::shared_ptr<CutsceneModel> _model;
    std::vector<Slot> _slots;
};

}  // namespace Kavro
