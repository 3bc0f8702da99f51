// The keys of the analytics variables, which carry context from the moment something happens to the event that reports
// it, and the fixed texts that go into variables and events.
#pragma once

#include <array>

namespace Kavro::AnalyticsVar {

// Kept in the stored settings
inline constexpr char DoNotInitAnalytics[] = "[an]dnian";
// The keys of this group outlive a restart. Changing a text makes its value start anew for
// existing players, and the "[an]" mark keeps these keys apart from other stored settings.
inline constexpr char LifetimeMinute[] = "[an]lftmmin";
inline constexpr char AppLaunches[] = "[an]applaunches";
inline constexpr char Route[] = "[an]route";
inline constexpr char KVTGlobalSeed[] = "[an]kvt_g_seed";
inline constexpr char KVTSessionId[] = "[an]kvt_session_id";
inline constexpr char KVTSessionSeed[] = "[an]kvt_session_seed";
inline constexpr char KVTActionId[] = "[an]kvt_action_id";
inline constexpr char GamesPlayed[] = "[an]gmspld";
inline constexpr char LevelsCompleted[] = "[an]lvlwns";
inline constexpr char LevelTry[] = "[an]leveltry";
inline constexpr char PricePieceLoseStrike[] = "[an]prizepiecelosestrike";
inline constexpr char LevelNumber[] = "[an]lvlnum";
inline constexpr char LevelVersion[] = "[an]lvlver";
inline constexpr char LevelGroup[] = "[an]levelgroup";
// A key, whereas Constants::GameId is a value. With both namespaces opened in one place, the bare
// name would be ambiguous.
inline constexpr char GameId[] = "[an]gameid";

// Kept in memory
inline constexpr char IsWaitingForFirstLoading[] = "[an]wtfrfldng";
// A key of its own beside IsWaitingForFirstLoading, so the two waits can be set and cleared
// separately. Being in memory, both are gone after a restart.
inline constexpr char IsWaitingForLoading[] = "[an]wtfrldng";
inline constexpr char LevelCycle[] = "[an]lvlccl";
inline constexpr char HouseNumber[] = "[an]hnum";
// Tricks are keyed by number, boosters below by name, so a further trick needs a new numbered key.
inline constexpr char Trick1Used[] = "[an]trc1usd";
inline constexpr char Trick2Used[] = "[an]trc2usd";
inline constexpr char Trick3Used[] = "[an]trc3usd";
inline constexpr char Trick4Used[] = "[an]trc4usd";
// Blast, star and lightning come back in five families of keys: used, infinite, LO, created, and
// created from the bonus box. A new booster needs a key in each.
inline constexpr char BlastUsed[] = "[an]blastused";
inline constexpr char StarUsed[] = "[an]starused";
inline constexpr char LightningUsed[] = "[an]lightningused";
inline constexpr char InfiniteBlast[] = "[an]infiniteblast";
inline constexpr char InfiniteStar[] = "[an]infinitestar";
inline constexpr char InfiniteLightning[] = "[an]infinitelightning";
inline constexpr char InfiniteLives[] = "[an]infinitelives";
inline constexpr char LOBlast[] = "[an]loblast";
inline constexpr char LOStar[] = "[an]lostar";
inline constexpr char LOLightning[] = "[an]lolightning";
inline constexpr char LOExtraMoves[] = "[an]loextramoves";
inline constexpr char MateId[] = "[an]mateid";
inline constexpr char MateUsed[] = "[an]mateused";
inline constexpr char M3RubySpent[] = "[an]rubyspent";
inline constexpr char LevelAdjustment[] = "[an]leveladjustment";
inline constexpr char PurchasePayload[] = "[an]purchasepayload";
inline constexpr char BlastCreated[] = "[an]blastcreated";
inline constexpr char StarCreated[] = "[an]starcreated";
inline constexpr char LightningCreated[] = "[an]lightningcreated";
inline constexpr char BonusBoxBlastCreated[] = "[an]bonusboxblastcreated";
inline constexpr char BonusBoxStarCreated[] = "[an]bonusboxstarcreated";
inline constexpr char BonusBoxLightningCreated[] = "[an]bonusboxlightningcreated";
// The front of a key and not a whole one. Joined with an entry of Blockers it gives one key for
// each blocker: "chain" makes "[an]blockerhittedchain", with no separator between.
inline constexpr char BlockerHittedPrefix[] = "[an]blockerhitted";
inline constexpr char ExtraTurnTicksCount[] = "[an]extraturnticks";
inline constexpr char ConfirmDefeatBubbleSeen[] = "[an]confirmdefeatbubble";
inline constexpr char RubyAmount[] = "[an]rubyamount";
inline constexpr char Screen[] = "[an]screen";
inline constexpr char BankPopupSource[] = "[an]bppsrc";
inline constexpr char BriefingPopupSource[] = "[an]bppsrc";
inline constexpr char LivesPopupSource[] = "[an]lppsrc";
inline constexpr char TricksPopupSource[] = "[an]tppsrc";
inline constexpr char DiscountSource[] = "[an]discountsrc";
inline constexpr char BattlePassSource[] = "[an]bpsrc";
inline constexpr char BankVisitId[] = "[an]bankvisitid";
inline constexpr char IapReferrer[] = "[an]iprfrr";
inline constexpr char IapReferrerType[] = "[an]iprfrt";
inline constexpr char IapSegmentation[] = "[an]ipsgmntn";
inline constexpr char IapPosition[] = "[an]ippstn";
inline constexpr char IapLastChance[] = "[an]iplstchnc";
// Its values are ClanLeftReasonLeave and ClanLeftReasonKicked, further down.
inline constexpr char ClanLeftReason[] = "[an]clanleftreason";
inline constexpr char RateUsId[] = "[an]rateusid";

// Stamped on every event
inline constexpr char UserId[] = "user_id";
// Without the "[an]" mark, since this is the name of a parameter on the event itself. AddParam()
// throws on a key that is already there, so an event should not bring a parameter of this name
// along.
inline constexpr char Timestamp[] = "timestamp";
inline constexpr char SessionVersion[] = "session_version";

// Values
inline constexpr char BankPopupSourceMoves[] = "extra_turns";
inline constexpr char BankPopupSourceBombTicks[] = "bombs_ticks";
inline constexpr char BankPopupSourceBank[] = "want_more";
inline constexpr char BankPopupSourceClan[] = "clan";
// The underscore is included, so the rest is joined directly: "ruby" would give "need_more_ruby".
inline constexpr char PurchaseSourcePrefix[] = "need_more_";
inline constexpr char SpentForBonus[] = "buy_bonus";
// Joined with a trick's item id, "bomb" gives "trick_bomb".
inline constexpr char SpentForTrickPrefix[] = "trick_";
inline constexpr char SpentForLive[] = "live";
inline constexpr char LivesPopupSourceBriefing[] = "briefing";
inline constexpr char LivesPopupSourceSEBriefing[] = "se_briefing";
// The same text as LivesPopupSourceBriefing. The variable that holds it tells the two popups
// apart, so the value alone does not say which one was opened.
inline constexpr char TricksPopupSourceBriefing[] = "briefing";
// Equal to SpentForBonus but separate, so that the wording of discounts and of spending can change
// independently.
inline constexpr char DiscountSourceBonus[] = "buy_bonus";
inline constexpr char DiscountSourceLives[] = "buy_lives";
inline constexpr char DiscountSourceMoves[] = "buy_moves";
inline constexpr char DiscountSourceTrick[] = "buy_trick";
inline constexpr char DiscountSourceDisenchant[] = "disenchant";
// The text sent is "m2", while Match3Source is "match3". They are not interchangeable, and neither
// are "main_screen" below and TownSource, "town".
inline constexpr char SourceM3[] = "m2";
inline constexpr char SourceTown[] = "main_screen";
// A value for the Route key. That key is stored, so a route from the last run can still be there
// at the next start until it is overwritten.
inline constexpr char RouteLoading[] = "loading";
inline constexpr char RouteTutorial[] = "tutorial";
inline constexpr char RouteDisenchantTutorial[] = "disenchant_tutorial";
inline constexpr char RouteDisenchantArrow[] = "disenchant_arrow";
inline constexpr char RouteDisenchantDangerous[] = "disenchant_dangerous";
inline constexpr char LocalNotification[] = "local";
inline constexpr char PushNotification[] = "push";
inline constexpr char BattlePassSourceReward[] = "reward";
inline constexpr char BattlePassSourceButton[] = "button";
inline constexpr char BattlePassSourceAutoOpen[] = "auto_open";
inline constexpr char OrangeSourceBoosterUsed[] = "booster_used";
inline constexpr char OrangeSourceTrickUsed[] = "trick_use";
inline constexpr char OrangeSourceDefeat[] = "level_loss";
inline constexpr char OrangeSourceAdmin[] = "admin";
inline constexpr char OrangeSourceTutorial[] = "tutorial";
inline constexpr char TownSource[] = "town";
inline constexpr char Match3Source[] = "match3";
inline constexpr char BattlePassScreenSource[] = "battlePass";
inline constexpr char MaterialSpentReasonDisenchant[] = "disenchant";
inline constexpr char GiftLivesSourceClan[] = "clan";
// The space is part of the value, so comparisons must use the text exactly as it stands.
inline constexpr char GiftLivesSourceFriendsFb[] = "friends fb";
inline constexpr char ClanTypePublic[] = "public";
inline constexpr char ClanTypePrivate[] = "private";
inline constexpr char ClanLeftReasonLeave[] = "leave";
inline constexpr char ClanLeftReasonKicked[] = "kick";
inline constexpr char ClanLeadChangeReasonAuto[] = "auto";
inline constexpr char ClanLeadChangeReasonManual[] = "manual";

// Blockers whose hits are counted
inline constexpr char Chain[] = "chain";
// The text contains "spiderweb", which is a blocker of its own, so blockers must be compared by
// their whole text. The same holds for "stone" within "colored_stone" and "black_stone".
inline constexpr char MetalSpiderWeb[] = "iron_spiderweb";
inline constexpr char ColorStone[] = "colored_stone";
inline constexpr char Lens[] = "lens";
inline constexpr char Raven[] = "raven";
inline constexpr char Stone[] = "stone";
// The text differs from the constant's name, so look for "black_piece" when tracing this blocker
// in the data.
inline constexpr char BlackChip[] = "black_piece";
inline constexpr char Glass[] = "glass";
inline constexpr char Cogwheel[] = "cogwheel";
inline constexpr char Ice[] = "ice";
inline constexpr char BlackStone[] = "black_stone";
inline constexpr char SpiderWeb[] = "spiderweb";
inline constexpr char Wax[] = "wax";
// The type and the size, 13 pointers to text, are deduced from the list, so a new blocker needs
// its constant and an entry here. Comparing an element with == compares addresses; make a
// std::string_view of it to compare the letters.
inline constexpr std::array Blockers = {Chain, MetalSpiderWeb, ColorStone, Lens,       Raven,     Stone, BlackChip,
                                        Glass, Cogwheel,       Ice,        BlackStone, SpiderWeb, Wax};

}  // namespace Kavro::AnalyticsVar
