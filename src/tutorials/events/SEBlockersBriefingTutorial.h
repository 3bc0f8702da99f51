// On the briefing of a level of the building whose levels earn a blockers event's keys: a note points at the keys.
#pragma once

#include "tutorials/framework/BaseTutorial.h"
#include "tutorials/overlay/BaseTutorialUI.h"

namespace Kavro {

class TutorialSEBlockersBriefingUI final : public BaseTutorialUI {};

class SEBlockersBriefingTutorial final : public BaseTutorial, public ISubscriber<UIShowEvent> {
public:
    explicit SEBlockersBriefingTutorial(GameSession& gameSession);

    void OnEvent(const UIShowEvent& e) override;
};

}  // namespace Kavro
