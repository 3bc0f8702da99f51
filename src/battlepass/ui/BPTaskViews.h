// The icon of a task in its slot of the tasks tab: one template a task type in the season's bundle, most of them a
// fixed picture, and some that show what the task names (the event, the building, the material).
#pragma once

#include <memory>

#include "platform/draw/Image.h"
#include "platform/scene/Component.h"

namespace Kavro {

class BPBaseTaskModel;
class BPModel;
class GameSession;

class BPBaseTaskView : public Component {
public:
    /// The picture of the template is the task's icon; a view that shows what its task names sets it here.
    virtual void Initialize(GameSession& /*gameSession*/, const BPModel& /*model*/, const BPBaseTaskModel& /*task*/) {}
};

/// The icon of the first event that the task names, from the season's bundle or the built-in icons.
class BPEventTaskView : public BPBaseTaskView {
public:
    void Initialize(GameSession& gameSession, const BPModel& model, const BPBaseTaskModel& task) override;

private:
    Ref<Image> _image{this, "image"};
};

/// The building whose level the task counts.
class BPLevelHouseTaskView : public BPBaseTaskView {
public:
    void Initialize(GameSession& gameSession, const BPModel& model, const BPBaseTaskModel& task) override;

private:
    Ref<Image> _image{this, "image"};
};

/// The material that the task counts.
class BPMaterialTaskView : public BPBaseTaskView {
public:
    void Initialize(GameSession& gameSession, const BPModel& model, const BPBaseTaskModel& task) override;

private:
    Ref<Image> _image{this, "image"};
};

/// The icon that the season's bundle gives a resource name, shown by the views of tasks that name an offer.
void ShowBundleIcon(Image& image, GameSession& gameSession, const BPModel& model, std::string_view iconName);

}  // namespace Kavro
