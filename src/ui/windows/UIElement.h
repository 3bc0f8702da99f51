// The base of the game's windows and widgets: a component that is shown and hidden with its node.
#pragma once

#include "platform/scene/Node.h"

namespace Kavro {

class UIElement : public Component {
public:
    virtual void Show() {
        if (IsShown()) return;
        GetNode().SetActive(true);
        OnShow();
    }

    virtual void Hide() {
        if (!IsShown()) return;
        GetNode().SetActive(false);
        OnHide();
    }

    void SetShown(bool shown) { shown ? Show() : Hide(); }
    bool IsShown() const { return GetNode().IsActiveSelf(); }

    // A new element is active without having been shown.
    void OnCreationComplete() { OnShow(); }

protected:
    virtual void OnBeforeClose() {}
    virtual void OnHide() {}
    virtual void OnShow() {}
    virtual void OnDoDestroy() {}

    void OnDestroy() override { OnDoDestroy(); }
};

}  // namespace Kavro
