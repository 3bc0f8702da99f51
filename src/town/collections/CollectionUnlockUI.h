// The popup that announces a newly unlocked collection, and the town's step that shows it.
#pragma once

#include <string>

#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class CollectionUnlockUI : public UIPopupBase {
public:
    void Initialize(const std::string& collection);

private:
    Ref<Image> _image{this, "picture"};
};

/// Several of these that are queued together follow one another.
class UnlockCollectionQueueAction : public WindowQueueAction<CollectionUnlockUI> {
public:
    UnlockCollectionQueueAction(GameSession& session, std::string collectionId, int actionPriority,
                                int internalPriority = 0)
        : WindowQueueAction(session),
          _collectionId(std::move(collectionId)),
          _actionPriority(actionPriority),
          _priority(internalPriority) {}

    int GetPriority() const override { return _actionPriority; }
    int GetInternalPriority() const override { return _priority; }
    std::string GetGroupId() const override { return "collection_"; }

private:
    void DoExecute() override;

    std::string _collectionId;
    int _actionPriority;
    int _priority;
};

}  // namespace Kavro
