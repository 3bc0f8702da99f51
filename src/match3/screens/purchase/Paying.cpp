/*
 * Prices a button, takes a purchase past a shortage of rubies, and reports what was spent in a
 * level. PriceButton settles the discount once, when it is set up, and its getters give that same
 * result to whoever builds the command or the report. BuyOrVisitBank checks the command first and
 * calls one of its two continuations, directly or from the bank's callback.
 */
#include "match3/screens/purchase/Paying.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/level/LevelReporting.h"
#include "platform/templates/Template.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "shop/ShopEvents.h"
#include "shop/rubies/BuyShopOfferCommand.h"

namespace Kavro {

KAVRO_COMPONENT(PriceButton);

void PriceButton::Initialize(GameSession& session, std::string_view textId, const Price& basePrice,
                             PurchaseUILocation location) {
    _basePrice = basePrice;
    _button->SetLocalizedText(UILocalizedTextData::CreateConstReplace1SimpleIdText(
        textId, Constants::SubstringToReplace_Price, std::to_string(basePrice.Count)));
    _button->SetIcon(session.GameData.Templates().GetItemTemplate(basePrice.ItemId).Icon);

    _discountPrice =
        DiscountHelper::DefineDiscountPrice(location, basePrice, session.GameData, session.PlayerProgress());
    // Hidden first, so that setting the button up again without a discount leaves no label from
    // the time before.
    _discountLabel->Hide();
    if (_discountPrice != DiscountHelper::NO_DISCOUNT)
        _discountLabel->Initialize(*_button->GetLabel(), basePrice, _discountPrice);
}

void BuyOrVisitBank(UIPopupBase& popup, std::shared_ptr<const BaseCommand> command, std::string_view bankSource,
                    Action buy, Action comeBack) {
    const CommandProcessor& commands = popup.Session().CommandProcessor();
    const auto results = command->CheckPreconditions(commands.Context());
    // Only a shortage of items leads to the bank. Any other failed check still goes to `buy`,
    // where executing the command decides.
    if (std::ranges::count(results, RequirementCheckResult::NotEnoughItems) == 0) return buy();

    popup.TweenOutAndHide();
    Analytics().SetVar(AnalyticsVar::BankPopupSource, bankSource);

    // The callback holds its own share of the command, which keeps it alive until the bank
    // answers.
    const Callback<bool> resume(&popup, [&commands, command, buy, comeBack](bool hasBought) {
        // Buying something in the bank is not enough, as it may not cover the price: with 10
        // rubies, a price of 50 and 20 bought, the check fails and `comeBack` runs.
        hasBought&& commands.CheckFast(*command) ? buy() : comeBack();
    });
    GlobalEventManager::Publish(OpenBankClickedEvent{resume});
}

void ReportLevelPurchase(GameSession& session, int rubies, bool isPreDefeat) {
    // A running total, raised before the event is sent: purchases of 30 and then 20 leave 50.
    Analytics().SetVar(AnalyticsVar::M3RubySpent, Analytics().GetVarInt(AnalyticsVar::M3RubySpent) + rubies);
    AnalyticsHelper::OnLevelPurchase(session.PlayerProgress(), Match3::MakeLevelReport(Match3::Core()), isPreDefeat);
}

}  // namespace Kavro
