// What a feature gives the side panel: a tab button and its content. Both join by standing in the panel's template.
#pragma once

#include <string>

#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

class GameSession;

KAVRO_ENUM(SettingsTabType, News, Settings, Puzzles, Collections)
KAVRO_ENUM(SettingsTabState, FOLDED, INACTIVE, ACTIVE)

// The theme's <SideTab>: a button for each state. Attribute: tab.
class SettingsTab : public UIElement {
public:
    SettingsTabType Type() const { return _type; }

    virtual void Initialize(GameSession&) {}
    // Whether the player has the feature. Asked at set-up and whenever an item count changes.
    virtual bool IsUnlocked(GameSession&) const { return true; }
    virtual void SetState(SettingsTabState state);
    void SetCallback(const Owner* owner, const Action& callback);

protected:
    void Configure(const TemplateElement& element) override;

private:
    SettingsTabType _type = SettingsTabType::Settings;
    Ref<UniversalButton> _activeState{this, "activeState"};
    Ref<UniversalButton> _inactiveState{this, "inactiveState"};
    Ref<UniversalButton> _foldedState{this, "foldedState"};
};

// Fills the panel, 900 wide, while its tab is chosen. Attributes: tab, titleId.
class SettingsTabContent : public UIElement {
public:
    SettingsTabType Type() const { return _type; }
    const std::string& TitleId() const { return _titleId; }

    // At each set-up of the screen, also of one that was kept.
    virtual void Initialize(GameSession& gameSession, SettingsTab& tab) = 0;
    // The panel comes to rest after `delay` seconds. Hide() is the opposite.
    virtual void Open(float /*delay*/) { Show(); }

protected:
    void Configure(const TemplateElement& element) override;

private:
    SettingsTabType _type = SettingsTabType::Settings;
    std::string _titleId;
};

}  // namespace Kavro
