// The windows of a station reached: its choice of rewards, the final station's, the next lap's notice and the
// consolation, and the tickets on the defeat windows.
#include "tournaments/train/TROWindows.h"

#include <fmt/format.h>
#include <algorithm>
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/files/ResourcesHelper.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "progress/items/RewardHelper.h"
#include "session/GameSession.h"
#include "tournaments/TOWindowParts.h"
#include "tournaments/TOWindows.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROWindowParts.h"
#include "town/screen/TownLoaderStates.h"
#include "town/screen/TownSeams.h"
#include "ui/texts/TextId.h"
#include "ui/windows/ScreenFitting.h"
#include "ui/windows/UIUtils.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

// Pays out and shows what a train race gives at its stations, and shows the tickets at stake on
// the defeat windows. The two station windows find the race through ModelOf, pay with
// ApplyPendingStationReward behind a flag that lets it happen once a window, and close after a
// short delay. Payment comes with the tap and the analytics after it, so the events read the race
// as the payment left it. The next lap and consolation windows pay nothing. The decorator keeps a
// handle to the slot it adds, so that it can destroy it when the defeat window closes.
KAVRO_COMPONENT(TROStationRewardVariantItem);
KAVRO_COMPONENT(TROStationRewardUI);
KAVRO_COMPONENT(RewardLocatorsGroup);
KAVRO_COMPONENT(TROFinalStationRewardUI);
KAVRO_COMPONENT(TRONextIterationUI);
KAVRO_COMPONENT(TROConsolationRewardUI);
KAVRO_COMPONENT(TROPreDefeatSlot);

using TROWindowParts::Channels;
using TROWindowParts::Count;
using TROWindowParts::ModelOf;

// Fills one card by cloning the hidden templates, one copy for each reward. The collection
// template is optional, and without it collection items use the ordinary one. The handles gathered
// in _rewardIcons are what CollectAndHide later sends flying, so whatever should fly has to be
// added here.
void TROStationRewardVariantItem::Initialize(const GameData& gameData, int variantId, std::span<const Reward> rewards,
                                             int ticketsReward) {
    _variantId = variantId;
    _rewardTemplate->GetNode().SetActive(false);
    if (_collectionTemplate) _collectionTemplate->GetNode().SetActive(false);
    for (const Reward& reward : rewards) {
        const bool collection = _collectionTemplate && Constants::IsCollectionItem(reward.Id);
        Node& source = collection ? _collectionTemplate->GetNode() : _rewardTemplate->GetNode();
        Node& copy = source.Clone(_rewardsRow.Get());
        auto& slot = copy.Require<TRORewardSlot>();
        // The picture flies off when the variant is taken; its count stays on the card.
        _rewardIcons.emplace_back(&slot.Icon().GetNode());
        copy.SetActive(true);
        slot.Initialize(gameData, reward);
    }
    // Two rewards and 5 tickets give three icons and the text "x5". The tickets node belongs to
    // the card already, so it is moved behind the fresh copies instead of being cloned.
    if (ticketsReward != 0) {
        _ticketsRewardText->InitializeConstant(Count(ticketsReward));
        _ticketsReward->SetAsLastSibling();
        _rewardIcons.emplace_back(_ticketsReward.Get());
    } else {
        _ticketsReward->SetActive(false);
    }
    _button->SetLocalizedText(TextId::GetTROTakeRewardBtn());
    _button->SetCallback(this, [this] { ButtonClickHandler(); });
}

void TROStationRewardVariantItem::ButtonClickHandler() {
    if (OnButtonClick) OnButtonClick(_variantId);
}

void TROStationRewardVariantItem::Hide() {
    if (_animator) _animator->SetTrigger("Hide");
}

// Sends this card's pictures off and then plays the card's own hiding. The icons are lifted into
// the caller's container before the Hide trigger is set, and empty handles are skipped. The list
// is cleared at the end, so a second call would find nothing to move.
void TROStationRewardVariantItem::CollectAndHide(Node& iconsAnimationContainer) {
    const Vec3 target = UIUtils::ScreenPercentToWorldPosition(0, 1) + Vec3(1, 1, 0);
    for (const Handle<Node>& icon : _rewardIcons) {
        if (!icon) continue;
        UIAnimationHelper::LiftIconInto(iconsAnimationContainer, *icon.Get());
        UIAnimationHelper::AnimateItemIconFlightWithRandomShift(this, *icon.Get(), target, {}, true);
    }
    _rewardIcons.clear();
    Hide();
}

// Gives the cards that exist, in order and without gaps. With _variant2 absent, _variant3 stands
// at index 1 and shows the second variant. Initialize and VariantButtonClickHandler both count by
// this list, so the index of a card and its variant id agree.
std::vector<TROStationRewardVariantItem*> TROStationRewardUI::RewardVariantSlots() const {
    std::vector<TROStationRewardVariantItem*> slots;
    for (auto* slot : {_variant1.Get(), _variant2.Get(), _variant3.Get()}) {
        if (slot) slots.push_back(slot);
    }
    return slots;
}

void TROStationRewardUI::Initialize(std::vector<StationRewardVariant> rewardVariants, const std::string& offerId,
                                    int stationNum) {
    _model = ModelOf(Session(), offerId);
    _rewardVariants = std::move(rewardVariants);
    _stationNum = stationNum;
    if (_title) _title->SetTextId(TextId::GetTROStationRewardPopupTitle());
    const auto slots = RewardVariantSlots();
    // Cards beyond the station's variants stay as the window's template has them.
    for (std::size_t i = 0; i < slots.size() && i < _rewardVariants.size(); ++i) {
        // The loop stops at the shorter of the two lists. The index goes to the card as its
        // variant id and comes back through OnButtonClick.
        TROStationRewardVariantItem* slot = slots[i];
        slot->Initialize(Session().GameData, static_cast<int>(i), _rewardVariants[i].GetRewards(),
                         _rewardVariants[i].TicketsReward());
        slot->OnButtonClick = [this](int variantId) { VariantButtonClickHandler(variantId); };
    }
    // A choice must be made: the veil and the back key do nothing.
    SetCloseAction([] {});
    TweenIn();
}

void TROStationRewardUI::VariantButtonClickHandler(int variantId) {
    // One choice a station: a second tap, while the taken prizes fly off, is not paid again, and the window closes on
    // its own time. A race that has gone meanwhile has nothing more to give.
    if (_chosen) return;
    if (!_model) return TweenOutAndClose();
    // An id outside the list is dropped before _chosen is set, so it does not use up the station's
    // one choice.
    if (variantId < 0 || variantId >= static_cast<int>(_rewardVariants.size())) return;
    _chosen = true;
    const StationRewardVariant& variant = _rewardVariants[static_cast<std::size_t>(variantId)];
    // The reward is applied at once, ahead of the flights and the delayed closing, so it does not
    // depend on either of them finishing.
    _model->ApplyPendingStationReward(variant);
    const auto slots = RewardVariantSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        TROStationRewardVariantItem* slot = slots[i];
        // Only the chosen card sends its prizes off; the others just hide. Popup() takes the
        // flying icons, so they are not left under the card that is hiding.
        if (static_cast<int>(i) == variantId)
            slot->CollectAndHide(Popup());
        else
            slot->Hide();
    }
    // Taken after the payment, so total_score and loop_id are the race's values once the reward
    // has been applied.
    const TROStateData& state = _model->Race();
    Analytics().SendEvent(AnalyticEventData("trainPresentChoice", {{"train_id", _model->OfferId()},
                                                                   {"present_id", _stationNum},
                                                                   {"tickets", variant.TicketsReward() > 0},
                                                                   {"loop_id", state.Iteration}}),
                          Channels);
    // A second event goes out only for a variant with tickets: one worth 5 sends both events, one
    // worth 0 sends the choice alone.
    if (variant.TicketsReward() >= 1)
        Analytics().SendEvent(AnalyticEventData("trainStationScore", {{"train_id", _model->OfferId()},
                                                                      {"present_id", _stationNum},
                                                                      {"score", variant.TicketsReward()},
                                                                      {"loop_id", state.Iteration},
                                                                      {"total_score", state.Score}}),
                              Channels);
    // The window stays for 0.8 seconds while the cards hide and the icons fly. During that time
    // _chosen turns further taps away.
    MonoGameHelper::ExecuteAfter(&_close, 0.8f, [this] { TweenOutAndClose(); });
}

// Each direct child is one place for a prize, in child order. The final window picks a group by
// the size of this list, so it has to be filled before that window's Initialize runs.
void RewardLocatorsGroup::Awake() {
    for (Node* locator : GetNode().Children()) Locators.emplace_back(*locator);
}

void TROFinalStationRewardUI::Initialize(StationRewardVariant variant, const std::string& offerId, int stationNum) {
    _model = ModelOf(Session(), offerId);
    _rewardVariant = std::move(variant);
    _stationNum = stationNum;
    if (_title) _title->SetTextId(TextId::GetTROFinalStationRewardPopupTitle());
    const std::vector<Reward> rewards = _rewardVariant.GetRewards();
    // Tickets take one place however many they are: three rewards and 10 tickets need a group of
    // 4.
    const int slots = static_cast<int>(rewards.size()) + (_rewardVariant.TicketsReward() > 0 ? 1 : 0);
    _rewardLocatorGroups = GetNode().GetAllInChildren<RewardLocatorsGroup>();
    for (RewardLocatorsGroup* group : _rewardLocatorGroups) {
        // Every group is hidden, including those after the match, which is why the loop does not
        // stop early. The first group of the right size is kept.
        group->GetNode().SetActive(false);
        if (!_locatorsGroup && std::ssize(group->Locators) == slots) _locatorsGroup = group;
    }
    // The size must match exactly, since a larger group is not accepted in place of a missing one.
    // A new number of prizes in the config therefore needs a group of that size in the window's
    // template.
    if (!_locatorsGroup)
        throw std::logic_error(fmt::format("The final reward window has no group of {} places", slots));
    _locatorsGroup->GetNode().SetActive(true);
    _rewardSlotTemplate->GetNode().SetActive(false);
    if (_collectionSlotTemplate) _collectionSlotTemplate->GetNode().SetActive(false);
    for (int i = 0; i < static_cast<int>(rewards.size()); ++i) {
        const Reward& reward = rewards[static_cast<std::size_t>(i)];
        const bool collection = _collectionSlotTemplate && Constants::IsCollectionItem(reward.Id);
        Node& source = collection ? _collectionSlotTemplate->GetNode() : _rewardSlotTemplate->GetNode();
        Node& slot = source.Clone(&*_locatorsGroup->Locators[static_cast<std::size_t>(i)]);
        // Scale and position are reset so that the prize sits at its locator's origin, whatever
        // values the template carried.
        slot.SetScale(1);
        slot.SetLocalPosition(Vec3(0));
        slot.SetActive(true);
        slot.Require<TRORewardSlot>().Initialize(Session().GameData, reward);
    }
    Node& tickets = _ticketsRewardSlot->GetNode();
    // This slot is moved, not cloned. Rewards fill the places from the front, so with tickets the
    // last place is still free: in a group of 4 the rewards hold 0 to 2 and the tickets go to 3.
    if (_rewardVariant.TicketsReward() < 1) {
        tickets.SetActive(false);
    } else {
        _ticketsRewardSlot->Initialize(Count(_rewardVariant.TicketsReward()));
        tickets.SetParent(&*_locatorsGroup->Locators.back());
        tickets.SetScale(1);
        tickets.SetLocalPosition(Vec3(0));
        tickets.SetActive(true);
    }
    SetCloseAction([this] { OnDismiss(); });
    TweenIn();
}

// The prize is paid on dismissal, not on opening. The flag is set before anything else, so a
// second tap in the second before the window closes neither pays nor reports again.
void TROFinalStationRewardUI::OnDismiss() {
    if (std::exchange(_dismissed, true)) return;
    SetCloseAction([] {});
    if (_chestAnimator) _chestAnimator->SetTrigger("Hide");
    // The animator is looked up on the chosen group's own node and may be absent, in which case
    // the prizes have no hiding animation.
    if (auto* rewards = _locatorsGroup ? _locatorsGroup->GetNode().Get<Animator>() : nullptr)
        rewards->SetTrigger("Hide");
    if (_model) _model->ApplyPendingStationReward(_rewardVariant);
    MonoGameHelper::ExecuteAfter(&_close, 1, [this] { TweenOutAndClose(); });
    // The closing is scheduled before this check, so a window whose race has gone still closes,
    // only without paying or reporting.
    if (!_model) return;
    // Iteration is read after the payment and one less is sent as the lap just finished: with
    // Iteration at 3, loop_id is 2.
    Analytics().SendEvent(AnalyticEventData("finishLoop", {{"train_id", _model->OfferId()},
                                                           {"present_id", _stationNum},
                                                           {"tickets", _rewardVariant.TicketsReward() > 0},
                                                           {"loop_id", _model->Race().Iteration - 1}}),
                          Channels);
}

void TRONextIterationUI::Initialize(const std::string& offerId) {
    _offerId = offerId;
    if (_title) _title->SetTextId(TextId::GetTRONextIterationPopupTitle());
    _text->SetTextId(TextId::GetTRONextIterationPopupDescription());
    _button->SetLocalizedText(TextId::PopupBriefButton);
    _button->SetCallback(this, [this] { ButtonClickedHandler(); });
    SetCloseAction([this] { TweenOutAndClose(); });
    // Seen is recorded on opening, so closing the window without pressing the button counts as
    // well.
    if (const auto model = ModelOf(Session(), offerId)) model->SetNextIterationPopupSeen();
    TweenIn();
}

void TRONextIterationUI::ButtonClickedHandler() {
    // The id is copied into the callback, which runs when the tween has ended. The click is
    // published there, ahead of CloseUI, and names no event as the place the race was opened from.
    const std::string id = _offerId;
    TweenOut([this, id] {
        GlobalEventManager::Publish(ShowTROClickedEvent{id, {}});
        CloseUI();
    });
}

void TROConsolationRewardUI::Initialize(const std::string& offerId, std::span<const Reward> rewards) {
    _offerId = offerId;
    // The score comes straight from the saved offers and not from the race's model. If the state
    // is missing the score counts as 0, and the tickets line stays hidden.
    const auto state = Session().PlayerProgress().OffersState.GetOffer<TROStateData>(offerId);
    SetCloseAction([this] { TweenOutAndClose(); });
    if (_title) _title->SetTextId(TextId::GetTROConsolationRewardPopupTitle());
    _descriptionText->SetTextId(TextId::GetTROConsolationRewardPopupDescription());
    const int score = state ? state->Score : 0;
    _ticketsText->GetNode().SetActive(score >= 1);
    if (score >= 1) _ticketsText->Initialize(TextId::GetTROConsolationRewardTickets(score));
    _nextText->SetTextId(TextId::DailyBonusRewardLabel);
    // The window has room for one prize: the first of the list is shown, and with an empty list
    // the slot is hidden.
    _reward->GetNode().SetActive(!rewards.empty());
    if (!rewards.empty()) _reward->Initialize(Session().GameData, rewards.front());
    TweenIn();
}

void TROPreDefeatSlot::Initialize(int ticketsCount) {
    _text->InitializeConstant(std::to_string(ticketsCount));
}

TROMatch3DefeatDecorator::TROMatch3DefeatDecorator(std::string offerId)
    : BaseUIDecorator({typeid(DontGiveUpUI), typeid(PreDefeatUI)}), _offerId(std::move(offerId)) {}

// Adds the ticket slot only when there is a level, the race is active in it and the last game's
// score is not 0. Any other case leaves the window as it is.
void TROMatch3DefeatDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool /*firstTime*/) {
    Match3::M3Core* core = nullptr;
    try {
        core = &Match3::Core();
    } catch (const std::exception&) {
        // An exception from Match3::Core() is taken to mean that there is no level to read from,
        // and is not passed on.
        return;
    }
    if (!core->Context || !core->Context->IsOfferActiveInMatch3Context(OfferType::TRO) || !core->GameStatistics) return;
    const auto model = ModelOf(gameSession, _offerId);
    const int tickets = TROHelper::GetLastGameTROScore(*core->GameStatistics);
    if (!model || tickets == 0) return;
    Match3PreDefeatLoosesPanel* panel = nullptr;
    if (auto* preDefeat = dynamic_cast<PreDefeatUI*>(&ui)) panel = &preDefeat->Losses().GetLoosesPanel();
    if (auto* dontGiveUp = dynamic_cast<DontGiveUpUI*>(&ui)) panel = &dontGiveUp->Losses().GetLoosesPanel();
    // A window of neither kind has no losses panel here. Leaving before the model is asked for its
    // slot means that no slot is taken without a place to put it.
    if (!panel) return;
    TROPreDefeatSlot& slot = model->GetTROPreDefeatSlot();
    _slot = Handle<Node>(&slot.GetNode());
    slot.Initialize(tickets);
    panel->AddCustomTaskSlot(slot);
}

void TROMatch3DefeatDecorator::OnEvent(const UIClosingEvent& e) {
    if (!e.Ui) return;
    const std::type_index type(typeid(*e.Ui));
    // Closing events come for other windows too. The comparison is by exact type, so a class
    // derived from a listed window would not match here, though the casts in DoDecorate would
    // accept it.
    if (std::ranges::find(Target, type) == Target.end()) return;
    if (_slot) _slot->Destroy();
    _slot = {};
}

}  // namespace Kavro
