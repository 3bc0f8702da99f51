// The intro film of the web build, which the page plays over the game. The window only covers the game meanwhile.
#pragma once

#include "ui/windows/UiBase.h"

namespace Kavro {

class HtmlIntroVideoUI : public UiBase {
public:
    // The action runs once the page has hidden the film.
    void Initialize(const Owner* owner, Action completeAction);

private:
    void OnCreate(GameSession* gameSession) override;
    void OnVideoHidden();

    Callback<> _completeAction;
};

}  // namespace Kavro
