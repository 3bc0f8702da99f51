// The one path by which process-wide state returns to how it starts.
#pragma once

namespace Kavro {

// Resets run phase by phase, so that a later phase's services still work while an earlier one lets go of them.
enum class ResetPhase {
    Game,      // singletons and statics of the game: queues, tutorials, the running level
    Scene,     // every node
    Services,  // bus, texts, sounds, analytics, web client, settings
    Work,      // tweens, routines, requests, clocks and caches of the platform
};

// At namespace scope in the .cpp file that holds the state:
//     const ResetRegistration reset(ResetPhase::Services, [] { counter = 0; });
struct ResetRegistration {
    ResetRegistration(ResetPhase phase, void (*reset)());
};

// Runs every registered reset. Afterwards another game can boot in this process.
void ResetProcess();
// Runs only the first phase, for a game that starts again in the same window.
void ResetGame();

}  // namespace Kavro
