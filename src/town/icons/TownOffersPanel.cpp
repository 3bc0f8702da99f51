/*
 * Keeps a panel's icons in step with what the player may see now. Features register sources in one
 * list shared by all panels; InitSlots hands the panel to each of them, and they answer through
 * AddIconSlot and RemoveIconSlot. Those two maintain _offerSlots, whose sorted order is copied to
 * the nodes' sibling indices. The daily bonus and the login have no source: the panel asks a
 * command whether each may show. Initialize must come first, because it sets the session that the
 * other steps use.
 */
#include "town/icons/TownOffersPanel.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <stdexcept>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "platform/base/Reset.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/player/AccountCommands.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "town/dailybonus/DailyBonus.h"

namespace Kavro {
namespace {

constexpr char DailyBonusId[] = "PREF_IconSlotDailyBonus";
constexpr char LoginId[] = "PREF_IconSlotLogin";

// The kinds whose icons the panel shows, in the order it asks for them. Both kinds of the colour tournament share a
// place.
constexpr std::array<std::initializer_list<OfferType>, 14> IconOrder = {{
    {OfferType::SBO},
    {OfferType::UP},
    {OfferType::SE},
    {OfferType::TO, OfferType::TOB},
    {OfferType::TOM},
    {OfferType::TOA},
    {OfferType::CO},
    {OfferType::SO},
    {OfferType::RO},
    {OfferType::MCO},
    {OfferType::BF},
    {OfferType::LO},
    {OfferType::TRO},
    {OfferType::BP},
}};

// The key is a place in IconOrder, so walking the map gives the fixed order, and equal keys keep
// the order of their adding. TO and TOB both get key 3 and come before TOM with 4.
std::multimap<std::size_t, Callback<TownOffersPanel&>> sources;

const ResetRegistration reset(ResetPhase::Game, [] { sources.clear(); });

}  // namespace

KAVRO_COMPONENT(TownOffersPanel);

void TownOffersPanel::AddSource(OfferType kind, Callback<TownOffersPanel&> source) {
    for (std::size_t place = 0; place < IconOrder.size(); ++place) {
        if (std::ranges::find(IconOrder[place], kind) != IconOrder[place].end()) {
            sources.emplace(place, std::move(source));
            return;
        }
    }
    throw std::invalid_argument("The offers of kind " + EnumName(kind) + " have no icon in the panel");
}

void TownOffersPanel::Initialize(GameSession& gameSession, MainUIReason reason, std::string hostSEId) {
    // The old pointer is null on the first call only, so a repeated call refreshes the slots and
    // the timer but does not make a second login icon.
    const bool isFirstTime = std::exchange(_gameSession, &gameSession) == nullptr;
    _reason = reason;
    _hostSEId = std::move(hostSEId);

    if (isFirstTime) SetupFacebookIcon();
    InitSlots();

    _dailyBonusTimer.Dispose();
    _dailyBonusTimer = MonoGameHelper::AddTimer(this, 1, [this] { UpdateDailyBonusState(); });
    _offersScrollPanel->Initialize();
}

void TownOffersPanel::InitSlots() {
    if (!_gameSession) return;
    // Walks a copy, so a source may register another during its call without disturbing the loop;
    // the new one waits for the next refresh.
    for (const auto& entry : std::multimap(sources)) entry.second(*this);
    UpdateDailyBonusState();
}

void TownOffersPanel::UpdateDailyBonusState() {
    // Only the check runs here, every second; the command is not executed. Removing an icon that
    // is not there does no harm.
    if (!_gameSession->CommandProcessor().CheckFast(UpdateDailyBonusStateCommand()))
        return RemoveIconSlot(DailyBonusId);
    if (IsIconSlotExists(DailyBonusId)) return;

    auto& icon =
        ResourcesHelper::InstantiatePrefab<IconSlotDailyBonus>(Constants::PREF_IconSlotDailyBonus, _icons.Get());
    icon.Initialize(*_gameSession);
    AddIconSlot(DailyBonusId, icon);
}

// The login icon is made once, hidden, and kept for the panel's life; only a showing at set-up enters it in the list.
void TownOffersPanel::SetupFacebookIcon() {
    auto& icon =
        ResourcesHelper::InstantiateUIPrefab<IconSlotFacebook>(std::string("MainUIElements/") + LoginId, _icons.Get());
    icon.GetNode().SetActive(false);
    _facebookIconSlot = icon;

    const auto* network = _gameSession->Managers.TryGet<IFacebookManager>();
    if (!network || !network->IsFacebookFeatureEnabled()) return;
    // The login state is asked first because TryShowFacebookIcon also runs the command, which must
    // not happen for a player already logged in.
    if (network->IsAuthenticated() || !TryShowFacebookIcon()) return;
    icon.Initialize(*_gameSession);
    AddIconSlot(LoginId, icon);
}

bool TownOffersPanel::TryShowFacebookIcon() {
    CommandProcessor& commands = _gameSession->CommandProcessor();
    const ShowFacebookSlotCommand showing;
    if (!commands.CheckFast(showing)) return false;
    commands.TryExecute(showing);
    _facebookIconSlot->GetNode().SetActive(true);
    return true;
}

void TownOffersPanel::OnFBInitialized(bool isAuthenticated) {
    // Empty until the first Initialize, so an earlier call ends here, before TryShowFacebookIcon
    // would need the session.
    if (!_facebookIconSlot) return;
    _facebookIconSlot->GetNode().SetActive(false);
    if (!isAuthenticated) TryShowFacebookIcon();
}

IconSlotBase* TownOffersPanel::FindIconSlot(std::string_view id) const {
    const auto slot = std::ranges::find(_offerSlots, id, &Slot::Id);
    return slot == _offerSlots.end() ? nullptr : slot->Icon.Get();
}

void TownOffersPanel::AddIconSlot(std::string id, IconSlotBase& icon) {
    Node& node = icon.GetNode();
    node.SetActive(true);
    node.SetParent(_icons.Get());
    node.SetScale(1);
    node.SetPosition(Vec2(0));

    // Replaces an icon of the same id, so the one passed in must not already be listed under it,
    // or it would be destroyed here. The call also drops dead slots, which SortSlots could not
    // dereference.
    RemoveIconSlot(id);
    _offerSlots.push_back({std::move(id), icon});
    SortSlots();
}

void TownOffersPanel::RemoveIconSlot(std::string_view id) {
    if (IconSlotBase* icon = FindIconSlot(id)) icon->GetNode().Destroy();
    // Erases by empty handle rather than by id, relying on Destroy to empty it at once. Slots
    // whose icons were destroyed elsewhere go too.
    std::erase_if(_offerSlots, [](const Slot& slot) { return !slot.Icon; });
}

void TownOffersPanel::SortSlots() {
    // Stable, so icons of equal order stay as they were entered. A daily bonus (10), a login (5)
    // and a locked pass (0) end at sibling indices 2, 1 and 0.
    std::ranges::stable_sort(_offerSlots, {}, [](const Slot& slot) { return slot.Icon->Order(); });
    // The icon at place i gets sibling index i; a login icon that was never entered stays behind them.
    for (std::size_t i = 0; i < _offerSlots.size(); ++i)
        _offerSlots[i].Icon->GetNode().SetSiblingIndex(static_cast<int>(i));
}

void TownOffersPanel::UpdateIcons() {
    // An update may add or remove icons, hence the copy and the test of each handle.
    for (const Slot& slot : std::vector(_offerSlots)) {
        if (slot.Icon) slot.Icon->UpdateState();
    }
}

void TownOffersPanel::OnEvent(const ShowOfferIconArrowEvent& e) {
    IconSlotBase* icon = FindIconSlot(e.OfferId);
    // The offer may have no icon on this panel, and the event is then ignored.
    if (!icon) return;
    icon->ShowArrow();
    _offersScrollPanel->ScrollTo(icon->GetNode());
}

}  // namespace Kavro
