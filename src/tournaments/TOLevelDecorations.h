// What the colour or bonus tournaments show on the windows that ask whether to give a lost level up: the points
// that the level has earned so far, which giving up loses.
#pragma once

#include <vector>

#include "core/events/GlobalEventManager.h"
#include "match3/screens/defeat/LoosesPanel.h"
#include "platform/draw/Image.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UIDecorator.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class TOPreDefeatSlot : public Component, public IMatch3TaskPreDefeatSlot {
public:
    void Initialize(const Sprite& iconSprite, int amount);
    Node& GetSceneObject() override { return GetNode(); }

private:
    Ref<Image> _icon{this, "icon"};
    Ref<LocalizedText> _lblAmount{this, "amount"};
};

class TOMatch3DefeatDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    TOMatch3DefeatDecorator();

    void OnEvent(const UIClosingEvent& e) override;

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    std::vector<TOPreDefeatSlot*> _slots;
};

}  // namespace Kavro
