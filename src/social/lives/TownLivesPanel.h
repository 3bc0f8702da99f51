// The town's counter of lives, with the time to the next. A tap on it opens the lives window.
#pragma once

#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

class GameSession;

// Its template is "Prefabs/UI/MainUIElements/PREF_TownLivesPanel".
class TownLivesPanel : public UIElement {
public:
    // From then on it refreshes itself once a second.
    void Initialize(GameSession& gameSession);
    void UpdateLivesPanel();

private:
    void OpenLivesPopup();

    Ref<Label> _amountText{this, "livesAmount"};
    Ref<LocalizedText> _livesTimerText{this, "livesTimer"};
    Ref<LocalizedText> _statusText{this, "livesStatus"};
    Ref<Node> _infinityIcon{this, "infinityIcon"};
    Ref<UniversalButton> _addLivesButton{this, "addLivesButton"};
    Ref<UniversalButton> _panelButton{this, ""};

    GameSession* _gameSession = nullptr;
    Owner _ticking;
};

}  // namespace Kavro
