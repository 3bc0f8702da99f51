// Preconditions on items, lives, purchases, versions, the profile and clans. A check changes nothing and logs nothing;
// the other headers of this folder, and the features above, add theirs to the same namespace.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/utils/OrderedMap.h"
#include "core/utils/Version.h"
#include "gamedata/GameEnums.h"
#include "gamedata/Requirements.h"
#include "gamedata/Reward.h"
#include "gamedata/Settings.h"
#include "progress/commands/RequirementCheckResult.h"
#include "progress/levels/LevelEvents.h"

namespace Kavro {

class GameData;
class PlayerProgress;

namespace RequirementChecks {

// Items, prices and lives. A discount price of 0 means the full price.
RequirementCheckResult CheckEnoughItems(const PlayerProgress& progress, const OrderedMap<std::string, int>& price);
RequirementCheckResult CheckEnoughItemsToBuyExtraTurns(const GameData& gameData, const PlayerProgress& progress,
                                                       int continuedTimes, int discountPrice);
RequirementCheckResult CheckEnoughItemsToBuyExtraBombTicks(const GameData& gameData, const PlayerProgress& progress,
                                                           int continuedTimes, int discountPrice);
RequirementCheckResult CheckEnoughtItemsBooster(const GameData& gameData, const PlayerProgress& progress,
                                                std::span<const BoosterId> selectedBoosters);
RequirementCheckResult CheckLifeExists(const PlayerProgress& progress);

// Purchases, charges and payments
RequirementCheckResult InAppProductExists(const GameData& gameData, std::string_view templateId);
/// Always passes: the store itself refuses to sell such a product twice.
RequirementCheckResult NotYetPurchasedIfNonConsumable(const GameData& gameData, const PlayerProgress& progress,
                                                      std::string_view productId);
RequirementCheckResult CheckInAppReferrerExists(const PlayerProgress& progress, std::string_view inAppId);
RequirementCheckResult ChargeDoesntExists(const PlayerProgress& progress, std::string_view chargeId);
RequirementCheckResult ChargeExists(const PlayerProgress& progress, std::string_view chargeId);
RequirementCheckResult ChargeIsNotDischarged(const PlayerProgress& progress, std::string_view chargeId);
RequirementCheckResult NoRealPaymentsDuringPeriod(const PlayerProgress& progress, std::int64_t periodSec);

// Versions and ids
RequirementCheckResult NewVersionIsHigherThanCurrent(const Version& oldV, const Version& newV);
/// Equal ones pass.
RequirementCheckResult NewTimestampIsNewerThanOld(std::int64_t oldV, std::int64_t newV);
RequirementCheckResult NewSocialIDIsValid(std::string_view socialID);
RequirementCheckResult SocialIDChanged(const PlayerProgress& progress, std::string_view socialID);
RequirementCheckResult NewSaveIdIsValid(int saveId);
RequirementCheckResult SaveIDChanged(const PlayerProgress& progress, int saveId);

// Profile and life gifts. The two "Contains" checks are named after their failure.
RequirementCheckResult NicknameIsChanged(const PlayerProgress& progress, std::string_view newNickname);
RequirementCheckResult NicknameContainsInvalidChars(std::string_view nickname);
RequirementCheckResult NicknameContainsBadWords(std::string_view nickname);
RequirementCheckResult AvatarIsChanged(const PlayerProgress& progress, bool useFBProfilePicture,
                                       const std::optional<std::string>& newAvatar);
RequirementCheckResult HasFreeLifeGift(const PlayerProgress& progress);
RequirementCheckResult HasNotFreeLifeGift(const PlayerProgress& progress);

// Clans
RequirementCheckResult HasClanProfile(const PlayerProgress& progress);
RequirementCheckResult HaveClan(const PlayerProgress& progress);
RequirementCheckResult DontHaveClan(const PlayerProgress& progress);
RequirementCheckResult IsClanLead(const PlayerProgress& progress);
RequirementCheckResult IsAwaitingOfClanCreate(const PlayerProgress& progress);
RequirementCheckResult IsNotAwaitingOfClanCreate(const PlayerProgress& progress);
RequirementCheckResult IsAwaitingOfClanLeave(const PlayerProgress& progress);
RequirementCheckResult IsNotAwaitingOfClanLeave(const PlayerProgress& progress);
RequirementCheckResult HasClanLifeRespondsToAccept(const PlayerProgress& progress);

// Levels and design data
RequirementCheckResult CheckGameResultIsWin(Match3GameResult result);
RequirementCheckResult FeatureIsAvailable(const GameData& gameData, GameFeatures gameFeature);
/// The result of the first requirement that fails. Offers pass their own id as the extra parameter "offerId".
RequirementCheckResult CheckRequirements(const PlayerProgress& progress, std::span<const RequirementBase> requirements,
                                         const RequirementParameters& extraRequirementParameters = {});

}  // namespace RequirementChecks

}  // namespace Kavro
