// Text keys of the tournaments: the colour and bonus tournaments by their bundle id, the medal tournament, the airship
// tournament by its bundle id, and the leagues. Numbers are written in plain decimal.
#pragma once

#include <string>
#include <string_view>

namespace Kavro::TextId {

// Colour and bonus tournaments, leagues.
std::string GetTONameTextId(std::string_view toId);
std::string GetTODescription1Init(std::string_view toId);
std::string GetTODescription2Init(std::string_view toId);
std::string GetTODescription1Progress(std::string_view toId);
std::string GetTODescription2Progress(std::string_view toId);
std::string GetTOInfoTipInit(std::string_view toId);
std::string GetTOResultLabel(std::string_view toId);
std::string GetTOLeagueDescription(std::string_view toId);
std::string GetTOLeaderboardTitle(std::string_view toId);
std::string GetTODemotionTitle(std::string_view toId);
std::string GetTOPromotionTitle(std::string_view toId);
std::string GetTOChampionTitle(std::string_view toId, int place);
std::string GetTOChampionSubtitle(std::string_view toId, int place);
std::string GetTOLeagueTitle(int type);
std::string GetTOLeaguesKey();
std::string GetTOLeagueKey();

// Medal tournament. A medal's number counts from 0 for gold.
std::string GetTOMHelpStep(int step);
std::string GetTOMTooltipTitle(int medal);
std::string GetTOMTooltipDescription(int medal);
std::string GetTOMLeagueTitle(int leagueIndex);
std::string GetTOMNameTextId();
std::string GetTOMPromotionTitle();
std::string GetTOMDemotionTitle();
std::string GetTOMResultLabel();
std::string GetTOMDescriptionInit();
std::string GetTOMTipInit();
std::string GetTOMPersonalRewardTitle();
std::string GetTOMPersonalRewardTip();
std::string GetTOMInfoWin();
std::string GetTOMHelpContinue();
std::string GetTOMTutorial();
std::string GetTOMLeaderboardTitle();

// Airship tournament.
std::string GetTOATooltipLeagues(std::string_view bundleId);
std::string GetTOAProgressFinal(std::string_view bundleId);
std::string GetTOATooltipScore(std::string_view bundleId);
std::string GetTOASelectAirshipTitle(std::string_view bundleId);
std::string GetTOASelectAirshipInstruction(std::string_view bundleId);
std::string GetTOASelectAirshipDescription(std::string_view bundleId);
std::string GetTOASelectAirshipButton(std::string_view bundleId);
std::string GetTOASelectAirshipNameShip(std::string_view bundleId, std::string_view shipNameKey);
std::string GetTOAInfoStep(std::string_view bundleId, int step);
std::string GetTOAInfoWin(std::string_view bundleId);
std::string GetTOATapToGoBack(std::string_view bundleId);
std::string GetTOALeagueTitle(int league);
std::string GetTOAM3Tutorial(std::string_view bundleId);
std::string GetTOAInitialInfo(std::string_view bundleId, int step);
std::string GetTOATooltipPrizePlace(std::string_view bundleId, int place);

}  // namespace Kavro::TextId
