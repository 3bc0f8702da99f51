/*
 * Starts and ends a theme by setting a fade on the library's own model and playing it, so the
 * settings stay there until the next change.
 */
#include "core/sound/Themes.h"

#include "core/sound/SoundManager.h"

namespace Kavro::Themes {

void FadeIn(SoundIds theme) {
    SoundModel* model = SoundManager::Instance().GetModel(theme);
    if (!model) return;

    model->SetFadeVolume(0, model->Volume, 1);
    model->SetPlayBackTime(0);
    SoundManager::Instance().Play(model);
}

void FadeOut(SoundIds theme, float speed) {
    SoundModel* model = SoundManager::Instance().GetModel(theme);
    if (!model) return;

    // On reaching 0 the source's Update stops the audio.
    model->SetFadeVolume(0, speed);
    model->SetPlayBackTime(-1);
    SoundManager::Instance().Play(model);
}

}  // namespace Kavro::Themes
