// The bank, purchases, lives and the profile.
#include "core/Constants.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "session/GameSession.h"
#include "shop/ShopEvents.h"
#include "shop/purchases/PurchaseCompleteUI.h"
#include "social/lives/LivesUI.h"
#include "social/profile/PremiumAvatarWindows.h"
#include "social/profile/ProfileSettingsUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Shows the bank, a purchase at each of its steps, the lives windows and the profile. The purchase
// functions form a chain in which each calls the one before and adds a tap: open the bank, buy,
// pay, continue. Windows outside that chain are created directly through this helper, after the
// player's state has been set where the window depends on it.
template <class Window>
Window& Create(GameDriver& game) {
    return UiManager::CreateUi<Window>(game.Session());
}

void OpenBank(GameDriver& game) {
    game.Wait(0.1f);
    GlobalEventManager::Publish(OpenBankClickedEvent{});
}

void UnfoldBank(GameDriver& game) {
    OpenBank(game);
    game.Tap("unfoldButton");
}

void StartPurchase(GameDriver& game) {
    OpenBank(game);
    game.Tap("bundle_lamplighter/buyButton");
}

void CompletePurchase(GameDriver& game) {
    StartPurchase(game);
    game.Tap("payButton");
}

void CollectPurchase(GameDriver& game) {
    CompletePurchase(game);
    game.Tap("continueButton");
}

// The web build's purchase goes to the billing service first, then to the page's pay dialog.
void StartWebPurchase(GameDriver& game) {
    // The platform has to be set before Boot, so that the game starts up as the web build. For
    // this reason the entry is marked NotLaunched.
    Constants::SetCurrentPlatformType(Constants::SN_Facebook);
    game.Boot();
    StartPurchase(game);
    // The tap on buy returns before the billing service has answered, so the dialog's button is
    // polled for.
    game.WaitUntil([&] { return game.FindControl("PayDialogSheet/payButton") != nullptr; }, "the pay dialog", 10);
}

void ShowRewardSlots(GameDriver& game) {
    // Takes the rewards straight from the product's template, so no purchase is made.
    const auto& product = game.Session().GameData.Templates().GetInAppProductTemplate("bundle_apprentice");
    Create<InappCompleteUI>(game).Initialize(product.Rewards);
}

void ShowLives(GameDriver& game, int count) {
    // Lives are only ever taken away here: with five lives and a count of 2 the loop runs three
    // times, and with two or fewer it does not run at all.
    LivesState& lives = game.Session().PlayerProgress().LivesState;
    while (lives.GetCurrentLives() > count) lives.RemoveOneLife();
    // The clock moves on after the lives are taken, so the window opens 200 seconds, or 3 minutes
    // 20, after their loss.
    game.Skip(std::chrono::seconds(200));
    Create<LivesUI>(game).Initialize();
}

// The game's own discounts come and go by chance.
void ShowDiscount(GameDriver& game) {
    ShowLives(game, 0);
    game.Wait(1);
    // The control is dereferenced unchecked, so the lives window must already be open with its buy
    // button present.
    Node& button = *game.FindControl("LivesUI/buyButton");
    button.GetInChildren<RubiesDiscountLabel>()->Initialize(*button.Require<UniversalButton>().GetLabel(), {"ruby", 35},
                                                            21);
}

void ShowUnlimitedLives(GameDriver& game) {
    game.Session().PlayerProgress().LivesState.AddInfiniteLives(7200);
    Create<LivesUI>(game).Initialize();
}

void LeavePurchasePending(GameDriver& game) {
    StartPurchase(game);
    // Branches off the chain after the buy tap: the purchase is left pending instead of paid.
    game.Tap("pendingButton");
}

void ShowProfile(GameDriver& game) {
    Create<ProfileSettingsUI>(game).Initialize(false);
}

void StartLogin(GameDriver& game) {
    ShowProfile(game);
    game.Tap("connectButton");
}

// Seven entries pass through OpenBank, from BankUI to PurchaseCompleteUI, so a change to its wait
// or event reaches all of them. The control names tapped along the way must match those in the
// windows.
const GalleryEntry entries[] = {
    {"BankUI", OpenBank},
    {"BankUI_unfolded", UnfoldBank},
    {"BankUI_flight", CollectPurchase, GalleryEntry::Start::InTown, 0.45f},
    {"StoreSheet", StartPurchase},
    {"PendingSheet", LeavePurchasePending},
    {"PayDialogSheet", StartWebPurchase, GalleryEntry::Start::NotLaunched},
    {"PurchaseCompleteUI", CompletePurchase},
    {"InappCompleteUI", ShowRewardSlots},
    {"LivesUI", [](GameDriver& game) { ShowLives(game, 2); }},
    {"LivesUI_none", [](GameDriver& game) { ShowLives(game, 0); }},
    {"LivesUI_discount", ShowDiscount, GalleryEntry::Start::InTown, 0},
    {"LivesUI_unlimited", ShowUnlimitedLives},
    {"ProfileSettingsUI", ShowProfile},
    {"LoginSheet", StartLogin},
    {"PremiumAvatarRewardPopupUI", [](GameDriver& game) { Create<PremiumAvatarRewardPopupUI>(game).Initialize("10"); }},
    {"PremiumAvatarApplyPromptUI", [](GameDriver& game) { Create<PremiumAvatarApplyPromptUI>(game).Initialize("10"); }},
};

}  // namespace
}  // namespace Kavro
