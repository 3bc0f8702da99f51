// The popup before a level: its goals and rewards, the choice of boosters and mate, and the play button.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "progress/items/BoosterHelper.h"
#include "progress/items/ItemEvents.h"
#include "ui/windows/UIEvents.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class Animator;
class BriefBoosterSlotRoot;
class BriefBoostersPanel;
class BriefingMatePanel;
class BriefRewardPanel;
class BriefTaskPanel;
class ILevelStructure;
class Image;
struct LevelInfo;

class BriefingUI : public UIPopupBase,
                   public ISubscriber<ItemCountChangedEvent>,
                   public ISubscriber<UICreatedEvent>,
                   public ISubscriber<UIClosingEvent> {
public:
    BriefingUI();

    // Opens the briefing, or leaves no window behind when the building has no level to play.
    static void Open(GameSession& session, const std::string& buildingId);

    // The building must hold a level.
    void Initialize(const std::string& buildingId);

    // A level that comes round again is played with fewer moves.
    static float MovesFactor(std::optional<int> cycle);

    // For tutorials and decorators.
    UniversalButton& PlayButton() const { return *_playButton; }
    const std::vector<Handle<BriefBoosterSlotRoot>>& BoosterSlots() const;
    BriefRewardPanel& RewardPanel() const { return *_rewardPanel; }
    Node& MateLocator() const;
    // The level's number, on the look of its chain.
    Node& LevelBadge() const;
    const ILevelStructure& LevelStructure() const { return *_levelStructure; }
    const Kavro::LevelInfo& LevelInfo() const { return *_levelInfo; }
    const std::string& BuildingId() const { return _buildingId; }

    void OnEvent(const ItemCountChangedEvent& e) override;
    void OnEvent(const UICreatedEvent& e) override;
    void OnEvent(const UIClosingEvent& e) override;

protected:
    void ShowLevelNumber(int levelNumber);
    void InitializeBackground(const std::string& icon);
    // What follows once the panels are filled, for any kind of level.
    void InitializeBase();
    virtual void StartGame();

    Ref<BriefBoostersPanel> _boostersPanel;
    Ref<BriefRewardPanel> _rewardPanel;
    Ref<BriefTaskPanel> _taskPanel;
    Ref<BriefingMatePanel> _matePanel;

    SelectedBoosters _selectedBoosters;
    std::shared_ptr<Kavro::LevelInfo> _levelInfo;
    const ILevelStructure* _levelStructure = nullptr;

private:
    void FindLevel();
    void InitializeMates();
    void TryStartGame();
    void SetCanvasEnabled(bool enabled);

    Ref<Animator> _animator;
    Ref<Image> _backgroundImage;
    Ref<UniversalButton> _playButton{this, "playButton"};
    Ref<LocalizedText> _levelNumberLabelEasy{this, "levelEasy"};
    Ref<LocalizedText> _levelNumberLabelHard{this, "levelHard"};
    Ref<Node> _mainPanelEasy{this, "easyLook"};
    Ref<Node> _mainPanelHard{this, "hardLook"};
    Ref<LocalizedText> _chooseBooster{this, "chooseBooster"};

    std::string _buildingId;
};

}  // namespace Kavro
