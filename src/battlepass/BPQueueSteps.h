// The battle pass's steps of the town queue (its first opening, the gold-pass sale, the end of a season) and of its
// own queue (a taken reward, the gold pass from a reward, the season complete).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battlepass/BPModel.h"
#include "battlepass/ui/BPWindows.h"
#include "gamedata/Reward.h"
#include "progress/town/TownEvents.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

/// Shows the season's welcome once by itself. It completes when the welcome has been seen, or the pointer at the
/// pass's icon or the town's screen closes.
class BPAutoOpenPopupAction : public BaseQueueAction,
                              public ISubscriber<BPTutorialCompletedEvent>,
                              public ISubscriber<UIClosedEvent> {
public:
    BPAutoOpenPopupAction(GameSession& session, const std::string& offerId);
    int GetPriority() const override { return 76; }
    bool CheckPrecondition() override;
    void OnEvent(const BPTutorialCompletedEvent&) override { Complete(); }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;
    std::shared_ptr<BPModel> _model;
};

/// The gold pass at its sale price, once for each sale window.
class BPGoldPassSalePopupAction : public WindowQueueAction<BPGoldPassUI> {
public:
    BPGoldPassSalePopupAction(GameSession& session, std::shared_ptr<BPModel> model)
        : WindowQueueAction(session), _model(std::move(model)) {}
    int GetPriority() const override { return 76; }

private:
    void DoExecute() override;
    std::shared_ptr<BPModel> _model;
};

/// The end of a season with levels left to take: the gold pass once more for a player without it, then the season's
/// rewards in a window. A collection that the season's rewards unlock is announced in the town after it.
class BPCompletedPopupAction : public BaseQueueAction,
                               public ISubscriber<UIClosedEvent>,
                               public ISubscriber<CollectionUnlockedEvent> {
public:
    BPCompletedPopupAction(GameSession& session, std::shared_ptr<BPModel> model)
        : BaseQueueAction(session), _model(std::move(model)) {}
    int GetPriority() const override { return 20; }
    void OnEvent(const UIClosedEvent& e) override;
    void OnEvent(const CollectionUnlockedEvent& e) override;

private:
    void DoExecute() override;
    void ShowRewards();

    std::shared_ptr<BPModel> _model;
    bool _waitsForGoldPass = false;
};

/// A level taken on the pass: its one reward in the pass's window, or several in the chest of rewards, then the unlock
/// of each collection it gives.
class BPTakeRewardPopupAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    BPTakeRewardPopupAction(GameSession& session, std::shared_ptr<BPModel> model, std::vector<Reward> rewards)
        : BaseQueueAction(session), _model(std::move(model)), _rewards(std::move(rewards)) {}
    int GetPriority() const override { return 200; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;
    std::shared_ptr<BPModel> _model;
    std::vector<Reward> _rewards;
};

/// The unlock of a collection that a level of the pass gave, with the pass's window out of the way meanwhile.
class BPUnlockCollectionQueueAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    BPUnlockCollectionQueueAction(GameSession& session, std::string collectionId)
        : BaseQueueAction(session), _collectionId(std::move(collectionId)) {}
    int GetPriority() const override { return 200; }
    std::string GetGroupId() const override { return "collection_"; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;
    std::string _collectionId;
};

/// The gold pass, asked for from a gold level of the pass.
class BPGoldPassPopupAction : public WindowQueueAction<BPGoldPassUI> {
public:
    BPGoldPassPopupAction(GameSession& session, std::shared_ptr<BPModel> model)
        : WindowQueueAction(session), _model(std::move(model)) {}
    int GetPriority() const override { return 200; }

private:
    void DoExecute() override;
    std::shared_ptr<BPModel> _model;
};

/// The rules of the pass, asked for from its window.
class BPInfoPopupAction : public WindowQueueAction<BPInfoPopupUI> {
public:
    BPInfoPopupAction(GameSession& session, std::shared_ptr<BPModel> model)
        : WindowQueueAction(session), _model(std::move(model)) {}
    int GetPriority() const override { return 200; }

private:
    void DoExecute() override { _model->GetBPInfoPopup().Initialize(_model->OfferId()); }
    std::shared_ptr<BPModel> _model;
};

/// The season complete: its closing cutscene, then, a second later, the win window.
class BPWinPopupAction : public WindowQueueAction<BPWinUI> {
public:
    static constexpr float WindowDelaySeconds = 1;

    BPWinPopupAction(GameSession& session, std::shared_ptr<BPModel> model)
        : WindowQueueAction(session), _model(std::move(model)) {}
    int GetPriority() const override { return 20; }

private:
    void DoExecute() override;
    std::shared_ptr<BPModel> _model;
};

}  // namespace Kavro
