// What the campaign's player does with a live feature, and what it counts of it. A feature's play is a file of this
// folder and a line of `MakeLivePlays`; the bot asks every play before its own habits.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kavro {

class GameDriver;

// What a play may do with the game: look, tap, and roll the bot's dice, so that its whims stay one seeded stream.
class BotHands {
public:
    virtual ~BotHands() = default;
    virtual GameDriver& Game() = 0;
    // Taps the control if it is on the screen and can be tapped.
    virtual bool TryTap(std::string_view control) = 0;
    virtual bool IsShown(std::string_view control) const = 0;
    virtual bool OneIn(int chances) = 0;
};

class LivePlay {
public:
    virtual ~LivePlay() = default;

    // The key of its counts in the campaign's "live" object.
    virtual std::string Name() const = 0;
    // The player's answer to one of the feature's windows (the front one first); false when it is not the feature's
    // window or nothing is to be done there now.
    virtual bool AnswerWindow(BotHands&, const std::string& /*window*/) { return false; }
    // An errand in a town at rest, asked at every turn there (the play rolls its own odds); false when none.
    virtual bool PlayTown(BotHands&) { return false; }
    // Whether the play has an errand in the town that the player sees to before anything else there.
    virtual bool IsErrandDue(const GameDriver&) const { return false; }
    // Called between the bot's turns; what was seen before stays counted.
    virtual void Look(GameDriver&) {}
    // The counts, as a JSON object.
    virtual std::string ToJson() const = 0;
};

// One of each feature's play, in the order of the "live" object.
std::vector<std::unique_ptr<LivePlay>> MakeLivePlays();

}  // namespace Kavro
