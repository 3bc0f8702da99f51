// One sitting of the bot at a data folder. It notes in the folder what the player has gained, so that the next sitting
// can tell whether anything was lost, however this one ended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Kavro {

class GameDriver;
class LivePlay;

struct CampaignOptions {
    // Stops after so many more wins. Without it the bot restores the town, and then wins a few levels more.
    std::optional<int> Levels = {};
    std::uint32_t Seed = 1;
    // Called between the bot's turns.
    std::function<void(GameDriver&)> Watch = nullptr;
    // Called when the sitting is over, with the game still running.
    std::function<void(GameDriver&)> Leave = nullptr;
    // Told where the sitting is: "start", "checked" once the start has found nothing of the last sitting lost, "leave".
    std::function<void(std::string_view)> Tell = nullptr;
    // Whether the player plays on other devices too, through the same services: the older client's sync may then take
    // what another device spent and give what it won, and neither the ledger nor the start's check of what was kept
    // holds it to this device's own counts.
    bool HasOtherDevices = false;
    // What the player does with the live features, and what it counts of them; a set of its own when empty.
    const std::vector<std::unique_ptr<LivePlay>>* Plays = nullptr;
    // The store's sheet is answered with its pending button, so that every purchase waits for its approval.
    bool DefersPurchases = false;
    // The time away before the start is the caller's: the player is not away for weeks on a whim.
    bool KeepsTheCalendar = false;
};

// Since the player's first start.
struct CampaignTotals {
    int LevelsWon = 0, LevelsFinished = 0, BuildingsRestored = 0, QuestsDone = 0, Purchases = 0;

    bool operator==(const CampaignTotals&) const = default;
};

// Keeps `totals` up to date as it goes. A loss is an error line; a game that leads nowhere throws.
void PlayCampaign(const std::filesystem::path& dataFolder, const CampaignOptions& options, CampaignTotals& totals);

}  // namespace Kavro
