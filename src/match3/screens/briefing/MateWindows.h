// The mates in the briefing: the panel that chooses one, and the popup that tells about it and where to get more of it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/ManagersHub.h"
#include "platform/scene/Routine.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

namespace Match3 {
class MateData;
}

// The manager that knows which live special events reward a mate.
class IMateEventSource : public IManager {
public:
    // The id of one such event, whose icon it puts into the container.
    virtual std::optional<std::string> FindEventWithMate(const std::string& itemId, Node& iconContainer) = 0;
    // False unless that event's map is open and has shown the reward.
    virtual bool ShowRewardOnOpenMap(const std::string& eventId, const std::string& itemId) = 0;
    // Leaves an event's map for the town; does nothing anywhere else.
    virtual void LeaveOpenMap() = 0;
};

// The manager that knows which live offers sell a mate.
class IMateOfferSource : public IManager {
public:
    virtual std::optional<std::string> FindOfferWithMate(const std::string& itemId) = 0;
};

// A text that says for how long the player still has a mate.
class MateTimer : public Component {
public:
    void Show(GameSession& session, const Match3::MateData& mate);

private:
    void UpdateTimerField(GameSession& session, const std::string& itemId);

    Ref<LocalizedText> _timerText{this, ""};
    Scheduled _nextUpdate;
};

class BriefingMatePanel : public Component {
public:
    void Initialize(GameSession& session, std::vector<std::shared_ptr<Match3::MateData>> mates);

    // Null without mates.
    std::shared_ptr<Match3::MateData> SelectedMate() const { return _mates.empty() ? nullptr : _mates[_selected]; }

private:
    size_t SelectMate() const;
    void InitializeMate();
    // The mate before the shown one, the last after the first; and the next one, the first after the last.
    void OnPrevClicked() { Turn(_mates.size() - 1); }
    void OnNextClicked() { Turn(1); }
    void Turn(size_t steps);
    void OnInfoClicked();

    Ref<UniversalButton> _prevMate{this, "previousMate"};
    Ref<UniversalButton> _nextMate{this, "nextMate"};
    Ref<UniversalButton> _infoButton{this, "mateInfoButton"};
    Ref<Node> _mateContainer{this, "figure"};
    Ref<MateTimer> _timer{this, "timer"};

    GameSession* _gameSession = nullptr;
    std::vector<std::shared_ptr<Match3::MateData>> _mates;
    size_t _selected = 0;
};

class MateInfoUI : public UIPopupBase {
public:
    void Initialize(const Match3::MateData& mate);

private:
    void InitializeFindMates(const Match3::MateData& mate);
    bool SearchMateInSEAndCreateSlot();
    bool SearchBuyMate();
    bool SearchCollection() const;

    void OnFindPlayMate();
    void OnFindBuyMate();
    void OnCollectMate();
    void PointAtOffer(const std::string& offerId);
    void Close();

    Ref<MateTimer> _timer{this, "timer"};
    Ref<LocalizedText> _mateInfoText{this, "info"};
    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<Node> _mateContainer{this, "figure"};
    Ref<Node> _infoContainer{this, "infoPicture"};
    Ref<UniversalButton> _playItem{this, "playItem"};
    Ref<Node> _playItemIconContainer{this, "eventIcon"};
    Ref<UniversalButton> _buyItem{this, "buyItem"};
    Ref<UniversalButton> _collectItem{this, "collectItem"};

    std::string _mateItemId;
    std::optional<std::string> _playSlotId, _buySlotId;
};

}  // namespace Kavro
