/*
 * Lets the player pick an airship and join the race with it. Initialize fetches the tournament's
 * model and fills the window, then InitAirships clones one item per available airship into a
 * two-row grid and hands each a callback into OnAirshipClicked. The chosen item is kept in
 * _selectedAirship, which swaps the grey button for the live one and stops the hint arrow from
 * coming back. Joining happens only in OnChooseButtonClicked. The order of _airships matters after
 * the build, because the arrow finds the top row by plain index.
 */
#include "tournaments/airships/TOAWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Constants.h"
#include "core/CountBounds.h"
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
#include "ui/widgets/TutorialWidgets.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TOAAirshipChoose_Airship);
KAVRO_COMPONENT(TOAAirshipChoosePopup);

using namespace TOWindowParts;

// --- The choice of an airship

const std::vector<TOAAirshipChoosePopup::AirshipInfo> TOAAirshipChoosePopup::Airships = {
    {"Ember", 0, 0, 0, ""},
    {"Bluebell", 1, 1, 1, ""},
    {"Sprout", 2, 2, 2, ""},
    {"Marigold", 3, 3, 3, ""},
    {"Plum", 4, 4, 4, ""},
    {"Tide", 5, 5, 5, ""},
    // A premium airship is one that the player may own, as the bounds of what comes from outside list them (by this
    // game's "premium_" ids, which the older client's "premium_airship_" ids become when its save or sync is read).
    {"Crown", 6, 6, -1, std::string(CountBounds::PremiumAirships[0])}};

// The look picks which child of _looks is shown, while the index is what the popup later joins
// with, so the two may differ. The item starts out deselected.
void TOAAirshipChoose_Airship::Init(int airshipLook, const std::string& bundleId, int ind, std::string nameKey,
                                    bool isPremium, std::function<void(TOAAirshipChoose_Airship&)> onClick) {
    _index = ind;
    _nameKey = std::move(nameKey);
    _isPremium = isPremium;
    _button->SetCallback(this, [this, onClick = std::move(onClick)] {
        if (onClick) onClick(*this);
    });
    ShowOnly(*_looks, airshipLook);
    _name->SetTextId(TextId::GetTOASelectAirshipNameShip(bundleId, _nameKey));
    Deselect();
}

void TOAAirshipChoose_Airship::Select() {
    if (auto* animator = _looks->GetInChildren<Animator>()) animator->Play("active");
    _checkMark->SetActive(true);
}

void TOAAirshipChoose_Airship::Deselect() {
    if (auto* animator = _looks->GetInChildren<Animator>()) animator->Play("initial");
    _checkMark->SetActive(false);
}

// Throws before touching any widget if the tournament has no model, since the timer and the items
// below read from it.
void TOAAirshipChoosePopup::Initialize(const std::string& tournamentId) {
    _toModel = TOAModelOf(Session(), tournamentId);
    if (!_toModel) throw std::logic_error("The airship race " + tournamentId + " is gone");
    const std::string bundleId = _toModel->BundleId();
    if (_title) _title->SetTextId(TextId::GetTOASelectAirshipTitle(bundleId));
    _instructionText->SetTextId(TextId::GetTOASelectAirshipInstruction(bundleId));
    _descriptionText->SetTextId(TextId::GetTOASelectAirshipDescription(bundleId));
    _button->SetLocalizedText(TextId::GetTOASelectAirshipButton(bundleId));
    // Until an airship is chosen the button shows greyed, with the same word.
    _grayButton->SetLocalizedText(TextId::GetTOASelectAirshipButton(bundleId));
    _timer.Renew();
    // Filled at once, because the repeating timer first fires a second later.
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });
    SetCloseAction([this] { TweenOutAndClose(); });
    InitAirships();
    _scroller->Scrolled.RemoveAllListeners();
    _scroller->Scrolled.Add(this, [this] { OnScrollValueChanged(); });
    _buttonArrowRight->SetCallback(this, [this] { ScrollPage(1); });
    _buttonArrowLeft->SetCallback(this, [this] { ScrollPage(-1); });
    _button->SetCallback(this, [this] { OnChooseButtonClicked(); });
    _button->GetNode().SetActive(false);
    _grayButton->GetNode().SetActive(true);
    _scroller->SetNormalizedPosition(0);
    // Called by hand so that the side arrows get their first state and the wait for the hint arrow
    // starts, even if setting the position raised no event.
    OnScrollValueChanged();
    TweenIn();
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(tournamentId));
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), tournamentId, "", false, false);
}

// The time shown runs to the start of the tournament's result state.
void TOAAirshipChoosePopup::UpdateTimer() {
    if (_toModel) _timerText->Initialize(TimeUntil(_toModel->ResultStateStartTimestamp(), false));
}

void TOAAirshipChoosePopup::InitAirships() {
    const auto& owned = Session().PlayerProgress().OffersState.AvailablePremiumAirships;
    std::vector<AirshipInfo> kept;
    for (const AirshipInfo& info : Airships) {
        // Ordinary airships pass straight through; a premium one needs its id in the player's
        // list, so with no list at all it is left out.
        if (!info.IsPremium() || (owned && std::ranges::find(*owned, info.PremiumId) != owned->end()))
            kept.push_back(info);
    }
    // Airships with equal sorting indices keep their order from the table.
    std::ranges::stable_sort(kept, {}, &AirshipInfo::SortingIndex);
    // Two rows: as many columns as it takes.
    _grid->SetColumns(std::max(1, static_cast<int>(kept.size() + 1) / 2));
    for (const AirshipInfo& info : kept) {
        Node& node = _itemTemplate->Clone(&_grid->GetNode());
        node.SetActive(true);
        node.SetId("airship_" + std::to_string(info.Index));
        auto& item = node.Require<TOAAirshipChoose_Airship>();
        item.Init(info.Look, _toModel->BundleId(), info.Index, info.NameKey, info.IsPremium(),
                  [this](TOAAirshipChoose_Airship& airship) { OnAirshipClicked(airship); });
        _airships.emplace_back(item);
    }
    OrderAirshipsByColumns();
}

// With seven airships the order becomes 0, 2, 4, 6, 1, 3, 5: the even ones stay in front, and the
// odd ones move to the end of the siblings to fill the second row. _airships gets the same order,
// so its first entries are the top row from left to right.
void TOAAirshipChoosePopup::OrderAirshipsByColumns() {
    // The grid fills row by row; the airships read column by column, so the even ones take the top row.
    constexpr std::size_t rows = 2;
    std::vector<Handle<TOAAirshipChoose_Airship>> ordered;
    for (std::size_t start = 0; start < rows; ++start) {
        for (std::size_t i = start; i < _airships.size(); i += rows) {
            ordered.push_back(_airships[i]);
            if (start > 0) _airships[i]->GetNode().SetAsLastSibling();
        }
    }
    _airships = std::move(ordered);
}

// Uses the same column count as InitAirships gives the grid; change both together. Seven airships
// make four columns, so a grid 800 wide has cells of 200.
float TOAAirshipChoosePopup::CellWidth() const {
    const int columns = std::max(1, (static_cast<int>(_airships.size()) + 1) / 2);
    return _grid->GetNode().Size().x / static_cast<float>(columns);
}

// Moves by one column, not by a full view. With content 800 wide, a view of 500 and cells of 200,
// the room is 300 and a step is about 0.67, so a second press is clamped to 1.
void TOAAirshipChoosePopup::ScrollPage(int delta) {
    const float room = _scroller->Content().Size().x - _scroller->GetNode().Size().x;
    if (room <= 0) return;
    _scroller->SetNormalizedPosition(
        std::clamp(_scroller->NormalizedPosition() + CellWidth() / room * static_cast<float>(delta), 0.0f, 1.0f));
}

// An arrow is hidden by its alpha when there is nothing further on its side; if the content fits
// the view, both are hidden. The small margins absorb rounding at the ends.
void TOAAirshipChoosePopup::OnScrollValueChanged() {
    const float value = _scroller->MaxOffset() > 0 ? _scroller->NormalizedPosition() : 0.0f;
    const float left = value > 0.0001f ? 1.0f : 0.0f;
    const float right = _scroller->MaxOffset() > 0 && value < 0.9999f ? 1.0f : 0.0f;
    if (_buttonArrowLeft->GetNode().Alpha() != left) _buttonArrowLeft->GetNode().SetAlpha(left);
    if (_buttonArrowRight->GetNode().Alpha() != right) _buttonArrowRight->GetNode().SetAlpha(right);
    HideArrow();
}

// While nothing is chosen, each call also restarts the wait, so the hint comes only after
// ArrowDelay without scrolling.
void TOAAirshipChoosePopup::HideArrow() {
    if (!_selectedAirship) {
        _arrowSchedule.Renew();
        RunAfter(&_arrowSchedule, ArrowDelay, [this] { ShowArrow(); });
    }
    if (_arrow) _arrow->GetNode().SetActive(false);
}

void TOAAirshipChoosePopup::ShowArrow() {
    _arrowSchedule.Renew();
    // A wait begun before the choice may still run out after it, and is dropped here.
    if (_selectedAirship || _airships.empty()) return;
    // The top airship of the first column that is at least four fifths in view.
    const float x = -_scroller->Offset(), w = CellWidth();
    const float b = w > 0 ? std::floor(-x / w) : 0;
    // With cells of 200, an offset of 230 cuts 30 off column 1, within the allowed 40, so column 1
    // is taken; an offset of 250 cuts 50 and gives column 2.
    int column = static_cast<int>(b) + ((-x - b * w) > 0.2f * w ? 1 : 0);
    const int columns = static_cast<int>(_airships.size() + 1) / 2;
    // Keeps the column inside the top row, whose entries come first in _airships, so it serves
    // directly as an index below.
    column = std::clamp(column, 0, std::max(0, std::min(columns, static_cast<int>(_airships.size())) - 1));
    if (!_arrow)
        _arrow = Template::Load(Constants::PREF_TutorialArrowUI).Instantiate(&*_body).Require<TutorialArrowUI>();
    _arrow->Initialize(_airships[static_cast<std::size_t>(column)]->GetArrowRoot(), Vec2(0));
    _arrow->GetNode().SetActive(true);
}

// Tapping the chosen airship again keeps it chosen; no tap leads back to having none, so the grey
// button does not return.
void TOAAirshipChoosePopup::OnAirshipClicked(TOAAirshipChoose_Airship& airship) {
    if (_selectedAirship && &*_selectedAirship != &airship) _selectedAirship->Deselect();
    // Set before HideArrow, which would otherwise start a new wait.
    _selectedAirship = airship;
    airship.Select();
    _grayButton->GetNode().SetActive(false);
    _button->GetNode().SetActive(true);
    HideArrow();
}

// Joins first, then opens the leaderboard, and only then closes this window.
void TOAAirshipChoosePopup::OnChooseButtonClicked() {
    if (!_selectedAirship || !_toModel) return;
    const auto model = _toModel;
    model->JoinTO(_selectedAirship->Index(), _selectedAirship->NameKey(), _selectedAirship->IsPremium());
    model->ShowLeaderboard();
    TweenOutAndClose();
}

}  // namespace Kavro
