// Steps through the actions of one cutscene at a time.
#pragma once

#include <memory>

#include "cutscenes/play/CutsceneModel.h"

namespace Kavro {

class CutscenePlayer : public Owner {
public:
    using ModelPtr = std::shared_ptr<CutsceneModel>;
    using ActionPtr = std::shared_ptr<BaseCutsceneAction>;

    // Ignored while another cutscene plays.
    void Play(ModelPtr model);
    // Starts the next action, whether or not the active one has finished.
    void GotoNextAction();
    void SkipAll();
    // Forgets the cutscene without finishing it.
    void Dispose();

    bool IsPlaying() const { return _model != nullptr; }

    Signal<const ModelPtr&> OnCutsceneStarted;
    Signal<const ModelPtr&, const ActionPtr&> OnCutsceneAction;
    Signal<const ModelPtr&, const ActionPtr&> OnCutsceneActionSkipped;
    Signal<const ModelPtr&> OnCutsceneFinished;

private:
    void StartNextAction();
    void ReleaseActiveAction();
    void FinishScene();

    ModelPtr _model;
    ActionPtr _activeAction;
    size_t _nextIndex = 0;
};

}  // namespace Kavro
