#include "tournaments/airships/TOAWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "social/profile/AvatarLoader.h"
#include "social/profile/AvatarsManager.h"
#include "tournaments/TOLevelDecorations.h"
#include "tournaments/TOWindowParts.h"
#include "tournaments/airships/TOACommands.h"
#include "tournaments/airships/TOAManager.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TOARewardUI);
KAVRO_COMPONENT(TOALeagueChangePopup);

using namespace TOWindowParts;

namespace {

std::shared_ptr<TOAModel> ModelOf(GameSession& session, const std::string& id) {
    const auto* manager = session.Managers.TryGet<TOAManager>();
    return manager ? manager->GetModel(id) : nullptr;
}

}  // namespace

void TOARewardUI::InitializeAsResultReward(const std::string& toId, Action onClick, Action onComplete) {
    Init(ModelOf(Session(), toId), std::move(onClick), std::move(onComplete));
}

}  // namespace Kavro
