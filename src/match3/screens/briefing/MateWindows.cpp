/*
 * Lets the player choose a mate for the level and opens a popup that tells about the mate and
 * where to get more of it. The panel holds the mates and the index of the shown one; turning runs
 * a command and redraws the figure and the timer. The popup hides the briefing while it is up:
 * closing it brings the briefing back, while its find buttons close both. The searches that decide
 * which find buttons appear also store the ids that the click handlers read later, so they have to
 * run first.
 */
#include "match3/screens/briefing/MateWindows.h"

#include <algorithm>

#include "core/files/ResourcesHelper.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/pets/MateData.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "platform/scene/Routine.h"
#include "progress/PlayerProgress.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/levels/LevelCommands.h"
#include "progress/town/TownEvents.h"
#include "session/GameSession.h"
#include "town/icons/IconSlots.h"
#include "town/screen/TownScreenEvents.h"
#include "town/screen/TownState.h"
#include "town/settings/SettingsUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

using Match3::MateData;

KAVRO_COMPONENT(MateTimer);
KAVRO_COMPONENT(BriefingMatePanel);
KAVRO_COMPONENT(MateInfoUI);

namespace {

// Over a lost level this also starts the way back to the town.
void CloseBriefing() {
    if (auto* briefing = UiManager::GetUI<BriefingUI>()) briefing->CloseUI();
}

void ShowPrefab(const std::string& path, Node& container) {
    container.DestroyChildren();
    ResourcesHelper::InstantiatePrefab(path, &container);
}

}  // namespace

void MateTimer::Show(GameSession& session, const MateData& mate) {
    // The update of the mate shown before must end here. Otherwise, after a turn to a free mate,
    // which schedules none, the old countdown would soon overwrite the free text.
    _nextUpdate.Stop();
    if (mate.IsFree) return _timerText->SetTextId(TextId::PopupMateFree);

    UpdateTimerField(session, session.GameData.Templates().GetMateTemplate(mate.Id).ItemId);
}

void MateTimer::UpdateTimerField(GameSession& session, const std::string& itemId) {
    const std::int64_t seconds = session.PlayerProgress().Items.GetSecondsLeftToInfiniteEnds(itemId);
    if (seconds > 0) {
        _timerText->InitializeConstant(TimeHelper::SecondsToDurationTime(seconds));
    } else {
        _timerText->SetTextId(TextId::CommonLastChance);
    }

    // Each update schedules the next, even when no time is left, so the text changes by itself in
    // both directions. The session is held by reference and has to outlive the schedule; the item
    // id is copied.
    _nextUpdate = RunAfter(this, 1, [this, &session, itemId] { UpdateTimerField(session, itemId); });
}

void BriefingMatePanel::Initialize(GameSession& session, std::vector<std::shared_ptr<MateData>> mates) {
    _gameSession = &session;
    _mates = std::move(mates);
    // Without mates the index stays unused and the buttons get no callbacks here, since Turn
    // divides by the number of mates.
    if (_mates.empty()) return;

    _prevMate->SetShown(_mates.size() > 1);
    _nextMate->SetShown(_mates.size() > 1);
    _selected = SelectMate();
    InitializeMate();

    _infoButton->SetCallback(this, [this] { OnInfoClicked(); });
    _prevMate->SetCallback(this, [this] { OnPrevClicked(); });
    _nextMate->SetCallback(this, [this] { OnNextClicked(); });
}

// A new mate comes first, then one that the level lends, then the player's last choice.
size_t BriefingMatePanel::SelectMate() const {
    // The order of the rules is their priority. The outer loop goes over the rules, so with a
    // selected mate at index 0 and a free one at index 1, and none new, the free one wins. The
    // first rule asks by executing its command, and the search ends at the first success, so the
    // mates after that one are not marked in this call.
    const std::function<bool(const MateData&)> rules[] = {
        [&](const MateData& mate) { return _gameSession->CommandProcessor().TryExecute(SetMateSeenCommand(mate.Id)); },
        [](const MateData& mate) { return mate.IsFree; },
        [&](const MateData& mate) { return mate.Id == _gameSession->PlayerProgress().MatesState.SelectedMate; },
    };

    for (const auto& picks : rules) {
        for (size_t i = 0; i < _mates.size(); ++i) {
            if (picks(*_mates[i])) return i;
        }
    }
    return 0;
}

void BriefingMatePanel::InitializeMate() {
    const MateData& mate = *SelectedMate();
    ShowPrefab(mate.GetPreviewPrefabName(), *_mateContainer);
    _timer->Show(*_gameSession, mate);
}

// Steps back are given as size - 1, because an unsigned index cannot go below zero: with 3 mates,
// back from 0 is (0 + 2) % 3 = 2, and forward from 2 is 0. The index changes first, as the command
// and the redraw both read it. The pick made on opening runs no such command.
void BriefingMatePanel::Turn(size_t steps) {
    _selected = (_selected + steps) % _mates.size();
    _gameSession->CommandProcessor().Execute(SelectMateCommand(SelectedMate()->Id));
    InitializeMate();
}

void BriefingMatePanel::OnInfoClicked() {
    if (auto* briefing = UiManager::GetUI<BriefingUI>()) briefing->TweenOutAndHide();
    UiManager::GetOrCreateUi<MateInfoUI>(_gameSession).Initialize(*SelectedMate());
}

void MateInfoUI::Initialize(const MateData& mate) {
    const TemplatesData& templates = Session().GameData.Templates();
    // Has to be set before InitializeFindMates, whose three searches look for this id.
    _mateItemId = templates.GetMateTemplate(mate.Id).ItemId;

    _title->SetTextId(templates.GetItemTemplate(_mateItemId).Name);
    _timer->Show(Session(), mate);
    _mateInfoText->SetTextId(mate.GetInfoText());
    ShowPrefab(mate.GetMatePrefabName(), *_mateContainer);
    ShowPrefab(mate.GetInfoPrefabName(), *_infoContainer);

    SetCloseAction([this] { Close(); });
    InitializeFindMates(mate);
    TweenIn();
}

void MateInfoUI::InitializeFindMates(const MateData& mate) {
    // For a free mate the searches are skipped, so no slot id is looked up; the handlers that
    // dereference the ids rely on their buttons being hidden then.
    _playItem->SetShown(!mate.IsFree && SearchMateInSEAndCreateSlot());
    _buyItem->SetShown(!mate.IsFree && SearchBuyMate());
    _collectItem->SetShown(!mate.IsFree && SearchCollection());

    _playItem->SetCallback(this, [this] { OnFindPlayMate(); });
    _buyItem->SetCallback(this, [this] { OnFindBuyMate(); });
    _collectItem->SetCallback(this, [this] { OnCollectMate(); });

    _descriptionText->SetTextId(mate.GetDescriptionText());
    // The description takes the place of the find buttons, so this must come after all three have
    // been shown or hidden.
    _descriptionText->GetNode().SetActive(!_playItem->IsShown() && !_buyItem->IsShown() && !_collectItem->IsShown());
}

bool MateInfoUI::SearchMateInSEAndCreateSlot() {
    auto* events = Session().Managers.TryGet<IMateEventSource>();
    _playSlotId = events ? events->FindEventWithMate(_mateItemId, *_playItemIconContainer) : std::nullopt;
    return _playSlotId.has_value();
}

bool MateInfoUI::SearchBuyMate() {
    auto* offers = Session().Managers.TryGet<IMateOfferSource>();
    _buySlotId = offers ? offers->FindOfferWithMate(_mateItemId) : std::nullopt;
    return _buySlotId.has_value();
}

bool MateInfoUI::SearchCollection() const {
    const GameData& gameData = Session().GameData;
    const PlayerProgress& progress = Session().PlayerProgress();
    const auto rewardsMate = [this](const CollectionTemplate* collection) {
        return std::ranges::count(collection->Rewards, _mateItemId, &Reward::Id) > 0;
    };

    // The unlocked check comes first, so the collections are not gone through while the feature is
    // locked.
    return CollectionHelper::IsUnlocked(gameData, progress) &&
           std::ranges::any_of(CollectionHelper::GetUnlockedCollections(gameData, progress), rewardsMate);
}

void MateInfoUI::OnFindPlayMate() {
    TweenOutAndClose();
    CloseBriefing();

    auto& events = Session().Managers.Get<IMateEventSource>();
    // If the reward could be shown on the event's own map, the player stays there. Otherwise the
    // map is left and the event's icon in the town is pointed at.
    if (events.ShowRewardOnOpenMap(*_playSlotId, _mateItemId)) return;

    events.LeaveOpenMap();
    PointAtOffer(*_playSlotId);
}

void MateInfoUI::OnFindBuyMate() {
    TweenOutAndClose();
    // Outside the town this queues the arrow before the briefing closes, so the step is already
    // waiting if closing starts the way back.
    PointAtOffer(*_buySlotId);
    CloseBriefing();
}

// At once in the town; from anywhere else, when the player is back there.
void MateInfoUI::PointAtOffer(const std::string& offerId) {
    if (dynamic_cast<TownState*>(Session().FSM.CheatGetCurrentState())) {
        GlobalEventManager::Publish(ShowOfferIconArrowEvent{offerId});
        GlobalEventManager::Publish(ShowBuildingArrowEvent{});
    } else {
        QueueInTown<ShowOfferArrowQueueAction>(Session(), offerId);
    }
}

void MateInfoUI::OnCollectMate() {
    TweenOutAndClose();
    // In a level the settings have to wait for the town; elsewhere the side panel unfolds at once,
    // and if there is none, just the windows close.
    if (Match3::M3Core::IsMatch3()) {
        QueueInTown<SettingsPopupAction>(Session(), SettingsTabType::Collections);
    } else if (auto* sidePanel = UiManager::GetUI<SettingsUI>()) {
        sidePanel->Unfold(SettingsTabType::Collections);
    }
    CloseBriefing();
}

void MateInfoUI::Close() {
    TweenOutAndClose();
    if (auto* briefing = UiManager::GetUI<BriefingUI>()) briefing->TweenIn();
}

}  // namespace Kavro
