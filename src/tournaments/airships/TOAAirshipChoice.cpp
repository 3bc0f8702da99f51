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

KAVRO_COMPONENT(TOAAirshipChoose_Airship);
KAVRO_COMPONENT(TOAAirshipChoosePopup);

using namespace TOWindowParts;

namespace {

std::shared_ptr<TOAModel> ModelOf(GameSession& session, const std::string& id) {
    const auto* manager = session.Managers.TryGet<TOAManager>();
    return manager ? manager->GetModel(id) : nullptr;
}

}  // namespace

// --- The choice of an airship

const std::vector<TOAAirshipChoosePopup::AirshipInfo> TOAAirshipChoosePopup::Airships = {
    {"Ember", 0, 0, 0, ""},
    {"Bluebell", 1, 1, 1, ""},
    {"Sprout", 2, 2, 2, ""},
    {"Marigold", 3, 3, 3, ""},
    {"Plum", 4, 4, 4, ""},
    {"Tide", 5, 5, 5, ""},
    {"Crown", 6, 6, -1, "premium_airship_crown"}};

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
    if (auto* animator = _looks->Get<Animator>()) animator->Play("active");
    _checkMark->SetActive(true);
}

void TOAAirshipChoose_Airship::Deselect() {
    if (auto* animator = _looks->Get<Animator>()) animator->Play("initial");
    _checkMark->SetActive(false);
}

void TOAAirshipChoosePopup::Initialize(const std::string& tournamentId) {
    _toModel = ModelOf(Session(), tournamentId);
    if (!_toModel) throw std::logic_error("The airship race " + tournamentId + " is gone");
    const std::string bundleId = _toModel->BundleId();
    if (_title) _title->SetTextId(OfferText(bundleId, "selectAirshipPopup.title"));
    _instructionText->SetTextId(OfferText(bundleId, "selectAirshipPopup.instruction"));
    _descriptionText->SetTextId(OfferText(bundleId, "selectAirshipPopup.description"));
    _button->SetLocalizedText(OfferText(bundleId, "selectAirshipPopup.button"));
    _timer.Renew();
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });
    SetCloseAction([this] { TweenOutAndClose(); });
    InitAirships();
    _button->SetCallback(this, [this] { OnChooseButtonClicked(); });
    _button->GetNode().SetActive(false);
    _grayButton->SetActive(true);
    TweenIn();
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(tournamentId));
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), tournamentId, "", false, false);
}

void TOAAirshipChoosePopup::UpdateTimer() {
    if (_toModel) _timerText->Initialize(TimeUntil(_toModel->ResultStateStartTimestamp(), false));
}

void TOAAirshipChoosePopup::InitAirships() {
    const auto& owned = Session().PlayerProgress().OffersState.AvailablePremiumAirships;
    std::vector<AirshipInfo> kept;
    for (const AirshipInfo& info : Airships) {
        if (!info.IsPremium() || (owned && std::ranges::find(*owned, info.PremiumId) != owned->end()))
            kept.push_back(info);
    }
    std::ranges::stable_sort(kept, {}, &AirshipInfo::SortingIndex);
    for (const AirshipInfo& info : kept) {
        Node& node = _itemTemplate->Clone(&*_grid);
        node.SetActive(true);
        node.SetId("airship_" + std::to_string(info.Index));
        auto& item = node.Require<TOAAirshipChoose_Airship>();
        item.Init(info.Look, _toModel->BundleId(), info.Index, info.NameKey, info.IsPremium(),
                  [this](TOAAirshipChoose_Airship& airship) { OnAirshipClicked(airship); });
        _airships.emplace_back(item);
    }
}

void TOAAirshipChoosePopup::OnAirshipClicked(TOAAirshipChoose_Airship& airship) {
    if (_selectedAirship && &*_selectedAirship != &airship) _selectedAirship->Deselect();
    _selectedAirship = airship;
    airship.Select();
    _grayButton->SetActive(false);
    _button->GetNode().SetActive(true);
}

void TOAAirshipChoosePopup::OnChooseButtonClicked() {
    if (!_selectedAirship || !_toModel) return;
    const auto model = _toModel;
    model->JoinTO(_selectedAirship->Index(), _selectedAirship->NameKey(), _selectedAirship->IsPremium());
    model->ShowLeaderboard();
    TweenOutAndClose();
}

}  // namespace Kavro
