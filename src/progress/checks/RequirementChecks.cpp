/*
 * Turns single questions about the progress, the design data or a passed value into a result: Ok,
 * or the code of the one thing that failed. Most checks hand a condition to OkIf together with the
 * code to return when it is false. The price checks first work out a price and then meet in
 * CheckEnoughItems. The checks keep no state between calls, so a caller can combine them in the
 * order in which it wants failures reported.
 */
#include "progress/checks/RequirementChecks.h"

#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/clans/ClanModel.h"
#include "progress/items/Consumables.h"
#include "progress/player/ProfileSettingsHelper.h"

namespace Kavro::RequirementChecks {

using Result = RequirementCheckResult;

namespace {

// The price is taken by value, so the discount replaces the count in this copy only, while the
// item to pay with stays the same. With a price of 900 and a discount price of 600, the player
// needs 600.
Result CanPay(const PlayerProgress& progress, Price price, int discountPrice) {
    if (discountPrice != 0) price.Count = discountPrice;
    return CheckEnoughItems(progress, price.ToDictionary());
}

}  // namespace

// Holding exactly the price is enough: 5 of 5 passes, 4 of 5 fails. One item that falls short
// fails the whole price, and an empty price passes.
Result CheckEnoughItems(const PlayerProgress& progress, const OrderedMap<std::string, int>& price) {
    for (const auto& [itemId, count] : price) {
        if (progress.Items.GetItemCount(itemId) < count) return Result::NotEnoughItems;
    }
    return Result::Ok;
}

Result CheckEnoughItemsToBuyExtraTurns(const GameData& gameData, const PlayerProgress& progress, int continuedTimes,
                                       int discountPrice) {
    return CanPay(progress, PriceHelper::GetBuyExtraTurnsPrice(gameData, continuedTimes), discountPrice);
}

Result CheckEnoughItemsToBuyExtraBombTicks(const GameData& gameData, const PlayerProgress& progress, int continuedTimes,
                                           int discountPrice) {
    return CanPay(progress, PriceHelper::GetBuyExtraBombTicksPrice(gameData, continuedTimes), discountPrice);
}

// The selection is priced as a whole, not booster by booster, since two boosters that are
// affordable one at a time may not be affordable together.
Result CheckEnoughtItemsBooster(const GameData& gameData, const PlayerProgress& progress,
                                std::span<const BoosterId> selectedBoosters) {
    return CheckEnoughItems(progress, BoosterHelper::GetBoostersPrice(gameData, selectedBoosters));
}

Result CheckLifeExists(const PlayerProgress& progress) {
    return OkIf(progress.LivesState.GetCurrentLives() >= 1, Result::NoteEnoughLivesForStartMatch3);
}

Result InAppProductExists(const GameData& gameData, std::string_view templateId) {
    return OkIf(gameData.Templates().InAppProductExists(templateId), Result::InAppProductDoesntExist);
}

Result NotYetPurchasedIfNonConsumable(const GameData&, const PlayerProgress&, std::string_view) {
    return Result::Ok;
}

// Only the presence of an entry counts, not what the referrer says.
Result CheckInAppReferrerExists(const PlayerProgress& progress, std::string_view inAppId) {
    return OkIf(progress.InAppReferrers.GetReferrer(inAppId).has_value(), Result::InAppReferrerDoesntExists);
}

// The status is not looked at, so a charge that was already discharged but is still held also
// blocks its id from being added again.
Result ChargeDoesntExists(const PlayerProgress& progress, std::string_view chargeId) {
    return OkIf(!progress.ChargesState.GetCharge(chargeId), Result::ChargeAlreadyExists);
}

Result ChargeExists(const PlayerProgress& progress, std::string_view chargeId) {
    return OkIf(progress.ChargesState.GetCharge(chargeId), Result::ChargeDoesntExists);
}

// A missing charge and one that is no longer waiting give different results. The null test has to
// come first, because the status is read through the pointer.
Result ChargeIsNotDischarged(const PlayerProgress& progress, std::string_view chargeId) {
    const Charge* charge = progress.ChargesState.GetCharge(chargeId);
    if (!charge) return Result::ChargeDoesntExists;
    return OkIf(charge->Status == ChargeStatus::Recieved, Result::ChargeDischarged);
}

// Passes once the whole period has gone by since the stored payment date. With a period of 86400,
// a payment made 3600 seconds ago still fails.
Result NoRealPaymentsDuringPeriod(const PlayerProgress& progress, std::int64_t periodSec) {
    return OkIf(TimeHelper::IsPeriodExpired(progress.PaymentsState.RealSpentDate, periodSec),
                Result::LastPaymentRealTimeCheckFailed);
}

// Equal versions fail too, with the same result as a lower new one: the comparison is strict,
// unlike the one for timestamps below.
Result NewVersionIsHigherThanCurrent(const Version& oldV, const Version& newV) {
    return OkIf(oldV < newV, Result::OldVersionIsHigherNewVersion);
}

Result NewTimestampIsNewerThanOld(std::int64_t oldV, std::int64_t newV) {
    return OkIf(newV >= oldV, Result::NewTimestampIsOlderThanOldTimestamp);
}

Result NewSocialIDIsValid(std::string_view socialID) {
    return OkIf(!socialID.empty(), Result::SocialIdIsEmpty);
}

Result SocialIDChanged(const PlayerProgress& progress, std::string_view socialID) {
    return OkIf(progress.SocialID != socialID, Result::SameSocialID);
}

Result NewSaveIdIsValid(int saveId) {
    return OkIf(saveId >= 1, Result::SaveIdIsZeroOrNegative);
}

// Any different id passes, a lower one included; the order of the ids is not compared.
Result SaveIDChanged(const PlayerProgress& progress, int saveId) {
    return OkIf(saveId != progress.SaveID, Result::SameSaveId);
}

Result NicknameIsChanged(const PlayerProgress& progress, std::string_view newNickname) {
    return OkIf(progress.ProfileState.GetNickname() != newNickname, Result::NicknameIsSame);
}

Result NicknameContainsInvalidChars(std::string_view nickname) {
    return OkIf(ProfileSettingsHelper::AreValidChars(nickname), Result::NicknameContainsInvalidChars);
}

// The helper answers true when it finds a bad word, whereas AreValidChars above answers true for a
// good nickname, hence the negation in this check alone.
Result NicknameContainsBadWords(std::string_view nickname) {
    return OkIf(!ProfileSettingsHelper::ContainsBadWords(nickname), Result::NicknameContainsBadWords);
}

// With the Facebook picture requested, newAvatar is ignored and the check passes only if that
// picture is not in use yet. Otherwise the stored avatar is compared with the new one.
Result AvatarIsChanged(const PlayerProgress& progress, bool useFBProfilePicture,
                       const std::optional<std::string>& newAvatar) {
    const ProfileState& profile = progress.ProfileState;
    return OkIf(useFBProfilePicture ? !profile.GetUseFBProfilePicture() : profile.GetAvatar() != newAvatar,
                Result::AvatarIsSame);
}

Result HasFreeLifeGift(const PlayerProgress& progress) {
    return OkIf(progress.HasFreeLifeGift, Result::NasNotFreeLifeGift);
}

Result HasNotFreeLifeGift(const PlayerProgress& progress) {
    return OkIf(!progress.HasFreeLifeGift, Result::NasFreeLifeGift);
}

// NotExists is also what HaveClan and HasClanLifeRespondsToAccept return, so the result alone does
// not tell a caller which of the three failed.
Result HasClanProfile(const PlayerProgress& progress) {
    return OkIf(progress.ClansState.HasProfile(), Result::NotExists);
}

Result HaveClan(const PlayerProgress& progress) {
    return OkIf(progress.ClansState.IsInClan(), Result::NotExists);
}

Result DontHaveClan(const PlayerProgress& progress) {
    return OkIf(!progress.ClansState.IsInClan(), Result::AlreadyExists);
}

// The clan is tested before its owner is read, as there may be none. A player without a clan
// therefore gets NotClanLead, not NotExists.
Result IsClanLead(const PlayerProgress& progress) {
    const auto clan = progress.ClansState.ClanModel();
    return OkIf(clan && progress.ClansState.UserId == clan->Owner, Result::NotClanLead);
}

// Guards the end of a creation: if the flag is down, there is nothing left to finish. Its opposite
// below guards the start, where a raised flag means that a creation is already under way.
Result IsAwaitingOfClanCreate(const PlayerProgress& progress) {
    return OkIf(progress.ClansState.AwaitCreateClan, Result::AlreadyFinished);
}

Result IsNotAwaitingOfClanCreate(const PlayerProgress& progress) {
    return OkIf(!progress.ClansState.AwaitCreateClan, Result::AlreadyStarted);
}

// Leaving has a flag of its own, independent of the one for creating, but the two pairs share
// their result codes.
Result IsAwaitingOfClanLeave(const PlayerProgress& progress) {
    return OkIf(progress.ClansState.AwaitLeaveClan, Result::AlreadyFinished);
}

Result IsNotAwaitingOfClanLeave(const PlayerProgress& progress) {
    return OkIf(!progress.ClansState.AwaitLeaveClan, Result::AlreadyStarted);
}

Result HasClanLifeRespondsToAccept(const PlayerProgress& progress) {
    return OkIf(progress.ClansState.GetLifeRespondsCountToAccept() >= 1, Result::NotExists);
}

// Every outcome other than PlayerWin fails, not just a loss.
Result CheckGameResultIsWin(Match3GameResult result) {
    return OkIf(result == Match3GameResult::PlayerWin, Result::Match3GameResultIsNotWin);
}

Result FeatureIsAvailable(const GameData& gameData, GameFeatures gameFeature) {
    return OkIf(gameData.Templates().IsGameFeatureAvailable(gameFeature), Result::FeatureNotAvailable);
}

}  // namespace Kavro::RequirementChecks
