// The card of a season's own collection in the town's collections list: it says that the collection belongs to the
// pass, counts down to the end of the season's progress, and sends the player to the pass instead of assembling.
#pragma once

#include <memory>

#include "platform/base/Owner.h"
#include "town/collections/CollectionSlot.h"

namespace Kavro {

class BPModel;
class LocalizedText;
class TooltipUI;

class BPCollectionSlot : public CollectionSlot {
public:
    void Initialize(GameSession& gameSession, const CollectionTemplate& collectionTemplate,
                    std::shared_ptr<BPModel> model);
    void UpdateState() override;
    void UpdateTimer();
    void OnButtonClicked();

private:
    void ShowOwnButtons();

    Ref<LocalizedText> _seasonTitle{this, "seasonTitle"};
    Ref<LocalizedText> _timerTitle{this, "timerTitle", RefNeed::Optional};
    Ref<LocalizedText> _timerText{this, "seasonTimer"};
    Ref<UniversalButton> _unlockTooltipButton{this, "unlockHintButton"};
    Ref<TooltipUI> _tooltipUnlock{this, "unlockHint"};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<BPModel> _model;
    Owner _timerOwner;
};

}  // namespace Kavro
