/*
 * Runs offers that come from the game data's templates, and the window that sells them. Showing
 * the bank spawns and starts packs, updates finish the expired ones, and a successful purchase
 * applies the active packs that sell its product. ShowOPClickedEvent opens the window, whose
 * button publishes the purchase request.
 */
#include "offers/OfferPacks.h"

#include <stdexcept>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/text/UILocalizedTextData.h"
#include "gamedata/GameData.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "shop/store/InAppData.h"
#include "ui/texts/CommonTextIds.h"
#include "ui/texts/OfferTextIds.h"

namespace Kavro {

OfferPackManager::OfferPackManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("none");
    SetCurrentGeneration(0);
    _doNotHandleManifestLoad = true;
}

void OfferPackManager::OnEvent(const BankUIShownEvent&) {
    TrySpawnNewOfferPacks();
}

void OfferPackManager::TrySpawnNewOfferPacks() {
    for (const OfferPackTemplate& pack : _gameSession.GameData.Templates().GetAllOfferPackTemplates()) {
        // The spawn comes before the start, so that a pack spawned here can start in the same
        // pass.
        TryExecute(SpawnOPCommand(pack));
        TryExecute(StartOPCommand(pack));
    }
}

void OfferPackManager::UpdateOffers() {
    for (const auto& pack : _gameSession.PlayerProgress().OffersState.GetActiveOffers<OPStateData>())
        TryExecute(FinishExpiredOfferCommand(pack->Id));
}

void OfferPackManager::OnEvent(const InAppPurchaseFinishedEvent& e) {
    // A result may carry no product, so this must come before GetID.
    if (!e.Result.IsSuccess || !e.Result.Product) return;
    const std::string& productId = e.Result.Product->GetID();
    const TemplatesData& templates = _gameSession.GameData.Templates();
    for (const auto& pack : _gameSession.PlayerProgress().OffersState.GetActiveOffers<OPStateData>()) {
        const OfferPackTemplate* packTemplate = templates.GetOfferPackTemplate(pack->Id);
        // A saved pack may have no template any more; it is skipped. The loop goes on after a
        // match, since several packs can sell one product.
        if (packTemplate && packTemplate->InAppProductId == productId) TryExecute(ApplyOfferPackCommand(pack->Id));
    }
}

void OfferPackManager::OnEvent(const ShowOPClickedEvent& e) {
    UiManager::GetOrCreateUi<OfferPackUI>(_gameSession).Initialize(e.OfferId);
}

std::vector<std::string> OfferPackManager::RunningOfferPacks(const PlayerProgress& progress) {
    std::vector<std::string> ids;
    for (const auto& pack : progress.OffersState.GetActiveOffers<OPStateData>()) {
        // An active pack may be spawned but not yet started; such a pack is left out.
        if (pack->IsStarted()) ids.push_back(pack->Id);
    }
    return ids;
}

KAVRO_COMPONENT(OfferPackUI);

void OfferPackUI::Initialize(const std::string& offerPackId) {
    auto& store = Session().Managers.Get<InAppPurchaseGameManager>();
    // The label below is chosen in this same call, so a store that is still starting by then gives
    // the plain BuyNow text.
    if (!store.IsInited()) store.StartInitialize();

    const TemplatesData& templates = Session().GameData.Templates();
    // Both templates are held as plain pointers into the game data, which must outlive their use
    // here and in the button's callback.
    _offerTemplate = templates.GetOfferPackTemplate(offerPackId);
    if (!_offerTemplate) throw std::invalid_argument("No offer pack " + offerPackId);
    _inappTemplate = &templates.GetInAppProductTemplate(_offerTemplate->InAppProductId);

    if (_title) _title->SetTextId(_offerTemplate->Name);
    const Sprite picture = Sprite::Find("bank/" + _offerTemplate->Icon);
    _itemIcon->SetSprite(picture ? picture
                                 : ResourcesHelper::LoadSprite(_offerTemplate->Icon, Constants::IconsAtlasPath));
    _rewards->Initialize(Session().GameData, _inappTemplate->Rewards);

    const IInAppData* product = store.IsInited() ? store.GetProductById(_offerTemplate->InAppProductId) : nullptr;
    if (product) {
        std::string label = Localization::GetText(TextId::OfferPackButtonBuy);
        // The 7 is the length of "{price}": in "Buy for {price}" it is found at 8, and characters
        // 8 to 14 give way to the price. A label without it stays as it is.
        if (const auto at = label.find("{price}"); at != std::string::npos) label.replace(at, 7, product->GetPrice());
        _buyBtn->SetLabel(std::move(label));
    } else {
        _buyBtn->SetLabel(Localization::GetText(TextId::BuyNow));
    }
    // The id is captured by copy because the parameter is a reference that may be gone by the time
    // of the click.
    _buyBtn->SetCallback(this, [this, offerPackId] {
        GlobalEventManager::Publish(BuyInAppClickedEvent{
            .InappId = _offerTemplate->InAppProductId, .Referrer = offerPackId, .ReferrerType = "op"});
    });

    CloseOnDismiss();
    TweenIn();
    Session().CommandProcessor().TryExecute(StartOfferCommand(offerPackId));
}

void OfferPackUI::OnEvent(const InAppPurchaseFinishedEvent&) {
    TweenOutAndClose();
}

// Takes the same path as a click: the manager hears the event and opens the window.
void OPSpawnedPopupAction::DoExecute() {
    GlobalEventManager::Publish(ShowOPClickedEvent{_offerPackId});
}

}  // namespace Kavro
