// Asks a player who wants to leave a level whether to give up. Only the close button gives up.
#pragma once

#include "match3/screens/common/PlayPopup.h"
#include "match3/screens/defeat/LoosesPanel.h"

namespace Kavro {

class DontGiveUpUI : public PlayPopup {
public:
    void Initialize();

    LossesView& Losses() const { return *_losses; }

private:
    void HandleDeviceExitButton() override { TweenOutAndClose(); }
    void OnDefeatClicked();

    Ref<LossesView> _losses{this, ""};
    Ref<UniversalButton> _continuePlayButton{this, "continueButton"};
};

}  // namespace Kavro
