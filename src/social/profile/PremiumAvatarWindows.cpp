/*
 * Leads the player from a won avatar to using it. The queue's action takes the avatar off the
 * manager's pending list and opens the reward popup; a tap there opens the prompt, and accepting
 * it saves the avatar by a command. The action listens for closing windows and completes when this
 * chain has ended.
 */
#include "social/profile/PremiumAvatarWindows.h"

#include "core/log/GameLogger.h"
#include "progress/player/AvatarsAnalytics.h"
#include "progress/player/ProfileCommands.h"
#include "session/GameSession.h"
#include "social/profile/AvatarsManager.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(PremiumAvatarRewardPopupUI);
KAVRO_COMPONENT(PremiumAvatarApplyPromptUI);

void PremiumAvatarRewardPopupUI::Initialize(std::string avatarId) {
    Sprite sprite;
    if (!Session().Managers.Get<AvatarsManager>().TryGetAvatarSprite(avatarId, sprite)) {
        GameLogger::LogError("Unknown avatar " + avatarId);
        sprite = {};
    }
    _avatar->SetSprite(sprite);

    // Only the player's own tap leads on to the prompt; a game reset closes this window too.
    SetCloseAction([this, avatarId] {
        TweenOut([this, avatarId] {
            // The prompt must exist before this window closes: the queue action looks for it on
            // the close event, and without it would complete too early.
            UiManager::GetOrCreateUi<PremiumAvatarApplyPromptUI>(Session()).Initialize(avatarId);
            CloseUI();
        });
    });
    TweenIn();
}

void PremiumAvatarApplyPromptUI::Initialize(const std::string& avatarId) {
    Sprite sprite;
    // The result is ignored, so an unknown id shows the manager's default picture here.
    Session().Managers.Get<AvatarsManager>().TryGetAvatarSprite(avatarId, sprite);
    _avatar->SetSprite(sprite);

    _yesButton->SetCallback(this, [this, avatarId] { Accept(avatarId); });
    _noButton->SetCallback(this, [this] { TweenOutAndClose(); });
    CloseOnDismiss();
    TweenIn();
    AvatarsAnalytics::TrackPremiumAvatarsShow(CurrentAvatarId(), avatarId);
}

std::string PremiumAvatarApplyPromptUI::CurrentAvatarId() const {
    return AvatarsAnalytics::GetCurrentAvatarId(Session().PlayerProgress().ProfileState);
}

void PremiumAvatarApplyPromptUI::Accept(const std::string& avatarId) {
    TweenOutAndClose();
    if (!Session().Managers.Get<AvatarsManager>().IsAvatarUnlocked(avatarId)) return;

    // Read before the command runs, because afterwards the profile would already give the new
    // avatar.
    const std::string previousId = CurrentAvatarId();
    Session().CommandProcessor().TryExecute(SetPlayerProfileAvatar(false, avatarId));
    AvatarsAnalytics::TrackPremiumAvatarsAccept(previousId, avatarId);
}

void PremiumAvatarShowUnlockPopupAction::DoExecute() {
    auto& pending = _gameSession.Managers.Get<AvatarsManager>().AvatarRewardsPendingToShow;
    // One avatar can be queued repeatedly, since the manager queues the whole pending list at each
    // win in the town. If A and then B are won before A is shown, it adds A, then A and B. The
    // first action for A erases it, and the second finds nothing and completes at once.
    if (std::erase(pending, _avatarId) == 0) return Complete();

    UiManager::GetOrCreateUi<PremiumAvatarRewardPopupUI>(_gameSession).Initialize(_avatarId);
}

void PremiumAvatarShowUnlockPopupAction::OnEvent(const UIClosedEvent& e) {
    const bool isClosedWithoutPrompt =
        e.As<PremiumAvatarRewardPopupUI>() && !UiManager::GetUI<PremiumAvatarApplyPromptUI>();
    if (isClosedWithoutPrompt || e.As<PremiumAvatarApplyPromptUI>()) Complete();
}

}  // namespace Kavro
