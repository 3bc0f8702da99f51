/*
 * Places a casket offer's widgets on the briefing, the loss windows and the win window, and
 * animates the casket of the briefing. A decorator is bound to one offer id; when a window of its
 * kind opens, it fetches the offer's model, checks that the bundle holds the prefab and hands the
 * widget to a panel of that window. It keeps a handle to the widget and destroys it once the
 * window starts closing. The briefing works from the attempts stored for the level, while the loss
 * and win windows use the casket type the model noted as the level began.
 */
#include "offers/casket/MCODecorators.h"

#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "offers/casket/MCOManager.h"
#include "platform/templates/TemplateElement.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"

namespace Kavro {

KAVRO_COMPONENT(MCOBriefReward);
KAVRO_COMPONENT(MCOPreDefeatSlot);
KAVRO_COMPONENT(MCOWinSlot);

namespace {

// The decorator's offer, while it has a model whose bundle is still there to draw from.
std::shared_ptr<MCOModel> LiveModel(GameSession& session, const std::string& offerId) {
    const auto* manager = session.Managers.TryGet<MCOManager>();
    const auto model = manager ? manager->GetModel(offerId) : nullptr;
    return model && model->HasBundle() ? model : nullptr;
}

// The key is looked up in the offer's resource config first, so the bundle is asked for the
// configured prefab name. The decorators ask this before they call a model's widget getter, which
// returns a reference and so can't report a missing prefab.
bool HasWidget(GameSession& session, const MCOModel& model, std::string_view key) {
    return OfferResources::CheckPrefabExists(session, model.BundleId(), model.ResourcesConfig.GetResourceName(key));
}

// Empties the handle whether or not the widget was still there, so a second call, or one before
// anything was shown, does nothing.
template <class T>
void DestroyWidget(Handle<T>& widget) {
    if (widget) widget->GetNode().Destroy();
    widget = {};
}

}  // namespace

// Without a casket the attempts tell two cases apart: BriefStateOf(None, 0) is None, while
// BriefStateOf(None, 3) is Disappeared, since GetCasketType has no casket left after the counts 0,
// 1 and 2.
MCOBriefRewardState BriefStateOf(CasketType casketType, int attempts) {
    switch (casketType) {
        case CasketType::Gold: return MCOBriefRewardState::Gold;
        case CasketType::Silver: return MCOBriefRewardState::Silver;
        case CasketType::Bronze: return MCOBriefRewardState::Bronze;
        case CasketType::None: break;
    }
    return attempts == 0 ? MCOBriefRewardState::None : MCOBriefRewardState::Disappeared;
}

void MCOBriefReward::Configure(const TemplateElement& element) {
    element.Read("slideDuration", _slideDuration);
    element.Read("disappearSlideDelay", _disappearSlideDelay);
}

void MCOBriefReward::Initialize(const std::string& mcoId, BriefingUI& briefingUi, const GameData& gameData,
                                CasketType casketType, const std::vector<Reward>& rewards, int randomRewardsCount,
                                State lastSeenState, State curState) {
    _casketType = casketType;
    _briefingUi = briefingUi;
    // Measured before SetWidth(0) below, since this is the width the slide grows back to.
    _elementWidth = GetNode().Size().x;
    _tooltipButton->SetCallback(this, [this] {
        _tooltip->GetNode().SetWorldPosition(_tooltipRoot->WorldPosition());
        _tooltip->ToggleTooltip();
    });
    _tooltip->Initialize(mcoId, gameData, casketType, rewards, randomRewardsCount);

    static constexpr std::pair<State, std::string_view> Looks[] = {
        {State::Gold, "gold"}, {State::Silver, "silver"}, {State::Bronze, "bronze"}};
    std::string_view look;
    for (const auto& [state, name] : Looks) {
        if (state == curState) look = name;
    }
    // None and Disappeared have no entry in Looks and end here without an animation; the
    // disappearing is started through InitializeDisappear.
    if (look.empty()) return;
    _casketAnimator->Play(fmt::format("idle_{}", look));
    if (lastSeenState == curState) return;

    const bool slideIn = curState == State::Gold;
    if (slideIn) {
        // Collapsed now and not in the delayed call, or the casket would stand at full size while
        // the popup is still tweening in. Silver and bronze keep their full width and just play
        // their own appearing.
        _scaleRoot->SetScale(0);
        SetWidth(0);
    }
    const std::string appear = fmt::format("appear_{}", look);
    MonoGameHelper::ExecuteAfter(this, PopupTweenDuration(), [this, appear, slideIn] {
        _casketAnimator->Play(appear);
        if (slideIn) AnimateSlide(0, _elementWidth, 0, 1, 0, {});
    });
}

// Used in place of Initialize when the level has no casket any more. The tooltip gets neither
// content nor a button callback here, so it is hidden at once. The bronze pose comes first because
// bronze is the last casket a level has.
void MCOBriefReward::InitializeDisappear(BriefingUI& briefingUi) {
    _briefingUi = briefingUi;
    _elementWidth = GetNode().Size().x;
    _tooltip->HideImmediately();
    _casketAnimator->Play("idle_bronze");
    MonoGameHelper::ExecuteAfter(this, PopupTweenDuration(), [this] {
        _casketAnimator->Play("disappear");
        AnimateSlide(_elementWidth, 0, 1, 1, _disappearSlideDelay, {});
    });
}

// Falls back to 0 when the briefing handle is empty, so the casket animation then starts without
// waiting for the popup.
float MCOBriefReward::PopupTweenDuration() const {
    return _briefingUi ? _briefingUi->TweenDuration() : 0;
}

void MCOBriefReward::SetWidth(float width) {
    GetNode().SetSize({width, GetNode().Size().y});
}

void MCOBriefReward::AnimateSlide(float widthFrom, float widthTo, float scaleFrom, float scaleTo, float delay,
                                  Action callback) {
    // Two running slides would both write the width, so the old one is stopped first. The start
    // values are then set by hand, because the tween may wait out a delay before its first step.
    _slideSequence.Kill();
    SetWidth(widthFrom);
    _scaleRoot->SetScale(scaleFrom);
    _slideSequence = Tween::Create(this, _slideDuration, {},
                                   [=, this](float t) {
                                       SetWidth(widthFrom + (widthTo - widthFrom) * t);
                                       _scaleRoot->SetScale(scaleFrom + (scaleTo - scaleFrom) * t);
                                   })
                         .SetEase(Ease::Linear)
                         .SetDelay(delay)
                         .OnComplete([callback] {
                             if (callback) callback();
                         });
}

void MCOBriefReward::OnDestroy() {
    _slideSequence.Kill();
    // The briefing decorator moves the tooltip under the popup, where it no longer goes down with
    // this node and has to be destroyed by hand.
    if (_tooltip && _tooltip->GetNode().Parent() != &GetNode()) _tooltip->GetNode().Destroy();
}

void MCOPreDefeatSlot::Initialize(CasketType casketType) {
    _casketType = casketType;
    _look.Show(casketType);
}

void MCOWinSlot::Initialize(CasketType casketType) {
    _casketType = casketType;
    _look.Show(casketType);
}

MCOBriefingDecorator::MCOBriefingDecorator(std::string mcoId)
    : BaseUIDecorator({typeid(BriefingUI)}), _mcoId(std::move(mcoId)) {}

void MCOBriefingDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) {
    if (!firstTime) return;
    const auto model = LiveModel(gameSession, _mcoId);
    auto* briefing = dynamic_cast<BriefingUI*>(&ui);
    if (!model || !briefing) return;

    const LevelInfo& level = briefing->LevelInfo();
    const MCOStateData& state = *model->TypedState();
    const int attempts = state.GetAttemptsByLevel(&level);
    const CasketType casket = model->GetCasketType(attempts);
    const MCOBriefRewardState current = BriefStateOf(casket, attempts);
    // Taken before the command at the end replaces it; the widget needs the old value to decide
    // whether to animate.
    const MCOBriefRewardState lastSeen = state.GetLastBriefSeenState(level);

    // A bundle without the widget shows none, and the state is seen all the same.
    const bool shows =
        casket != CasketType::None || (current == MCOBriefRewardState::Disappeared && lastSeen != current);
    // With 3 attempts and Bronze last seen, the disappearing is shown; on the next opening the
    // last seen state is Disappeared itself, so no widget is made.
    if (shows && HasWidget(gameSession, *model, "PREF_MCOBriefReward")) {
        DestroyWidget(_briefReward);
        MCOBriefReward& widget = model->GetMCOBriefReward();
        _briefReward = widget;
        briefing->RewardPanel().AddCustomSlot(widget);
        if (casket != CasketType::None) {
            widget.Initialize(_mcoId, *briefing, gameSession.GameData, casket, model->GetMainRewards(casket),
                              model->GetAdditionalRewardsCount(casket), lastSeen, current);
            // Above everything else of the popup.
            Node& tooltip = widget.Tooltip().GetNode();
            tooltip.SetParent(&briefing->Popup(), true);
            tooltip.SetAsLastSibling();
        } else {
            widget.InitializeDisappear(*briefing);
        }
    }
    gameSession.CommandProcessor().TryExecute(MCOSetLastSeenStateCommand(_mcoId, level, current));
}

void MCOBriefingDecorator::OnEvent(const UIClosingEvent& e) {
    if (e.As<BriefingUI>()) DestroyWidget(_briefReward);
}

MCOMatch3DefeatDecorator::MCOMatch3DefeatDecorator(std::string mcoId)
    : BaseUIDecorator({typeid(DontGiveUpUI), typeid(PreDefeatUI)}), _mcoId(std::move(mcoId)) {}

void MCOMatch3DefeatDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool /*firstTime*/) {
    const auto model = LiveModel(gameSession, _mcoId);
    if (!model || model->Match3StartedWithCasketType() == CasketType::None ||
        !HasWidget(gameSession, *model, "PREF_MCOPreDefeatSlot"))
        return;
    // Both windows carry the losses' view on their own node.
    auto* losses = ui.GetNode().Get<LossesView>();
    if (!losses) return;
    MCOPreDefeatSlot& slot = model->GetMCOPreDefeatSlot();
    // The type noted at level start is used, not one worked out anew: the attempt has been counted
    // by now, so a level begun with Gold at 0 attempts would come out as Silver.
    slot.Initialize(model->Match3StartedWithCasketType());
    losses->GetLoosesPanel().AddCustomTaskSlot(slot);
    _slot = slot;
}

void MCOMatch3DefeatDecorator::OnEvent(const UIClosingEvent& e) {
    if (e.As<PreDefeatUI>() || e.As<DontGiveUpUI>()) DestroyWidget(_slot);
}

MCOMatch3WinDecorator::MCOMatch3WinDecorator(std::string mcoId)
    : BaseUIDecorator({typeid(SagaWinUI)}), _mcoId(std::move(mcoId)) {}

void MCOMatch3WinDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) {
    // A repeated call for the same window would add a second slot to its reward panel.
    if (!firstTime) return;
    const auto model = LiveModel(gameSession, _mcoId);
    auto* win = dynamic_cast<SagaWinUI*>(&ui);
    if (!model || !win || model->Match3StartedWithCasketType() == CasketType::None ||
        !HasWidget(gameSession, *model, "PREF_MCOWinSlot"))
        return;
    MCOWinSlot& slot = model->GetMCOWinSlot();
    slot.Initialize(model->Match3StartedWithCasketType());
    win->RewardPanel().AddCustomTaskSlot(slot);
    _slot = slot;
}

void MCOMatch3WinDecorator::OnEvent(const UIClosingEvent& e) {
    if (e.As<SagaWinUI>()) DestroyWidget(_slot);
}

}  // namespace Kavro
