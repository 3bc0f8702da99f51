/*
 * Shows the cast of a cutscene in three slots per side, each a figure with a status effect and a
 * name panel. CharactersPanelUI binds every slot to the model's character there and rebinds a slot
 * when the model reports a swap. Between swaps, a CharacterUI follows its own CharacterModel
 * through three signals, for activity, emotion and status effect, each with its own tween so that
 * one change doesn't cut off another. Panels must be given their model before any of their
 * handlers run.
 */
#include "cutscenes/window/CharactersPanelUI.h"

#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "platform/draw/Graphic.h"
#include "platform/motion/Figure.h"
#include "platform/motion/Tweens.h"

namespace Kavro {
namespace {

// 170 / 255 is about 0.67, so an inactive figure is drawn at two thirds of full brightness.
constexpr float ACTIVE_TINT = 1, INACTIVE_TINT = 170.0f / 255;
constexpr float ACTIVE_SCALE = 1, INACTIVE_SCALE = 0.8f;
constexpr float ACTIVE_POSITION = 0, INACTIVE_POSITION = -900;
constexpr float STATUS_APPEAR_DELAY = 0.2f, STATUS_FADE_TIME = 0.15f;
constexpr float ANIM_DURATION = 8.0f / 31;

constexpr float PanelFadeTime = 0.3f;
// Sibling index of each slot while inactive: the third slot takes 0 and so lies behind the first
// at 1 and the second at 2.
constexpr int DrawIndexOfSlot[Cutscene::SlotsPerSide] = {1, 2, 0};

}  // namespace

KAVRO_COMPONENT(CharacterUI);
KAVRO_COMPONENT(NamePanelUI);
KAVRO_COMPONENT(CharactersPanelUI);

void CharacterUI::Initialize(CharacterModel* model, bool vertical, int index) {
    _vertical = vertical;
    _index = index;

    Show();
    // The resting look is set before Bind, because a slot without a character returns early there
    // and would otherwise keep whatever scale and brightness it had.
    GetNode().SetScale(INACTIVE_SCALE);
    SetBrightness(INACTIVE_TINT);
    Bind(model);
}

void CharacterUI::UpdateCharacterModel(CharacterModel* model) {
    if (model && !_vertical) {
        Show();
    } else {
        // In vertical layout the figure starts hidden even when there is a model; Bind then shows
        // it again through UpdateState if the character is active.
        Hide();
    }
    Bind(model);
}

// Moves the view from one character to another, or to none. Everything left from the old one is
// cleared before the new model is read, so that no old handler or tween acts on the new figure.
void CharacterUI::Bind(CharacterModel* model) {
    if (_model) {
        _model->OnActiveChange.Remove(this);
        _model->OnStatusEffectChange.Remove(this);
        _model->OnEmotionChange.Remove(this);
    }

    Tweens::Kill(this);
    for (Node* graphic : {_graphic.Get(), _crossFadeGraphic.Get()}) {
        graphic->DestroyChildren();
        if (_vertical) graphic->SetPosition({INACTIVE_POSITION, 0});
    }
    _statusEffectGroup->DestroyChildren();
    // With no shown pose the new character appears without a cross-fade from the old one, and with
    // no shown effect its own effect counts as a change even if it has the same name.
    _shownPose = {};
    _shownStatusEffect.clear();

    _model = model;
    if (!_model) return;

    _model->OnActiveChange.Add(this, [this] { UpdateState(false); });
    _model->OnStatusEffectChange.Add(this, [this] { UpdateStatusEffect(); });
    _model->OnEmotionChange.Add(this, [this] { UpdateEmotion(); });

    // Forced, so a newly bound figure takes its place at once instead of animating from the
    // previous character's state. The handlers may use _model unchecked, as they are subscribed
    // only while it is set.
    UpdateState(true);
    UpdateEmotion();
    UpdateStatusEffect();
}

void CharacterUI::UpdateState(bool forced) {
    const bool active = _model->Active();
    const auto evenly = [](const Tween& tween) { return tween.SetEase(Ease::Linear); };

    // Stops an unfinished change first; otherwise the hiding step of an earlier deactivation could
    // still hide a figure that has just become active.
    _stateTween.Kill();
    const Sequence change(this);
    change.Append(evenly(Tweens::Scale(this, GetNode(), active ? ACTIVE_SCALE : INACTIVE_SCALE, ANIM_DURATION)));
    change.Join(evenly(Tweens::Value(this, _brightness, active ? ACTIVE_TINT : INACTIVE_TINT, ANIM_DURATION,
                                     [this](float brightness) { SetBrightness(brightness); })));

    // In vertical layout the figure also slides in from x = -900. It must be shown before it
    // slides in, but hidden only after it has slid out.
    if (_vertical) {
        for (Node* graphic : {_graphic.Get(), _crossFadeGraphic.Get()}) {
            change.Join(Tweens::MoveX(this, *graphic, active ? ACTIVE_POSITION : INACTIVE_POSITION, ANIM_DURATION));
        }
        if (active) {
            Show();
        } else {
            change.OnComplete([this] { Hide(); });
        }
    }

    _stateTween = change;
    if (forced || _model->Immediate()) change.Complete();

    // The active figure moves to the last sibling index, in front of the others; an inactive one
    // goes back to its slot's fixed index.
    const int front = GetNode().Parent()->ChildCount() - 1;
    GetNode().SetSiblingIndex(active ? front : _index);
}

void CharacterUI::UpdateEmotion() {
    const CharacterPose pose{_model->GetCharacter().Id, _model->Skeleton(), _model->Emotion()};
    // Fading needs an old figure to fade from and an active character to show it on; otherwise the
    // new pose simply replaces the old.
    const bool crossFades = !_model->Immediate() && _model->Active() && !_shownPose.Skeleton.empty();

    _emotionTween.Kill();
    ShowFigure(*_graphic, pose);
    // The old pose is rebuilt in the second graphic, so this must come before _shownPose is
    // overwritten. Going from "calm" to "angry", _graphic holds "angry" at alpha 0 and
    // _crossFadeGraphic holds "calm" at alpha 1, and the two then trade places.
    ShowFigure(*_crossFadeGraphic, crossFades ? _shownPose : CharacterPose());
    _shownPose = pose;

    _graphic->SetAlpha(crossFades ? 0 : 1);
    if (!crossFades) return;

    _crossFadeGraphic->SetAlpha(1);
    _emotionTween = Sequence(this)
                        .Append(FadeEvenly(this, *_graphic, 1, ANIM_DURATION))
                        .Join(FadeEvenly(this, *_crossFadeGraphic, 0, ANIM_DURATION))
                        .OnComplete([this] { _crossFadeGraphic->DestroyChildren(); });
}

// Exchanging first means _shownStatusEffect already holds the new name when a fade-out ends. If it
// changes again during that fade, the tween is restarted and the latest effect is the one shown.
void CharacterUI::UpdateStatusEffect() {
    const std::string previous = std::exchange(_shownStatusEffect, _model->StatusEffect());
    if (previous == _shownStatusEffect) return;

    _statusTween.Kill();
    if (previous.empty()) return ShowStatusEffect(STATUS_APPEAR_DELAY);

    _statusTween = FadeEvenly(this, *_statusEffectGroup, 0, ANIM_DURATION).OnComplete([this] {
        // The wait after a fade-out is shorter: 0.2 - 0.15 = 0.05 seconds, against 0.2 when there
        // was no effect before.
        ShowStatusEffect(STATUS_APPEAR_DELAY - STATUS_FADE_TIME);
    });
}

void CharacterUI::ShowStatusEffect(float delay) {
    _statusEffectGroup->DestroyChildren();
    _statusEffectGroup->SetAlpha(0);
    // An effect that was removed ends here, with the group emptied and transparent.
    if (_shownStatusEffect.empty()) return;

    const Template visual = Loader().LoadStatusEffect(_shownStatusEffect);
    if (!visual) return GameLogger::LogError("No status effect " + _shownStatusEffect);

    visual.Instantiate(_statusEffectGroup.Get()).SetAnchors(Vec2(0), Vec2(1));
    _statusTween = FadeEvenly(this, *_statusEffectGroup, 1, ANIM_DURATION).SetDelay(delay);
}

void CharacterUI::ShowFigure(Node& graphic, const CharacterPose& pose) {
    graphic.DestroyChildren();
    if (pose.Skeleton.empty()) return;

    if (const Template data = Loader().LoadCharacterData(pose.Character, pose.Skeleton, pose.Emotion)) {
        data.Instantiate<Figure>(&graphic).SetAnimation(pose.Emotion, true);
        // New parts do not have the slot's current tint yet, so it is applied again once they
        // exist.
        SetBrightness(_brightness);
    }
}

void CharacterUI::SetBrightness(float brightness) {
    _brightness = brightness;
    for (Graphic* part : _graphic->GetAllInChildren<Graphic>()) part->SetColor({brightness, brightness, brightness, 1});
}

// May be called again for another character. The old subscription is dropped first, or the panel
// would keep reacting to a character that has left; a null model hides the panel.
void NamePanelUI::Initialize(CharacterModel* model) {
    if (_model) _model->OnActiveChange.Remove(this);

    _model = model;
    if (_model) {
        _model->OnActiveChange.Add(this, [this] { UpdateVisibility(); });
        _label->Initialize(_model->GetCharacter().Name);
    }
    UpdateVisibility();
}

void NamePanelUI::UpdateVisibility() {
    GetNode().SetActive(_model && _model->Active());
}

void CharactersPanelUI::Initialize(std::shared_ptr<CutsceneModel> model, bool vertical) {
    _model = std::move(model);
    _model->CharactersSwapped.Add(this,
                                  [this](CharacterPosition side, int index) { OnCharactersSwapped(side, index); });

    for (const CharacterPosition side : {CharacterPosition::Left, CharacterPosition::Right}) {
        for (int index = 0; index < Cutscene::SlotsPerSide; ++index) {
            // Node ids count from 1, so left index 0 is "left1", with its name panel at
            // "left1Name". Both must exist in the layout.
            const std::string id = fmt::format("{}{}", side == CharacterPosition::Left ? "left" : "right", index + 1);
            const Slot slot{side, index, &GetNode().ById(id).Require<CharacterUI>(),
                            &GetNode().ById(id + "Name").Require<NamePanelUI>()};

            CharacterModel* character = _model->CharacterAt(side, index);
            slot.View->Initialize(character, vertical, DrawIndexOfSlot[index]);
            slot.Name->Initialize(character);
            _slots.push_back(slot);
        }
    }

    GetNode().SetAlpha(0);
    _fader->FadeTo(1, PanelFadeTime);
}

void CharactersPanelUI::HandleOrientation() {
    for (const Slot& slot : _slots) {
        Node& name = slot.Name->GetNode();
        // Only x follows the figure's slot; the panel keeps its own height.
        name.SetWorldPosition(Vec2(slot.View->GetNode().WorldPosition().x, name.WorldPosition().y));
    }
}

void CharactersPanelUI::Dispose() {
    _model->CharactersSwapped.Remove(this);
}

void CharactersPanelUI::OnCharactersSwapped(CharacterPosition side, int index) {
    for (const Slot& slot : _slots) {
        if (slot.Side != side || slot.Index != index) continue;

        // The character is read back from the model, which must therefore have made the swap
        // before it raises the signal. Null clears the figure and hides the name.
        slot.View->UpdateCharacterModel(_model->CharacterAt(side, index));
        slot.Name->Initialize(_model->CharacterAt(side, index));
    }
}

}  // namespace Kavro
