// The train race's two tutorials: on the first visit of its map, a look at the final station and at the riders'
// board; in the first level played after that, the chips that carry tickets. Their windows come from the race's
// bundle.
#pragma once

#include "tutorials/framework/BaseTutorial.h"
#include "tutorials/overlay/BaseTutorialUI.h"
#include "ui/texts/OfferKindTextIds.h"

namespace Kavro {

class TROCore;

// Over the level: the chips with tickets show through.
class TutorialTROMatch3UI final : public BaseTutorialUI {};

// Over the map: the final station's chest shows through, as the veil fades in.
class TutorialTROMapFinalStationUI final : public BaseTutorialUI {
public:
    void Initialize(TROCore& core, const TutorialCue& cue);
    void OnOrientationChange(MobileOrientation orientation) override;

private:
    TROCore* _troCore = nullptr;
    Ref<Node> _veil{this, "veil"};
};

// Points at the leaderboard button of the map's window.
class TutorialTROMapLeaderboardUI final : public BaseTutorialUI {};

class TROMapTutorial final : public BaseTutorial, public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit TROMapTutorial(GameSession& gameSession);

    void OnEvent(const OnGameStateEnterEvent& e) override;
};

class TROMatch3Tutorial final : public BaseTutorial, public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit TROMatch3Tutorial(GameSession& gameSession);

    void OnEvent(const OnGameStateEnterEvent& e) override;
};

}  // namespace Kavro
