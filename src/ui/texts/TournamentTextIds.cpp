/*
 * Turns tournament ids, places, steps and league numbers into text keys. The templates at the top
 * hold markers in angle brackets, and the functions below choose a template and fill it through
 * FillTemplate, mostly by way of the two WithBundle helpers. Keys of the medal tournament have its
 * id written into them, so their functions take no bundle id. A marker that a function does not
 * pass on stays in the key as plain text, so a template and its function must be changed together.
 */
#include "ui/texts/TournamentTextIds.h"

#include "ui/texts/TextIdTemplates.h"

namespace Kavro::TextId {
namespace {

constexpr auto MEDALID = "<MEDALID>";
constexpr auto STEP = "<STEP>";
// The number follows the word step directly: step 2 gives "offer.SB_TO_Medals.info.step2".
// TOA_INITIAL_INFO below has a dot between them, so the two patterns are not interchangeable.
constexpr auto TOMHelpStep = "offer.SB_TO_Medals.info.step<STEP>";
constexpr auto TOMTooltipTitle = "offer.SB_TO_Medals.match3.tooltip.<MEDALID>.title";
constexpr auto TOMTooltipDescription = "offer.SB_TO_Medals.match3.tooltip.<MEDALID>.description";
// This marker is in lower case and has a name of its own, so filling it through TOLeagueKey would
// leave it in the key. GetTOMLeagueTitle spells it out for that reason.
constexpr auto TOMLeagueName = "competition.medals.league.<league_index>";
constexpr auto TOBundleIdKey = "<BundleId>";
constexpr auto TOPlaceKey = "<PLACE>";
constexpr auto TOLeagueKey = "<LEAGUE>";
constexpr auto TOName = "offer.<BundleId>.info.title";
constexpr auto TODescription1Init = "offer.<BundleId>.info.description1.init";
constexpr auto TODescription2Init = "offer.<BundleId>.info.description2.init";
constexpr auto TODescription1Progress = "offer.<BundleId>.info.description1.progress";
constexpr auto TODescription2Progress = "offer.<BundleId>.info.description2.progress";
constexpr auto TOInfoTipInit = "offer.<BundleId>.info.tip.init";
constexpr auto TOResultLabel = "offer.<BundleId>.icon.results";
constexpr auto TOLeagueDescription = "offer.<BundleId>.info.description.leagues";
constexpr auto TOLeaderboardTitle = "offer.<BundleId>.leaderboard.title";
constexpr auto TODemotionTitle = "offer.<BundleId>.demotion.title";
constexpr auto TOPromotionTitle = "offer.<BundleId>.promotion.title";
// The 1 in the constant's name does not limit it to first place, because the place comes from the
// caller through the marker.
constexpr auto TOChampion1Title = "offer.<BundleId>.champion.<PLACE>.title";
constexpr auto TOChampionSubtitle = "offer.<BundleId>.champion.<PLACE>.subtitle";
// Has no bundle marker, so the tournaments that use it share one set of league names. The airship
// and medal tournaments have sets of their own, under competition.airships and competition.medals.
constexpr auto TOLeague = "competition.league.<LEAGUE>";
constexpr auto TOASelectAirshipTitle = "offer.<BundleId>.selectAirshipPopup.title";
constexpr auto TOASelectAirshipInstruction = "offer.<BundleId>.selectAirshipPopup.instruction";
constexpr auto TOASelectAirshipDescription = "offer.<BundleId>.selectAirshipPopup.description";
constexpr auto TOASelectAirshipButton = "offer.<BundleId>.selectAirshipPopup.button";
// What is put in follows nameShip without a dot, so "3" gives "nameShip3". A value that brings its
// own dot would make a different key.
constexpr auto TOASelectAirshipNameShip = "offer.<BundleId>.selectAirshipPopup.nameShip<SHIP_ID>";
constexpr auto TOAInfoStep = "offer.<BundleId>.info.step<STEP>";
constexpr auto TOAInfoWin = "offer.<BundleId>.info.win";
constexpr auto TOAInfoTapToGoBack = "offer.<BundleId>.info.continue";
constexpr auto TOALeague = "competition.airships.league.<LEAGUE>";
// Shares the beginning tutorial.step. with the next template but cannot clash with it, as a step
// there is written as a number and never as match3.
constexpr auto TOA_M3_TUTORIAL = "offer.<BundleId>.tutorial.step.match3.propeller";
constexpr auto TOA_INITIAL_INFO = "offer.<BundleId>.tutorial.step.<STEP>";
constexpr auto TOA_PROGRESS_FINAL = "offer.<BundleId>.progress.final";
constexpr auto TOA_TOOLTIP_LEAGUES = "offer.<BundleId>.tooltip.leagues";
constexpr auto TOA_TOOLTIP_PRIZE = "offer.<BundleId>.tooltip.prize.title.<PLACE>";
constexpr auto TOA_TOOLTIP_SCORE = "offer.<BundleId>.tooltip.score.title";

// For templates whose only marker is the bundle id. Given one that also has a place or a step, it
// would return a key with that marker still in it.
std::string WithBundle(std::string_view keyTemplate, std::string_view bundleId) {
    return FillTemplate(keyTemplate, TOBundleIdKey, bundleId);
}

// Fills the bundle id and one number in a single pass. With bundle id "abc", marker <PLACE> and
// number 2, the champion title becomes "offer.abc.champion.2.title".
std::string WithBundle(std::string_view keyTemplate, std::string_view bundleId, std::string_view marker, int number) {
    // The marker list holds views, not strings, so the digits are kept in a local until
    // FillTemplate has returned a string of its own.
    const std::string value = std::to_string(number);
    return FillTemplate(keyTemplate, {{TOBundleIdKey, bundleId}, {marker, value}});
}

}  // namespace

std::string GetTONameTextId(std::string_view toId) {
    return WithBundle(TOName, toId);
}

std::string GetTODescription1Init(std::string_view toId) {
    return WithBundle(TODescription1Init, toId);
}

std::string GetTODescription2Init(std::string_view toId) {
    return WithBundle(TODescription2Init, toId);
}

std::string GetTODescription1Progress(std::string_view toId) {
    return WithBundle(TODescription1Progress, toId);
}

std::string GetTODescription2Progress(std::string_view toId) {
    return WithBundle(TODescription2Progress, toId);
}

std::string GetTOInfoTipInit(std::string_view toId) {
    return WithBundle(TOInfoTipInit, toId);
}

std::string GetTOResultLabel(std::string_view toId) {
    return WithBundle(TOResultLabel, toId);
}

std::string GetTOLeagueDescription(std::string_view toId) {
    return WithBundle(TOLeagueDescription, toId);
}

std::string GetTOLeaderboardTitle(std::string_view toId) {
    return WithBundle(TOLeaderboardTitle, toId);
}

std::string GetTODemotionTitle(std::string_view toId) {
    return WithBundle(TODemotionTitle, toId);
}

std::string GetTOPromotionTitle(std::string_view toId) {
    return WithBundle(TOPromotionTitle, toId);
}

std::string GetTOChampionTitle(std::string_view toId, int place) {
    return WithBundle(TOChampion1Title, toId, TOPlaceKey, place);
}

std::string GetTOChampionSubtitle(std::string_view toId, int place) {
    return WithBundle(TOChampionSubtitle, toId, TOPlaceKey, place);
}

// Type 3 gives "competition.league.3". The temporary string of digits lives until the end of the
// whole expression, so the view passed to FillTemplate stays valid during the call.
std::string GetTOLeagueTitle(int type) {
    return FillTemplate(TOLeague, TOLeagueKey, std::to_string(type));
}

std::string GetTOLeaguesKey() {
    return "competition.leagues.word";
}

// Here word stands where GetTOLeagueTitle puts a number, so this key can never coincide with that
// of a numbered league.
std::string GetTOLeagueKey() {
    return "competition.league.word";
}

std::string GetTOMHelpStep(int step) {
    return FillTemplate(TOMHelpStep, STEP, std::to_string(step));
}

// Medal 0 gives "offer.SB_TO_Medals.match3.tooltip.0.title". The number is not checked against a
// range, so a medal without a text still yields a key.
std::string GetTOMTooltipTitle(int medal) {
    return FillTemplate(TOMTooltipTitle, MEDALID, std::to_string(medal));
}

std::string GetTOMTooltipDescription(int medal) {
    return FillTemplate(TOMTooltipDescription, MEDALID, std::to_string(medal));
}

// The index is written as given, with no shift: 0 gives "competition.medals.league.0".
std::string GetTOMLeagueTitle(int leagueIndex) {
    return FillTemplate(TOMLeagueName, "<league_index>", std::to_string(leagueIndex));
}

// From here to GetTOMLeaderboardTitle the keys have no marker, so they are returned as whole
// literals and do not pass through FillTemplate.
std::string GetTOMNameTextId() {
    return "offer.SB_TO_Medals.info.title";
}

std::string GetTOMPromotionTitle() {
    return "offer.SB_TO_Medals.promotion.title";
}

std::string GetTOMDemotionTitle() {
    return "offer.SB_TO_Medals.demotion.title";
}

std::string GetTOMResultLabel() {
    return "offer.SB_TO_Medals.icon.results";
}

std::string GetTOMDescriptionInit() {
    return "offer.SB_TO_Medals.info.description.init";
}

std::string GetTOMTipInit() {
    return "offer.SB_TO_Medals.info.tip.init";
}

std::string GetTOMPersonalRewardTitle() {
    return "offer.SB_TO_Medals.reward.personal.title";
}

// Unlike its title above, which lies under reward.personal, the tip lies under
// personal_goals.complete, so the two keys have no common beginning beyond the tournament's id.
std::string GetTOMPersonalRewardTip() {
    return "offer.SB_TO_Medals.personal_goals.complete.tip";
}

std::string GetTOMInfoWin() {
    return "offer.SB_TO_Medals.info.win";
}

std::string GetTOMHelpContinue() {
    return "offer.SB_TO_Medals.info.continue";
}

std::string GetTOMTutorial() {
    return "offer.SB_TO_Medals.tutor.bubble1";
}

std::string GetTOMLeaderboardTitle() {
    return "offer.SB_TO_Medals.leaderboard.title";
}

std::string GetTOATooltipLeagues(std::string_view bundleId) {
    return WithBundle(TOA_TOOLTIP_LEAGUES, bundleId);
}

std::string GetTOAProgressFinal(std::string_view bundleId) {
    return WithBundle(TOA_PROGRESS_FINAL, bundleId);
}

std::string GetTOATooltipScore(std::string_view bundleId) {
    return WithBundle(TOA_TOOLTIP_SCORE, bundleId);
}

std::string GetTOASelectAirshipTitle(std::string_view bundleId) {
    return WithBundle(TOASelectAirshipTitle, bundleId);
}

std::string GetTOASelectAirshipInstruction(std::string_view bundleId) {
    return WithBundle(TOASelectAirshipInstruction, bundleId);
}

std::string GetTOASelectAirshipDescription(std::string_view bundleId) {
    return WithBundle(TOASelectAirshipDescription, bundleId);
}

std::string GetTOASelectAirshipButton(std::string_view bundleId) {
    return WithBundle(TOASelectAirshipButton, bundleId);
}

// Calls FillTemplate itself because the ship part is already text, while the WithBundle overload
// with a second marker accepts only an int.
std::string GetTOASelectAirshipNameShip(std::string_view bundleId, std::string_view shipNameKey) {
    return FillTemplate(TOASelectAirshipNameShip, {{TOBundleIdKey, bundleId}, {"<SHIP_ID>", shipNameKey}});
}

std::string GetTOAInfoStep(std::string_view bundleId, int step) {
    return WithBundle(TOAInfoStep, bundleId, STEP, step);
}

std::string GetTOAInfoWin(std::string_view bundleId) {
    return WithBundle(TOAInfoWin, bundleId);
}

std::string GetTOATapToGoBack(std::string_view bundleId) {
    return WithBundle(TOAInfoTapToGoBack, bundleId);
}

// Takes no bundle id, since its template has no place for one. League 1 gives
// "competition.airships.league.1".
std::string GetTOALeagueTitle(int league) {
    return FillTemplate(TOALeague, TOLeagueKey, std::to_string(league));
}

std::string GetTOAM3Tutorial(std::string_view bundleId) {
    return WithBundle(TOA_M3_TUTORIAL, bundleId);
}

// Not to be confused with GetTOAInfoStep: for bundle id "abc" and step 1 this gives
// "offer.abc.tutorial.step.1", the other "offer.abc.info.step1".
std::string GetTOAInitialInfo(std::string_view bundleId, int step) {
    return WithBundle(TOA_INITIAL_INFO, bundleId, STEP, step);
}

// The place is the last part of the key, so place 1 ends in "prize.title.1".
std::string GetTOATooltipPrizePlace(std::string_view bundleId, int place) {
    return WithBundle(TOA_TOOLTIP_PRIZE, bundleId, TOPlaceKey, place);
}

}  // namespace Kavro::TextId
