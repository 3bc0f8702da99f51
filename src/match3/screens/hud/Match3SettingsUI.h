// The settings during a level: sound, music, help, a problem report, and the way out.
#pragma once

#include "match3/screens/common/PlayPopup.h"

namespace Kavro {

class Match3SettingsUI : public PlayPopup {
public:
    void Initialize();

private:
    void InitializeSwitches();
    void InitializeSupportButtons();

    // A selected switch is off.
    Ref<UniversalButton> _soundButton{this, "soundButton"};
    Ref<UniversalButton> _musicButton{this, "musicButton"};
    Ref<UniversalButton> _bugButton{this, "bugButton"};
    Ref<UniversalButton> _helpButton{this, "helpButton"};
    Ref<UniversalButton> _exitButton{this, "exitButton"};
    Ref<Label> _gameVersionText{this, "version"};
    Ref<UniversalButton> _hidedCheatButtonCopyId{this, "copyIdButton"};
    Ref<UniversalButton> _hidedCheatButtonShowVersion{this, "versionButton"};
};

}  // namespace Kavro
