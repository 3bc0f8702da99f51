/*
 * Tells a player about leagues in two ways: popups that announce a league change or a champion
 * place, and a scrollable strip of leagues. The change popup lays its items out around the old
 * league, waits, shrinks that league and then moves the ladder to the new one; it can be closed
 * once a move has finished. The strip is built twice over one model, for landscape and for
 * portrait, and turning the device swaps the visible panel. Both panels take their rows, scroll
 * position and slide tweens from a common base.
 */
#include "tournaments/TOWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/time/TimeHelper.h"
#include "platform/controls/ScrollView.h"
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
#include "social/account/IFacebookManager.h"
#include "tournaments/TOCommands.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOStateDataBase.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/TextId.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UiManager.h"

#include "tournaments/TOWindowParts.h"

namespace Kavro {

KAVRO_COMPONENT(TOLeagueChangePopup);
KAVRO_COMPONENT(TOLeagueChampionPopup);
KAVRO_COMPONENT(TOLeaguePanelItem);
KAVRO_COMPONENT(TOLeagueHorizontalPanelUI);
KAVRO_COMPONENT(TOLeagueVerticalPanelUI);
KAVRO_COMPONENT(TOLeaguePanelUI);

using namespace TOWindowParts;

// --- Leagues

const std::vector<TOLeagueChangePopup::LeagueItemParameters> TOLeagueChangePopup::ItemsParameters = {
    {{-700, -55}, 0},   {{-600, -50}, 0.3f}, {{-455, -40}, 0.5f}, {{-262, -20}, 0.7f}, {{0, 0}, 1},
    {{262, -20}, 0.7f}, {{455, -40}, 0.5f},  {{600, -50}, 0.3f},  {{700, -55}, 0}};

namespace {

constexpr TOLeagueChangePopup::LeagueStates LeagueLadderStates{"Idle",       "Passed",      "Locked",    "Promote_Old",
                                                               "Demote_Old", "Promote_New", "Demote_New"};

}  // namespace

Node& TOLeagueChangePopup::Item(int league) const {
    return _leagueItems.at(static_cast<std::size_t>(league)).Rect();
}

void TOLeagueChangePopup::PlayItem(int league, std::string_view state) const {
    _leagueItems.at(static_cast<std::size_t>(league)).Play(state);
}

// Maps an item to a slot of ItemsParameters, relative to the centred league. With five items and
// centre 1, item 1 gets 1 + 5 - 1 - 1 = 4, the full-size middle slot, and item 3 gets 6, at (455,
// -40) with scale 0.5. The clamp parks items that fall outside on an end slot, where scale 0 hides
// them.
int TOLeagueChangePopup::SlotOf(int item, int centre) const {
    const int slot = item + static_cast<int>(_leagueItems.size()) - centre - 1;
    return std::clamp(slot, 0, static_cast<int>(ItemsParameters.size()) - 1);
}

void TOLeagueChangePopup::Initialize(const std::string& toId, const std::string& bundleId, int fromLeague, int toLeague,
                                     bool promote) {
    Open(toId, bundleId, LeagueName(toLeague), LeagueLadderStates, fromLeague, toLeague, promote);
}

// Keeps a pointer to states, not a copy, so they must outlive the popup; LeagueLadderStates lives
// as long as the program.
void TOLeagueChangePopup::Open(const std::string& toId, const std::string& bundleId,
                               std::vector<TextDataBase> leagueText, const LeagueStates& states, int fromLeague,
                               int toLeague, bool promote) {
    _toId = toId;
    _bundleId = bundleId;
    _states = &states;
    // The items in league order; drawing them in order moves them among their siblings.
    _leagueItems.clear();
    for (int i = 0; i < _leagueItemsRoot->ChildCount(); ++i) _leagueItems.emplace_back(_leagueItemsRoot->Child(i));
    if (_title)
        _title->SetTextId(promote ? TextId::GetTOPromotionTitle(bundleId) : TextId::GetTODemotionTitle(bundleId));
    _leagueText->Initialize(std::move(leagueText));
    _continueText->SetTextId(TextId::TapToContinue);
    // Holds off the close action and the device's exit button until OnChangeLeagueCompleted, so a
    // tap cannot cut the league change short.
    _closable = false;
    SetCloseAction([this] {
        if (_closable) TweenOutAndClose();
    });
    InitializeLeagues(fromLeague);
    TweenIn();
    Sequence(this).AppendInterval(_initialAnimationDelay).OnComplete([this, fromLeague, toLeague, promote] {
        ChangeLeague(fromLeague, toLeague, promote);
    });
}

void TOLeagueChangePopup::HandleDeviceExitButton() {
    if (_closable) TweenOutAndClose();
}

// Places the ladder without tweens, as it stood before the change. With from = 2, items 0 and 1
// play Passed, item 2 Idle and later ones Locked; with from = -1 the whole ladder is Locked.
void TOLeagueChangePopup::InitializeLeagues(int from) {
    for (int i = 0; i < static_cast<int>(_leagueItems.size()); ++i) {
        const LeagueItemParameters& slot = ItemsParameters[static_cast<std::size_t>(SlotOf(i, from))];
        Item(i).SetPosition(slot.Position);
        Item(i).SetScale(slot.Scale);
        PlayItem(i, i == from ? _states->Idle : i < from ? _states->Passed : _states->Locked);
    }
    UpdateSortingOrders(from);
}

void TOLeagueChangePopup::ChangeLeague(int from, int to, bool promote) {
    // A league outside the ladder has no item to shrink, and PlayItem would throw on it, so the
    // move starts straight away.
    if (from < 0 || from >= static_cast<int>(_leagueItems.size())) return MoveLeagues(to, promote);
    // The size the old league has once the new one is centred. Going from 1 to 2 among five, it
    // gets slot 3 and shrinks from 1 to 0.7 before the ladder moves.
    const float scale = ItemsParameters[static_cast<std::size_t>(SlotOf(from, to))].Scale;
    PlayItem(from, promote ? _states->PromoteOld : _states->DemoteOld);
    Tweens::Scale(this, Item(from), scale, 0.267f).SetEase(Ease::Linear).OnComplete([this, to, promote] {
        MoveLeagues(to, promote);
    });
}

void TOLeagueChangePopup::MoveLeagues(int to, bool promote) {
    const float angle = promote ? 20.0f : -20.0f;
    for (int i = 0; i < static_cast<int>(_leagueItems.size()); ++i) {
        Node& item = Item(i);
        const LeagueItemParameters& slot = ItemsParameters[static_cast<std::size_t>(SlotOf(i, to))];
        Tweens::Move(this, item, slot.Position, 0.267f).SetEase(Ease::Linear).OnComplete([this] {
            OnChangeLeagueCompleted();
        });
        Tweens::Scale(this, item, slot.Scale, 0.267f).SetEase(Ease::Linear);
        // The tilt follows the direction of the change and swings back to 0. It takes 0.466 s
        // against 0.267 s for the move, so the popup becomes closable a little before the items
        // come to rest.
        Sequence(this)
            .Append(Tweens::Rotate(this, item, angle, 0.133f).SetEase(Ease::Linear))
            .Append(Tweens::Rotate(this, item, 0, 0.333f).SetEase(Ease::Linear));
    }
    if (to >= 0 && to < static_cast<int>(_leagueItems.size()))
        PlayItem(to, promote ? _states->PromoteNew : _states->DemoteNew);
    UpdateSortingOrders(to);
}

void TOLeagueChangePopup::OnChangeLeagueCompleted() {
    _closable = true;
}

// Orders the siblings by distance from the centre. SetAsFirstSibling puts a node ahead of those
// moved before it, so the centre, moved first, ends up last. With five items and centre 2 the
// moves run 2, 1, 3, 0, 4 and leave the order 4, 0, 3, 1, 2.
void TOLeagueChangePopup::UpdateSortingOrders(int centre) {
    const int n = static_cast<int>(_leagueItems.size());
    std::vector<Node*> nodes;
    for (int i = 0; i < n; ++i) nodes.push_back(&Item(i));
    for (int i = 0; i < n; ++i) {
        if (centre - i >= 0 && centre - i < n) nodes[static_cast<std::size_t>(centre - i)]->SetAsFirstSibling();
        if (i > 0 && centre + i >= 0 && centre + i < n)
            nodes[static_cast<std::size_t>(centre + i)]->SetAsFirstSibling();
    }
}

void TOLeagueChampionPopup::Initialize(const std::string& bundleId, int place) {
    // Places count from 1 and cups from 0, so place 1 shows cup 0. A place out of range throws
    // before the popup has changed.
    if (place < 1 || place > 3) throw std::invalid_argument("League champion place must be 1, 2 or 3");
    _bundleId = bundleId;
    _place = place;
    if (_title) _title->SetTextId(TextId::GetTOChampionTitle(bundleId, place));
    _placeText->SetTextId(TextId::GetTOChampionSubtitle(bundleId, place));
    _continueText->SetTextId(TextId::TapToContinue);
    ShowOnly(*_cups, place - 1);
    CloseOnDismiss();
    TweenIn();
}

// Dresses one row by comparing its league with the current one. With currentLeague 2, league 1 has
// the active text on the passive visual, league 2 the active text on the active visual, and league
// 3 the passive text on the passive visual, in greyscale.
void TOLeaguePanelItem::Initialize(int thisLeague, int currentLeague) {
    _activeText->GetNode().SetActive(false);
    _passiveText->GetNode().SetActive(false);
    LocalizedText& text = thisLeague > currentLeague ? *_passiveText : *_activeText;
    text.SetTextId(TextId::GetTOLeagueTitle(thisLeague));
    text.GetNode().SetActive(true);
    // Counting down keeps the indexes still to visit unchanged when a child goes. A league without
    // an emblem loses them all and skips the animation.
    for (int i = _leagues->ChildCount() - 1; i >= 0; --i) {
        if (i != thisLeague) _leagues->Child(i).Destroy();
    }
    if (thisLeague < _leagues->ChildCount()) {
        Node& emblem = _leagues->Child(thisLeague);
        emblem.SetActive(true);
        if (auto* animator = emblem.Get<Animator>())
            animator->Play(thisLeague == currentLeague  ? "Idle"
                           : thisLeague < currentLeague ? "Passed_Panel_Icon"
                                                        : "Locked_Panel_Icon");
    }
    _activeVisual->SetActive(thisLeague == currentLeague);
    _passiveVisual->SetActive(thisLeague != currentLeague);
    _grayscaleEffect->SetActive(thisLeague > currentLeague);
}

// Adds one row per league in league order, so an index into _currentItems is a league number.
// leaguesCount is the highest league, not the number of rows: 4 builds leagues 0 to 4, five rows.
void TOLeagueBasePanelUI::Initialize(std::shared_ptr<TOModel> toModel, int leaguesCount) {
    _toModel = std::move(toModel);
    _viewportRect = &_scroller->GetNode();
    const int current = _toModel->TypedState().LeagueStartedWith;
    _titleText->SetTextId(TextId::GetTOLeaguesKey());
    for (int league = 0; league <= leaguesCount; ++league) {
        Node& node = _itemTemplate->Clone(_itemTemplate->Parent());
        node.SetActive(true);
        node.SetId("league_" + std::to_string(league));
        auto& item = node.Require<TOLeaguePanelItem>();
        item.Initialize(league, current);
        _currentItems.emplace_back(item);
    }
    _itemTemplate->Destroy();
}

// Scrolls to the league the player started with. Before Initialize the list of rows is empty, so
// it returns without scrolling.
void TOLeagueBasePanelUI::HandleOrientation() {
    const int current = _toModel ? _toModel->TypedState().LeagueStartedWith : 0;
    if (current < 0 || current >= static_cast<int>(_currentItems.size())) return;
    Scroll(_currentItems[static_cast<std::size_t>(current)]->GetNode());
}

// Finds the scroll offset that leaves two rows before the item. With ten rows of 100 and a
// viewport of 600, row 5 starts at 500 and gives 300, rows 0 to 2 give 0, and rows 8 and 9 give
// 1000 - 600 = 400. Row 7 gives 500, past that end, so the callers cap the result with MaxOffset.
// Rows count by sibling index, not by league.
float TOLeagueBasePanelUI::GetPanelPosition(const Node& item, bool widths) const {
    const Node& content = item.Parent() ? *item.Parent() : item;
    const float h = widths ? item.Size().x : item.Size().y;
    const int n = content.ChildCount();
    const float total = h * static_cast<float>(n);
    const float top = n ? total * static_cast<float>(item.SiblingIndex()) / static_cast<float>(n) : 0;
    const Node& viewport = _viewportRect ? *_viewportRect : _scroller->GetNode();
    const float viewportSize = widths ? viewport.Size().x : viewport.Size().y;
    if (2 * h < top && top < total - 2 * h) return top - 2 * h;
    if (top <= 2 * h) return 0;
    return total >= viewportSize ? total - viewportSize : 0;
}

// Records the rest position before leaving it; SlideOut measures from that record, so SlideIn has
// to run first.
void TOLeagueBasePanelUI::SlideIn(Vec2 away) {
    _restPosition = GetNode().Position();
    GetNode().SetPosition(_restPosition + away);
    Tweens::Move(this, GetNode(), _restPosition, _tweenDuration).SetEase(Ease::Linear);
}

void TOLeagueBasePanelUI::SlideOut(Vec2 away, Action completed) {
    Tweens::Move(this, GetNode(), _restPosition + away, _tweenDuration)
        .SetEase(Ease::Linear)
        .OnComplete(std::move(completed));
}

// From the side.
constexpr Vec2 BesideThePage(500, 0);
// Screen y grows downwards: below the rest place is further down.
constexpr Vec2 BelowThePage(0, 500);

// The base runs first because it fills _currentItems. Moving the leagues to the front in ascending
// order reverses them, and GetPanelPosition follows since it reads sibling indexes.
void TOLeagueHorizontalPanelUI::Initialize(std::shared_ptr<TOModel> toModel, int leaguesCount) {
    TOLeagueBasePanelUI::Initialize(std::move(toModel), leaguesCount);
    // The top league first.
    for (const auto& item : _currentItems) item->GetNode().SetAsFirstSibling();
    SlideIn(BesideThePage);
}

void TOLeagueHorizontalPanelUI::OnClose(Action completed) {
    SlideOut(BesideThePage, std::move(completed));
}

void TOLeagueHorizontalPanelUI::Scroll(const Node& item) {
    _scroller->SetOffset(std::min(GetPanelPositionY(item), _scroller->MaxOffset()));
}

void TOLeagueVerticalPanelUI::Initialize(std::shared_ptr<TOModel> toModel, int leaguesCount) {
    TOLeagueBasePanelUI::Initialize(std::move(toModel), leaguesCount);
    SlideIn(BelowThePage);
}

void TOLeagueVerticalPanelUI::OnClose(Action completed) {
    SlideOut(BelowThePage, std::move(completed));
}

void TOLeagueVerticalPanelUI::Scroll(const Node& item) {
    _scroller->SetOffset(std::min(GetPanelPositionX(item), _scroller->MaxOffset()));
}

void TOLeaguePanelUI::Initialize(std::shared_ptr<TOModel> model, int leaguesCount) {
    _verticalPanel->Initialize(model, leaguesCount);
    _hozirontalPanel->Initialize(model, leaguesCount);
    HandleOrientation();
}

// Scrolls the hidden panel as well as the visible one, so both stand at the same league when the
// device turns.
void TOLeaguePanelUI::HandleOrientation() {
    const bool landscape = DeviceHelper::Orientation() == MobileOrientation::Landscape;
    _verticalPanel->GetNode().SetActive(!landscape);
    _hozirontalPanel->GetNode().SetActive(landscape);
    _verticalPanel->HandleOrientation();
    _hozirontalPanel->HandleOrientation();
}

void TOLeaguePanelUI::OnOrientationChange(MobileOrientation) {
    HandleOrientation();
}

void TOLeaguePanelUI::OnClose() {
    if (_closing) return;
    _closing = true;
    // Both strips slide away; the first out closes the window.
    _verticalPanel->OnClose([this] { CloseUI(); });
    _hozirontalPanel->OnClose([this] { CloseUI(); });
}

}  // namespace Kavro
