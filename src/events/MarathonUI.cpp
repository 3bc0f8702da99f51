#include "events/MarathonUI.h"

#include "events/SELevel.h"
#include "events/map/SECore.h"

#include <fmt/format.h>

#include "core/time/TimeHelper.h"
#include "events/Marathon.h"
#include "events/MarathonCommands.h"
#include "events/SEManager.h"
#include "match3/screens/win/WinUI.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "ui/texts/LocalizedText.h"

namespace Kavro {

KAVRO_COMPONENT(MarathonProgressUI);
KAVRO_COMPONENT(MarathonRewardUI);

namespace {

std::shared_ptr<SEMarathonModel> FindMarathon(GameSession& session, const std::string& id) {
    auto* manager = session.Managers.TryGet<SEManager>();
    return manager ? std::dynamic_pointer_cast<SEMarathonModel>(manager->GetModel(id)) : nullptr;
}

std::string Counted(int done, int of) {
    return fmt::format("{} / {}", done, of);
}

}  // namespace

void MarathonProgressUI::Initialize(const std::string& eventId) {
    _eventId = eventId;
    const auto model = FindMarathon(Session(), eventId);
    if (!model) return CloseUI();
    const SEStateMarathon& state = *model->MarathonState();
    const SEMarathonConfig& config = *model->MarathonConfig();

    if (_title) _title->SetTextId("se." + model->BundleId() + ".title");
    _stage->Initialize(std::vector<TextDataBase>{
        LocalizedTextData("marathon.stage"),
        ConstTextData(" " + Counted(state.CurrentStage + 1, static_cast<int>(config.MarathonStages.size())))});
    const std::int64_t stageEnd =
        state.CurrentStageStartTime +
        config.MarathonStages[static_cast<std::size_t>(std::max(0, state.CurrentStage))].DurationSec;
    const std::int64_t left = std::max<std::int64_t>(0, stageEnd - TimeHelper::NowTotalSeconds());
    _timeLeft->InitializeConstant(fmt::format("{}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60));
    _levels->InitializeConstant(Counted(model->GetLevelsComplete(), model->GetTotalLevelsCount()));
    _total->Initialize(std::vector<TextDataBase>{
        LocalizedTextData("marathon.total"),
        ConstTextData(" " + Counted(state.GetLevelsComplete(), config.GetTotalLevelsCount()))});

    const bool canPlay = !state.IsPreCompleted() && model->SEHasLevelAvailableToPlay();
    _playButton->GetNode().SetActive(canPlay);
    _playButton->SetLocalizedText("popup.brief.button");
    _playButton->SetCallback(this, [this] { OnPlayClicked(); });
    SetCloseAction([this] { OnClosed(); });

    Session().CommandProcessor().TryExecute(MarathonLevelsCompleteSeenCommand(eventId, state.GetLevelsComplete()));
    model->UpdateLastSeenStage();
    TweenIn();
}

void MarathonProgressUI::OnPlayClicked() {
    const auto model = FindMarathon(Session(), _eventId);
    TweenOutAndClose();
    if (!model) return;
    if (UiManager::GetUI<SEMainUI>() && UiManager::CurrentContext == UIContext::SE)
        return model->OnSeMapLevelClick(model->GetLevelsComplete() + 1);
    if (!model->SEHasLevelAvailableToPlay() || model->IsCurrentStageComplete()) return;
    SELevelFlow::EnterMap(Session(), _eventId);
}

void MarathonProgressUI::OnClosed() {
    TweenOutAndClose();
    if (const auto model = FindMarathon(Session(), _eventId)) {
        model->TryShowOutroCutscene();
        model->TryShowMarathonRewards();
    }
}

void MarathonRewardUI::Initialize(const std::string& eventId, int rewardIndex, int levelId, bool isSpecial) {
    _eventId = eventId;
    _rewardIndex = rewardIndex;
    _levelId = levelId;
    _isSpecial = isSpecial;
    const auto model = FindMarathon(Session(), eventId);
    if (!model) return CloseUI();

    const std::vector<Reward> rewards = isSpecial
                                            ? model->MarathonConfig()->GetSpecialReward()
                                            : model->GetProgressRewardByLevel(levelId).value_or(std::vector<Reward>{});
    if (_title) _title->SetTextId("se." + model->BundleId() + ".title");
    if (isSpecial) {
        _description->SetTextId("marathon.special_reward");
    } else {
        _description->Initialize(std::vector<TextDataBase>{LocalizedTextData("marathon.progress_reward"),
                                                           ConstTextData(" " + std::to_string(levelId))});
    }
    _rewards->Initialize(Session().GameData, rewards, 0.3f, 0.2f);
    _okButton->SetLocalizedText("popup.win.button.ok");
    _okButton->SetCallback(this, [this] { OnCollectClicked(); });
    SetCloseAction([this] { OnCollectClicked(); });
    TweenIn();
}

// The reward is taken as the popup closes, whichever way.
void MarathonRewardUI::OnCollectClicked() {
    CommandProcessor& commands = Session().CommandProcessor();
    if (_isSpecial) {
        commands.TryExecute(TakeMarathonSpecialRewardCommand(_eventId));
    } else {
        commands.TryExecute(TakeMarathonProgressRewardCommand(_eventId, _rewardIndex, _levelId));
    }
    TweenOutAndClose();
    if (const auto model = FindMarathon(Session(), _eventId)) model->TryShowMarathonRewards();
}

}  // namespace Kavro
