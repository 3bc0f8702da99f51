#include "cutscenes/play/CutscenePlayer.h"

namespace Kavro {

// Listeners may finish the action or the whole scene, so each step works on its own copies of the pointers.

void CutscenePlayer::Play(ModelPtr model) {
    if (!model || _model) return;

    _model = model;
    OnCutsceneStarted(model);
    if (_model == model) StartNextAction();
}

void CutscenePlayer::GotoNextAction() {
    if (_activeAction) StartNextAction();
}

void CutscenePlayer::SkipAll() {
    const ModelPtr model = _model;
    if (!model) return;

    for (size_t i = _nextIndex; i < model->Actions().size(); ++i) OnCutsceneActionSkipped(model, model->Actions()[i]);
    FinishScene();
}

void CutscenePlayer::Dispose() {
    ReleaseActiveAction();
    _activeAction = nullptr;
    _model = nullptr;
    _nextIndex = 0;
}

void CutscenePlayer::StartNextAction() {
    const ModelPtr model = _model;
    if (_nextIndex == model->Actions().size()) return FinishScene();

    ReleaseActiveAction();
    const ActionPtr action = model->Actions()[_nextIndex++];
    _activeAction = action;
    action->OnFinish = Callback<>(this, [this] {
        ReleaseActiveAction();
        if (_activeAction->AutoNext()) StartNextAction();
    });

    model->OnAction(*action);
    OnCutsceneAction(model, action);
}

// From here on the action's Finish() does nothing, so one that was tapped past cannot cut a later one short.
void CutscenePlayer::ReleaseActiveAction() {
    if (_activeAction) _activeAction->OnFinish = {};
}

void CutscenePlayer::FinishScene() {
    const ModelPtr model = _model;
    Dispose();
    if (model) OnCutsceneFinished(model);
}

}  // namespace Kavro
