// The marathon's windows: its progress, with the way to the current stage's next level, and the popup of a reward
// that the levels done have reached.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gamedata/Reward.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class SEMarathonModel;
class WinItemPanel;

class MarathonProgressUI : public UIPopupBase {
public:
    void Initialize(const std::string& eventId);
    const std::string& EventId() const { return _eventId; }

private:
    void OnPlayClicked();
    void OnClosed();

    Ref<LocalizedText> _stage{this, "stage"};
    Ref<LocalizedText> _timeLeft{this, "timeLeft"};
    Ref<LocalizedText> _levels{this, "levels"};
    Ref<LocalizedText> _total{this, "total"};
    Ref<UniversalButton> _playButton{this, "playButton"};
    std::string _eventId;
};

/// One reward: a progress reward by its place among the rewards in the order of their level counts, or the special
/// reward.
class MarathonRewardUI : public UIPopupBase {
public:
    void Initialize(const std::string& eventId, int rewardIndex, int levelId, bool isSpecial);

private:
    void OnCollectClicked();

    Ref<LocalizedText> _description{this, "description"};
    Ref<WinItemPanel> _rewards{this, "rewards"};
    Ref<UniversalButton> _okButton{this, "okButton"};
    std::string _eventId;
    int _rewardIndex = -1;
    int _levelId = -1;
    bool _isSpecial = false;
};

}  // namespace Kavro
