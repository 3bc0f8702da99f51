/*
 * Fills the casket offer's windows from the model, which each window looks up by offer id in the
 * session, and runs their timed steps. The offer window fills a tooltip for each casket, keeps a
 * countdown and leads the player to the building through the model. The level-start popup and the
 * win popup ask that same model which casket the level was started with. Texts and animators are
 * picked by position, so the gold, silver, bronze order has to be the same throughout. A casket
 * type outside those three is logged and leaves its texts as they were, and the window still
 * opens.
 */
#include "offers/casket/MCOWindows.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "offers/casket/MCOManager.h"
#include "platform/motion/Tweens.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/RewardHelper.h"
#include "progress/offers/OfferCommands.h"
#include "progress/player/ProfileSettingsHelper.h"
#include "session/GameSession.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(MCORewardSlot);
KAVRO_COMPONENT(MCOCollectionRewardSlot);
KAVRO_COMPONENT(MCOAvatarRewardSlot);
KAVRO_COMPONENT(MCORandomRewardSlot);
KAVRO_COMPONENT(MCOCasketTooltip);
KAVRO_COMPONENT(MCOOfferUI);
KAVRO_COMPONENT(MCOMatch3InfoPopup);
KAVRO_COMPONENT(MCOWinPopupUI);
KAVRO_COMPONENT(IconSlotMCO);

namespace {

// One text of each casket, gold first.
const std::string& ByCasket(CasketType type, const std::array<std::string, 3>& texts) {
    // The index is the enum's value minus one, so the caskets must be numbered 1, 2 and 3 in the
    // order of the array, and callers check IsCasket first. The result points into the caller's
    // array, often a temporary, so use it within the same expression and don't keep the reference.
    return texts[static_cast<std::size_t>(type) - 1];
}

bool IsCasket(CasketType type) {
    return type == CasketType::Gold || type == CasketType::Silver || type == CasketType::Bronze;
}

void LogUnknownCasket(CasketType type) {
    GameLogger::LogError(fmt::format("Unknown casket type: {}", EnumName(type)), LogTag::Trash);
}

std::shared_ptr<MCOModel> ModelOf(GameSession& session, const std::string& offerId) {
    // A session without the casket manager gives null just as an unknown model does, so callers
    // have one pointer to test.
    const auto* manager = session.Managers.TryGet<MCOManager>();
    return manager ? manager->GetModel(offerId) : nullptr;
}

}  // namespace

void CasketLook::Show(CasketType type) const {
    // All three nodes are written each time, so showing Silver after Gold also switches the gold
    // one off.
    _gold->SetActive(type == CasketType::Gold);
    _silver->SetActive(type == CasketType::Silver);
    _bronze->SetActive(type == CasketType::Bronze);
}

void MCORewardSlot::Initialize(const GameData& gameData, const Reward& reward) {
    RewardSlot::Initialize(gameData, reward);
    // The base slot decides whether the count shows and the backing copies that, so this has to
    // come after the base call.
    if (_simpleCountRoot) _simpleCountRoot->SetActive(_countSimple->GetNode().IsActiveSelf());
}

void MCOCollectionRewardSlot::Initialize(const GameData& gameData, const Reward& reward) {
    const RewardDescriptionStruct description = RewardHelper::GetRewardDescription(gameData, reward);
    _icon->SetSprite(ResourcesHelper::LoadSprite(description.Icon + "_icon", Constants::IconsAtlasPath));
    // A count of 1 hides both the text and its backing; any other count shows both. The base
    // filling is not called here, so this slot has to settle the two itself.
    const bool counted = reward.Count != 1;
    _countSimple->GetNode().SetActive(counted);
    if (counted) _countSimple->Initialize(RewardHelper::GetRewardLocalizedTextData(gameData, reward, "x"));
    if (_simpleCountRoot) _simpleCountRoot->SetActive(counted);
}

void MCOAvatarRewardSlot::Initialize(const GameData& gameData, const Reward& reward) {
    // The slot is the avatar's picture, which stands alone: an avatar is given once.
    Sprite avatar;
    // When no sprite is found, the picture already in the slot stays.
    if (AvatarsHelper::TryGetAvatarSprite(gameData, reward.Id, avatar)) _icon->SetSprite(avatar);
    _countSimple->GetNode().SetActive(false);
    if (_simpleCountRoot) _simpleCountRoot->SetActive(false);
}

void MCORandomRewardSlot::Initialize(CasketType casketType) {
    _casketType = casketType;
    _look.Show(casketType);
}

void MCOCasketTooltip::Initialize(const std::string& /*mcoId*/, const GameData& gameData, CasketType casketType,
                                  const std::vector<Reward>& rewards, int randomRewardsCount) {
    _casketType = casketType;
    _rewards = rewards;
    if (IsCasket(casketType)) {
        TooltipUI::Initialize(ByCasket(casketType, {TextId::GetMCOGoldCasketName(), TextId::GetMCOSilverCasketName(),
                                                    TextId::GetMCOBronzeCasketName()}));
    } else {
        LogUnknownCasket(casketType);
    }

    // The templates are real nodes of the tooltip and would show as empty slots, so they are
    // hidden; that is why each clone is switched on after it is made. Optional templates may be
    // missing, hence the test.
    for (Node* slot : {_commonSlot.Get(), _materialSlot.Get(), _puzzleSlot.Get(), _collectionSlot.Get(),
                       _avatarSlot.Get(), _randomSlot.Get()}) {
        if (slot) slot->SetActive(false);
    }
    // Slots of an earlier filling are removed first, so the tooltip can be initialized again
    // without doubling its rewards. The list is emptied before the nodes are destroyed, so it
    // never holds a destroyed slot.
    for (const Handle<Node>& slot : std::exchange(_currentSlots, {})) {
        if (slot) slot->Destroy();
    }

    for (const Reward& reward : _rewards) {
        Node& slot = TemplateFor(reward).Clone(_slotsParent.Get());
        slot.SetActive(true);
        // Initialize is virtual: the component on the chosen template decides how the reward is
        // drawn, so each template has to carry some MCORewardSlot.
        slot.Require<MCORewardSlot>().Initialize(gameData, reward);
        _currentSlots.emplace_back(slot);
    }
    // Only the number of random rewards is known here, so these slots show the casket's look and
    // no item. A count of zero adds none.
    for (int i = 0; i < randomRewardsCount; ++i) {
        Node& slot = _randomSlot->Clone(_slotsParent.Get());
        slot.SetActive(true);
        slot.Require<MCORandomRewardSlot>().Initialize(casketType);
        _currentSlots.emplace_back(slot);
    }
    // Comes last, since RequiredWidth measures the slots that were just added.
    Fit();
}

float MCOCasketTooltip::RequiredWidth() const {
    // The slots are measured against a bound too large to constrain them, so the tooltip is as
    // wide as the wider of its text and its slots: 200 and 340 give 340.
    return std::max(TooltipClampToScreenUI::RequiredWidth(), _slotsParent->Measure(1e6f).x);
}

const Node& MCOCasketTooltip::TemplateFor(const Reward& reward) const {
    // The fallback is the common template or, without one, the material template, which is
    // required, so there is a template for every reward. An avatar in a tooltip without
    // "avatarTemplate" ends up here too. The order of the tests matters: a material is recognised
    // by its id before the reward's type is looked at.
    const Node* chosen = _commonSlot ? _commonSlot.Get() : _materialSlot.Get();
    if (Constants::IsMaterial(reward.Id)) {
        chosen = _materialSlot.Get();
    } else if (reward.Type == RewardType::PuzzlePiece) {
        chosen = _puzzleSlot.Get();
    } else if (_collectionSlot && Constants::IsCollectionItem(reward.Id)) {
        chosen = _collectionSlot.Get();
    } else if (_avatarSlot && reward.Type == RewardType::PremiumAvatar) {
        chosen = _avatarSlot.Get();
    }
    return *chosen;
}

void MCOOfferUI::Initialize(const std::string& offerId) {
    GameSession& session = Session();
    _offerState = session.PlayerProgress().OffersState.GetActiveOffer<MCOStateData>(offerId);
    _mcoModel = ModelOf(session, offerId);
    // The code below, and the timer later, use both pointers without further checks, so a window
    // without them must not open.
    if (!_offerState || !_mcoModel) throw std::logic_error("The casket offer " + offerId + " is not running");

    SetCloseAction([this] { TweenOutAndClose(); });
    CloseOnDismiss();
    _playButton->SetCallback(this, [this] { OnPlayClicked(); });
    InitBase();

    const GameData& gameData = session.GameData;
    const std::pair<MCOCasketTooltip*, CasketType> tooltips[] = {{_tooltipGold.Get(), CasketType::Gold},
                                                                 {_tooltipSilver.Get(), CasketType::Silver},
                                                                 {_tooltipBronze.Get(), CasketType::Bronze}};
    for (const auto& [tooltip, type] : tooltips) {
        tooltip->Initialize(offerId, gameData, type, _mcoModel->GetMainRewards(type),
                            _mcoModel->GetAdditionalRewardsCount(type));
    }

    TweenIn();
    CommandProcessor& commands = session.CommandProcessor();
    // An offer in its last chance has its own "window was opened" command, so that showing is
    // recorded apart from the ordinary one.
    if (_offerState->LastChanceData.IsUsingLastChance()) {
        commands.TryExecute(SetOfferLastChanceWindowWasOpened(_offerState->Id));
    } else {
        commands.TryExecute(SetOfferWindowWasOpened(offerId));
    }
}

void MCOOfferUI::InitBase() {
    if (_title) _title->SetTextId(TextId::GetMCOMainTitle());
    _description->SetTextId(TextId::GetMCOMainDescription());
    _playButton->SetLocalizedText(TextId::PopupBriefButton);
    // Dropping the old timer first keeps a repeated call from leaving two running. The direct
    // update fills the label without waiting for the first tick, and needs _offerState to be set
    // already.
    _timer.Dispose();
    UpdateTimer();
    _timer = MonoGameHelper::AddTimer(this, 1, [this] { UpdateTimer(); });
}

void MCOOfferUI::UpdateTimer() {
    const std::int64_t remaining =
        std::max<std::int64_t>(0, _offerState->GetExpireTime() - TimeHelper::NowTotalSeconds());
    _lblTimer->InitializeConstant(TimeHelper::SecondsToDurationTime(remaining, false));
}

void MCOOfferUI::OnHide() {
    _timer.Dispose();
    UIPopupBase::OnHide();
}

// The town's camera goes to the building, and its briefing opens, once the window has gone.
void MCOOfferUI::OnPlayClicked() {
    GlobalEventManager::Publish(UIClosingEvent{{this}});
    // The lambda holds its own copy of the model, because after CloseUI the window's members
    // should no longer be relied on.
    TweenOut([this, model = _mcoModel] {
        CloseUI();
        if (model) model->SelectBuildingAndOpenBrief();
    });
}

void MCOOfferUI::OnEvent(const InAppPurchaseFinishedEvent& e) {
    if (e.Result.IsSuccess) TweenOutAndClose();
}

void MCOOfferUI::OnEvent(const OfferFinishedEvent& e) {
    // The event tells of any offer that finishes, so ids are compared and the end of another offer
    // leaves this window open.
    if (e.Offer && _offerState && e.Offer->Id == _offerState->Id) TweenOutAndClose();
}

void MCOMatch3InfoPopup::Initialize(const std::string& offerId) {
    _mcoModel = ModelOf(Session(), offerId);
    _casketType = _mcoModel ? _mcoModel->Match3StartedWithCasketType() : CasketType::None;
    if (IsCasket(_casketType)) {
        if (_title)
            _title->SetTextId(
                ByCasket(_casketType, {TextId::GetMCOMatch3InfoTitleGold(), TextId::GetMCOMatch3InfoTitleSilver(),
                                       TextId::GetMCOMatch3InfoTitleBronze()}));
        _description->SetTextId(ByCasket(
            _casketType, {TextId::GetMCOMatch3InfoDescriptionGold(), TextId::GetMCOMatch3InfoDescriptionSilver(),
                          TextId::GetMCOMatch3InfoDescriptionBronze()}));
    } else {
        LogUnknownCasket(_casketType);
    }
    _iconGold->SetActive(_casketType == CasketType::Gold);
    _iconSilver->SetActive(_casketType == CasketType::Silver);
    _iconBronze->SetActive(_casketType == CasketType::Bronze);

    // It has no close of its own: it goes by itself, whatever the player taps or presses meanwhile.
    TweenIn();
    // The 2.4 seconds run from here, together with the opening animation, not from its end.
    MonoGameHelper::ExecuteAfter(this, AutoCloseDelay, [this] { TweenOutAndClose(); });
}

void MCOWinPopupUI::Initialize(const std::string& offerId) {
    _model = ModelOf(Session(), offerId);
    const CasketType type = _model ? _model->Match3StartedWithCasketType() : CasketType::None;
    _currentCasketAnimator = nullptr;
    _veilActive = _closing = false;
    if (IsCasket(type)) {
        _rewardDescription->SetTextId(
            ByCasket(type, {TextId::GetMCORewardDescriptionGold(), TextId::GetMCORewardDescriptionSilver(),
                            TextId::GetMCORewardDescriptionBronze()}));
        // Same order as the texts given to ByCasket: the index is again the type's value minus
        // one.
        Animator* animators[] = {_casketAnimatorGold.Get(), _casketAnimatorSilver.Get(), _casketAnimatorBronze.Get()};
        _currentCasketAnimator = animators[static_cast<std::size_t>(type) - 1];
    } else {
        LogUnknownCasket(type);
    }
    if (_title) _title->SetTextId(TextId::PopupWinReward);
    _continueText->SetTextId(TextId::TapToGetReward);

    const std::vector<Reward> rewards = _model && IsCasket(type) ? _model->GetAllRewards(type) : std::vector<Reward>{};
    _rewardsPanel->Initialize(Session().GameData, rewards);
    _caskets.Show(type);

    // The veil stays inert until the casket has opened.
    SetCloseAction([] {});
    if (_blackVeil) _blackVeil->SetCallback(this, [this] { OnVeilClicked(); });
    // Both delays count from this call: the casket opens at 1.3 s and the veil starts to answer at
    // 3.0 s, which leaves 1.7 s to watch the rewards come out.
    MonoGameHelper::ExecuteAfter(this, OpenDelay, [this] { _rewardsPanel->OnOpenClicked(); });
    MonoGameHelper::ExecuteAfter(this, VeilDelay, [this] { _veilActive = true; });
    TweenIn();
}

void MCOWinPopupUI::HandleDeviceExitButton() {
    OnVeilClicked();
}

void MCOWinPopupUI::OnVeilClicked() {
    // The device's exit button comes through here as well, so it is ignored just as long as a tap.
    // _closing makes the ending run once, however often the player taps during the fade.
    if (!_veilActive || _closing) return;
    _closing = true;
    if (_currentCasketAnimator) _currentCasketAnimator->SetTrigger("close");
    _rewardsPanel->OnTweenOutRewards();
    MonoGameHelper::ExecuteAfter(this, FadeDelay, [this] {
        // Without a veil there is nothing to fade, so the window closes as soon as the 0.2 s have
        // passed.
        if (!_blackVeil) return CloseUI();
        Tweens::Fade(this, _blackVeil->GetNode(), 0, TweenDuration()).SetEase(Ease::Linear).OnComplete([this] {
            CloseUI();
        });
    });
}

void IconSlotMCO::OnBtnClicked() {
    GlobalEventManager::Publish(ShowMCOClickedEvent{OfferState->Id});
}

}  // namespace Kavro
