// Small pieces that the windows of every tournament kind share: their bundle's text keys, their timers and the lists
// of which one child shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/UILocalizedTextData.h"
#include "ui/texts/TournamentTextIds.h"

namespace Kavro {

class Node;
class RewardsPanel;
class UIPopupBase;

namespace TOWindowParts {

// The time left until a moment, as the tournament timers show it; never below zero unless asked.
UILocalizedTextData TimeUntil(std::int64_t timestamp, bool clamp = true);
// Shows the child at the index and hides the others; an index outside the list hides them all.
void ShowOnly(Node& list, int index);
// "competition.league.<LEAGUE>", " ", "competition.league.word".
std::vector<TextDataBase> LeagueName(int league);
// How a chest, cup or present window ends: its rewards and its box go away over the window's tween, then
// `closeCompleted` runs.
void CloseRewardWindow(UIPopupBase& window, RewardsPanel& rewards, const std::function<void()>& closeBox,
                       std::function<void()> closeCompleted);
// Which comes first once the veil has cleared: the window's close, or what its caller does next.
enum class VeilCleared { CloseThenComplete, CompleteThenClose };
// Then its veil clears over the same tween, and the window closes and `completed` runs, in the order given.
void ClearVeilAndClose(UIPopupBase& window, Node& veil, std::function<void()> completed,
                       VeilCleared order = VeilCleared::CloseThenComplete);

}  // namespace TOWindowParts

}  // namespace Kavro
