// The quest window of the building that is being restored: what the quest needs, how much is there, and what it pays.
#pragma once

#include <string>
#include <vector>

#include "cutscenes/CutsceneEvents.h"
#include "gamedata/Reward.h"
#include "platform/controls/ProgressBars.h"
#include "platform/motion/Animator.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

struct BuildingTemplate;
struct QuestTemplate;

// One required material. While it is short, a tap leads to the building that produces it.
class MaterialSlot : public Component {
public:
    void Initialize(GameSession& gameSession, const Price& price, std::string buildingId, int materialIndex);
    void SetIsCollected(bool isCollected, bool animateCompletion);
    void SetItemsCount(int currentCount);
    void HighlightItem() { _glowAnimator->SetTrigger("start"); }
    void ShowBuildingOnMap();

    bool IsCollected() const { return _isCollected; }

private:
    Ref<Image> _icon{this, "material"};
    Ref<Label> _count{this, "count"};
    Ref<Node> _checkMark{this, "tick"};
    Ref<Node> _findIcon{this, "findIcon"};
    Ref<Node> _shadow{this, "shadow"};
    Ref<UniversalButton> _findBuildingBtn{this, "findButton"};
    Ref<Animator> _glowAnimator{this, ""};

    GameSession* _gameSession = nullptr;
    Price _price;
    std::string _buildingId;
    int _materialIndex = 0;
    bool _isCollected = false;
};

// It animates only what has changed since it last showed the same quest, also across restarts.
class DisenchantUI : public UIPopupBase,
                     public ISubscriber<FindBuildingOnMapEvent>,
                     public ISubscriber<CutsceneFinishedEvent> {
public:
    // A window that opens before this time stamp shows the quest's rewards at once.
    static inline std::int64_t OpenRewardTooltipTill = 0;

    // The building must have an open quest.
    void Initialize(const std::string& buildingId);

    const std::string& BuildingId() const;
    const std::vector<Handle<MaterialSlot>>& MaterialSlots() const { return _materialSlots; }
    UniversalButton& DisenchantButton() const { return *_disenchantBtn; }
    // Both looks of the button that lifts the spell: the one that can, and the greyed one shown until it can.
    std::vector<Node*> LiftButtons() const;
    // What tells the player which window this is and how to leave it: its title, its close button and the portrait
    // of the one who asks.
    std::vector<Node*> Heading() const;
    // What the player reads to learn what the house needs: the quest's name and words, in their card, and the line
    // over the materials.
    std::vector<Node*> QuestText() const;

    void OnEvent(const FindBuildingOnMapEvent&) override;
    void OnEvent(const CutsceneFinishedEvent&) override;

private:
    void InitializeStepText();
    void InitializeProgress();
    void InitializeMaterialSlots();
    void InitializeRewardTooltip();
    void InitializeButtons();
    void ShowProgress(float held);
    // Stores the value, and returns the one that was stored for this quest before.
    int ExchangeShown(const std::string& key, int value) const;
    std::vector<Reward> UsableRewards() const;

    void OnDisenchantClicked();
    void OnCantDisenchantClick();

    Ref<UniversalButton> _disenchantBtn{this, "disenchantButton"};
    Ref<UniversalButton> _disenchantBtnLocked{this, "lockedButton"};
    Ref<LocalizedText> _questName{this, "questName"};
    Ref<LocalizedText> _questDescription{this, "questDescription"};
    Ref<LocalizedText> _stepTextLabel{this, "step"};
    Ref<Node> _materialSlotTemplate{this, "slotTemplate"};
    Ref<Image> _characterSprite{this, "character"};
    Ref<ProgressBarFilled> _progressBar{this, "progress"};
    Ref<Label> _progressLabel{this, "progressLabel"};
    Ref<UniversalButton> _rewardTooltipButton{this, "giftButton"};
    Ref<TooltipWithRewardsUI> _rewardTooltip{this, "giftTooltip"};
    Ref<Animator> _giftAnimator{this, "gift"};

    const BuildingTemplate* _buildingTemplate = nullptr;
    const QuestTemplate* _questTemplate = nullptr;
    std::vector<Handle<MaterialSlot>> _materialSlots;
    int _totalItemsRequired = 0;
};

}  // namespace Kavro
