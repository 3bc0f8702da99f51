// The window that welcomes a player back with a gift, and the town's step that shows it.
#pragma once

#include <vector>

#include "platform/draw/Image.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class GameData;
struct Reward;
struct ReturnVisitTemplate;

/// One gift of the window: its big icon as drawn, and its amount in full words.
class PlayerReturnRewardSlot : public Component {
public:
    void Initialize(const GameData& gameData, const Reward& reward);

private:
    Ref<Image> _icon{this, "icon"};
    Ref<LocalizedText> _value{this, "value"};
};

/// However it is closed, the gift is given.
class ReturnVisitRewardUI : public UIPopupBase {
public:
    void Initialize(const ReturnVisitTemplate& visit);

private:
    void InitializeRewards(const std::vector<Reward>& rewards);

    Ref<LocalizedText> _mainText{this, "message"};
    Ref<UniversalButton> _mainButton{this, "takeButton"};
    Ref<PlayerReturnRewardSlot> _slotTemplate{this, "slotTemplate"};
};

class ReturnVisitRewardPopupQueueAction : public WindowQueueAction<ReturnVisitRewardUI> {
public:
    ReturnVisitRewardPopupQueueAction(GameSession& session, const ReturnVisitTemplate& visit)
        : WindowQueueAction(session), _visit(visit) {}

    int GetPriority() const override { return QueueActionPriority::ReturnVisitReward; }

private:
    void DoExecute() override;

    const ReturnVisitTemplate& _visit;
};

}  // namespace Kavro
