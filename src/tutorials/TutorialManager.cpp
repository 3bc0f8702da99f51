/*
 * Builds the session's tutorials in one fixed order and drives their state machines each frame.
 * Names in TutorialOrder are matched first against the built-in table and then against the makers
 * that live features add through AddTutorial. Initialize turns both into the _tutorials list,
 * which Update and FixedUpdate walk. Features have to register before Initialize, since a later
 * maker is used only at the next build. A game reset disposes of the manager and forgets the
 * features' makers.
 */
#include "tutorials/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/base/Reset.h"
#include "tutorials/briefing/UnlockTutorials.h"
#include "tutorials/collections/CollectionsTutorial.h"
#include "tutorials/intro/BeginnerTutorials.h"
#include "tutorials/intro/IntroTutorials.h"
#include "tutorials/intro/Match3BasicTutorial.h"
#include "tutorials/level/MateTutorials.h"
#include "tutorials/level/PrizePieceTutorial.h"
#include "tutorials/level/TrickTutorials.h"

namespace Kavro {

namespace {

// Moves the extra constructor arguments into the template, so that each tutorial is made by a
// plain function taking only the session and fits the table's function pointer.
// Make<Match3TrickTutorial, TrickId::trickBomb> makes a Match3TrickTutorial(session,
// TrickId::trickBomb).
template <class Tutorial, auto... Args>
std::unique_ptr<BaseTutorial> Make(GameSession& session) {
    return std::make_unique<Tutorial>(session, Args...);
}

struct TutorialRow {
    std::string_view name;
    std::unique_ptr<BaseTutorial> (*make)(GameSession&);
};

// They hear each event in this order, which decides who opens a window first. The live features bring the rest.
constexpr std::string_view TutorialOrder[] = {
    "IntroTutorial",
    "Match3BasicTutorial",
    "IntroDisenchantTutorial",
    "IntroDisenchantedTutorial",
    "IntroShowQuestTutorial",
    "IntroCollectMaterialTutorial",
    "IntroFindMaterialTutorial",
    "IntroBriefingTutorial",
    "Match3TrickHummerTutorial",
    "Match3TrickBombTutorial",
    "Match3TrickColorTutorial",
    "Match3TrickGloveTutorial",
    "SEBlockersBriefingTutorial",
    "UnlockBoostersTutorial",
    "Match3PrizePieceTutorial",
    "UnlockMatesTutorial",
    "Match3MateCatTutorial",
    "Match3MateDogTutorial",
    "Match3MateParrotTutorial",
    "Match3MateMonkeyTutorial",
    "CollectionsTutorial",
    "TROMatch3Tutorial",
    "TROMapTutorial",
    "TOAMatch3Tutorial",
    "TOMLeaderboardTutorial",
    "ClansTutorial",
    "SERollBackMapTutorial",
};

constexpr TutorialRow Tutorials[] = {
    {"IntroTutorial", Make<IntroTutorial>},
    {"Match3BasicTutorial", Make<Match3BasicTutorial>},
    {"IntroDisenchantTutorial", Make<IntroDisenchantTutorial>},
    {"IntroDisenchantedTutorial", Make<IntroDisenchantedTutorial>},
    {"IntroShowQuestTutorial", Make<IntroShowQuestTutorial>},
    {"IntroCollectMaterialTutorial", Make<IntroCollectMaterialTutorial>},
    {"IntroFindMaterialTutorial", Make<IntroFindMaterialTutorial>},
    {"IntroBriefingTutorial", Make<IntroBriefingTutorial>},
    {"Match3TrickHummerTutorial", Make<Match3TrickTutorial, TrickId::trickHummer>},
    {"Match3TrickBombTutorial", Make<Match3TrickTutorial, TrickId::trickBomb>},
    {"Match3TrickColorTutorial", Make<Match3TrickTutorial, TrickId::trickColor>},
    {"Match3TrickGloveTutorial", Make<Match3TrickTutorial, TrickId::trickGlove>},
    {"UnlockBoostersTutorial", Make<UnlockBoostersTutorial>},
    {"Match3PrizePieceTutorial", Make<Match3PrizePieceTutorial>},
    {"UnlockMatesTutorial", Make<UnlockMatesTutorial>},
    {"Match3MateCatTutorial", Make<Match3MateTutorial, MateId::Cat>},
    {"Match3MateDogTutorial", Make<Match3MateTutorial, MateId::Dog>},
    {"Match3MateParrotTutorial", Make<Match3MateTutorial, MateId::Parrot>},
    {"Match3MateMonkeyTutorial", Make<Match3MateTutorial, MateId::Monkey>},
    {"CollectionsTutorial", Make<CollectionsTutorial>},
};

// Checks at compile time that the table's names appear in TutorialOrder in the same sequence. The
// cursor only moves forward and may skip names: after "Match3TrickGloveTutorial" at index 11, the
// row "UnlockBoostersTutorial" passes over "SEBlockersBriefingTutorial" at 12 and matches at 13.
consteval bool FollowsTheOrder() {
    std::size_t place = 0;
    for (const TutorialRow& row : Tutorials) {
        while (place < std::size(TutorialOrder) && TutorialOrder[place] != row.name) ++place;
        // The increment steps past the match, so a repeated row fails as well. A misplaced or
        // misspelled name runs the cursor to the end and breaks the build.
        if (place++ == std::size(TutorialOrder)) return false;
    }
    return true;
}
static_assert(FollowsTheOrder(), "The built-in tutorials keep the fixed order");

// By name.
std::map<std::string_view, TutorialManager::Make> featureTutorials;

std::size_t PlaceOf(std::string_view name) {
    const auto found = std::ranges::find(TutorialOrder, name);
    if (found == std::end(TutorialOrder)) throw std::invalid_argument(fmt::format("No tutorial is called {}", name));
    return static_cast<std::size_t>(found - std::begin(TutorialOrder));
}

// Clearing the map means that features must add their tutorials again after a reset, before the
// next Initialize. TryGetInstance allows for a reset with no manager alive.
const ResetRegistration reset(ResetPhase::Game, [] {
    if (TutorialManager* manager = TutorialManager::TryGetInstance()) manager->Dispose();
    featureTutorials.clear();
});

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// BaseTutorial, and unique_ptr needs the complete type to delete it.
TutorialManager::TutorialManager() = default;
TutorialManager::~TutorialManager() = default;

void TutorialManager::AddTutorial(std::string_view name, Make make) {
    // Takes the view from TutorialOrder rather than the caller's. The map's keys are views, so
    // they must point at text that outlives the call, and these are string literals. PlaceOf
    // throws for an unknown name before anything is stored.
    const std::string_view known = TutorialOrder[PlaceOf(name)];
    const bool isBuiltIn = std::ranges::any_of(Tutorials, [&](const TutorialRow& row) { return row.name == name; });
    if (isBuiltIn || featureTutorials.contains(known))
        throw std::invalid_argument(fmt::format("The tutorial {} is there already", name));
    featureTutorials.emplace(known, std::move(make));
}

void TutorialManager::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;

    // The former tutorials are destroyed before any new one is made, so the two sets never exist
    // side by side.
    _tutorials.clear();
    // Walking the order, not the tables, puts features' tutorials between the built-in ones. A
    // name with no maker in either place is skipped without an error, as when its feature has not
    // registered.
    for (const std::string_view name : TutorialOrder) {
        const auto builtIn = std::ranges::find(Tutorials, name, &TutorialRow::name);
        if (builtIn != std::end(Tutorials)) {
            _tutorials.push_back(builtIn->make(gameSession));
        } else if (const auto feature = featureTutorials.find(name); feature != featureTutorials.end()) {
            _tutorials.push_back(feature->second(gameSession));
        }
    }
}

void TutorialManager::AbortTutorials() {
    for (const auto& tutorial : _tutorials) tutorial->Dispose();
    // Initialize clears the disposed tutorials and builds fresh ones for the same session. Before
    // the first Initialize there is no session, and nothing is built.
    if (_gameSession) Initialize(*_gameSession);
}

void TutorialManager::Dispose() {
    // Drops the tutorials without calling Dispose on each, which is the difference from
    // AbortTutorials.
    _tutorials.clear();
    Destroy();
}

void TutorialManager::Update() {
    for (const auto& tutorial : _tutorials) {
        // A tutorial may have no machine at the moment; it is then passed over for this frame.
        if (FSMBase* machine = tutorial->Machine()) machine->Update();
    }
}

void TutorialManager::FixedUpdate() {
    for (const auto& tutorial : _tutorials) {
        if (FSMBase* machine = tutorial->Machine()) machine->FixedUpdate();
    }
}

}  // namespace Kavro
