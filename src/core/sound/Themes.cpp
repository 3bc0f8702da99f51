#include "core/sound/Themes.h"

#include "core/sound/SoundManager.h"

namespace Kavro::Themes {

void FadeIn(SoundIds theme) {
    FadeIn(SoundManager::Instance().GetModel(theme));
}

void FadeIn(SoundModel* model) {
    if (!model) return;

    model->SetFadeVolume(0, model->Volume, 1);
    model->SetPlayBackTime(0);
    SoundManager::Instance().Play(model);
}

void FadeOut(SoundIds theme, float speed) {
    FadeOut(SoundManager::Instance().GetModel(theme), speed);
}

void FadeOut(SoundModel* model, float speed) {
    if (!model) return;

    model->SetFadeVolume(0, speed);
    model->SetPlayBackTime(-1);
    SoundManager::Instance().Play(model);
}

}  // namespace Kavro::Themes
