// The news messages of the manifest: their manager, the live model of each message that the inbox lists, the
// forced-update window, and the town-queue steps of update messages.
#pragma once

#include <functional>

#include "offers/BaseOfferManager.h"
#include "offers/news/NMOffer.h"
#include "offers/news/ShowSEClickedEvent.h"
#include "town/news/INewsMessages.h"
#include "town/settings/SettingsUI.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class Node;

/// An "Offer" message opens a running battle pass, as ShowSEClickedEvent opens a special event; their features open
/// their windows on these.
struct ShowBPClickedEvent : ShowOfferUIClickedEvent {};

class NMModel : public BaseOfferModel {
public:
    /// The kind of the special event whose state a message links to; filled by the events, a staged one by default.
    static inline std::function<SEType(const OfferStateBase&)> SETypeOf;

    NMModel(GameSession& gameSession, std::shared_ptr<NMConfig> config, std::shared_ptr<NMStateData> state,
            OfferResourcesConfig resourcesConfig);

    std::shared_ptr<NMStateData> TypedState() const {
        return std::static_pointer_cast<NMStateData>(BaseOfferModel::State);
    }
    std::shared_ptr<NMConfig> TypedConfig() const { return std::static_pointer_cast<NMConfig>(BaseOfferModel::Config); }

    bool CanBeShownInNewsTab() const;
    bool HasRewardToCollect() const;
    bool ExpiredBeforeGameSession() const { return _expiredBeforeGameSession; }
    bool IsFirstTimeTownEnter() const { return _isFirstTimeTownEnter; }
    void ClearFirstTimeTownEnter() { _isFirstTimeTownEnter = false; }

    /// New instances of the bundle's content, before and after the asked update.
    Node& GetNMIcon();
    Node& GetNMPostUpdateIcon();

    void SetSeen();
    void ApplyReward();
    /// Pinned first, then the later start first.
    bool CompareTo(const NMModel& other) const;
    void OpenLink();
    void OpenStore();
    bool IsOfferActive() const;
    void OpenOfferOrLink();

    void OnTownEnter();
    void TryShowHardUpdate();
    void ShowHardUpdatePopup();
    void TryShowUpdateRewardMessage();
    void ShowHardUpdateRewardMessage();

private:
    bool _expiredBeforeGameSession;
    bool _isFirstTimeTownEnter = true;
};

class NMManager : public BaseOfferManager<NMRepository, NMConfig, NMModel, NMStateData>, public INewsMessages {
public:
    explicit NMManager(GameSession& gameSession);

    void TrySpawnNMOffers();
    void TryFinishExpiredOffers();
    bool HasUnseenMessages() const override;
    bool HasMessagesWithRewards() const override;
    bool HasMessagesToShow() const override;
    std::vector<std::string> MessagesToShow() const override;
    std::string ItemSizeKey(const std::string& messageId) const override;
    Node& AddMessageItem(Node& list, Node& flightHolder, const std::string& messageId) override;
    void OnScrolledTo(Node& item) override;
    /// The models in the inbox's order.
    std::vector<std::shared_ptr<NMModel>> SortedModels() const;

protected:
    void OnTownEnter() override;
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;

private:
    bool ExpiredBeforeGameSession(const NMModel& model) const;
};

/// Asks for the update that a message names; it has no close of its own.
class ForceUpdateUI : public UIPopupBase {
public:
    void Initialize(std::string nmId, std::shared_ptr<NMConfig> nmConfig);

private:
    void IniailizeTexts();
    void OnUpdateButtonClicked();

    Ref<UniversalButton> _updateButton{this, "updateButton"};
    Ref<LocalizedText> _description{this, "description"};
    std::string _nmId;
    std::shared_ptr<NMConfig> _nmConfig;
    Owner _delay;
};

/// Stands in the town's queue while the forced-update window asks for its update, so nothing else opens.
class ForceUpdatePopupAction : public BaseQueueAction {
public:
    ForceUpdatePopupAction(std::string nmId, GameSession& session);
    int GetPriority() const override { return QueueActionPriority::HardForceUpdate; }

private:
    void DoExecute() override;

    std::shared_ptr<NMModel> _model;
};

/// Opens the News tab at a message whose update is installed, until the side panel folds.
// The side panel folds rather than closes: folded again, it lets the town's queue go on.
class ForceUpdateRewardMessageAction : public WindowQueueAction<SettingsUI>,
                                       public ISubscriber<SettingsUiViewStateShangedEvent> {
public:
    ForceUpdateRewardMessageAction(std::string nmId, GameSession& session);
    int GetPriority() const override { return QueueActionPriority::HardForceUpdate; }
    void OnEvent(const SettingsUiViewStateShangedEvent& e) override {
        if (e.IsFolded) Complete();
    }

private:
    void DoExecute() override;

    std::shared_ptr<NMModel> _model;
};

}  // namespace Kavro
