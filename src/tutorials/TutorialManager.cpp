#include "tutorials/TutorialManager.h"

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

template <class Tutorial, auto... Args>
std::unique_ptr<BaseTutorial> Make(GameSession& session) {
    return std::make_unique<Tutorial>(session, Args...);
}

struct TutorialRow {
    int place;
    std::unique_ptr<BaseTutorial> (*make)(GameSession&);
};

// They hear each event in this order, which decides who opens a window first. The gaps in the places are kept for the
// tutorials of features that are not built.
constexpr TutorialRow Tutorials[] = {
    {1, Make<IntroTutorial>},
    {2, Make<Match3BasicTutorial>},
    {3, Make<IntroDisenchantTutorial>},
    {4, Make<IntroDisenchantedTutorial>},
    {5, Make<IntroShowQuestTutorial>},
    {6, Make<IntroCollectMaterialTutorial>},
    {7, Make<IntroFindMaterialTutorial>},
    {8, Make<IntroBriefingTutorial>},
    {9, Make<Match3TrickTutorial, TrickId::trickHummer>},
    {10, Make<Match3TrickTutorial, TrickId::trickBomb>},
    {11, Make<Match3TrickTutorial, TrickId::trickColor>},
    {12, Make<Match3TrickTutorial, TrickId::trickGlove>},
    {14, Make<UnlockBoostersTutorial>},
    {15, Make<Match3PrizePieceTutorial>},
    {16, Make<UnlockMatesTutorial>},
    {17, Make<Match3MateTutorial, MateId::Cat>},
    {18, Make<Match3MateTutorial, MateId::Dog>},
    {19, Make<Match3MateTutorial, MateId::Parrot>},
    {20, Make<Match3MateTutorial, MateId::Monkey>},
    {21, Make<CollectionsTutorial>},
};
static_assert(std::ranges::is_sorted(Tutorials, {}, &TutorialRow::place));

const ResetRegistration reset(ResetPhase::Game, [] {
    if (TutorialManager* manager = TutorialManager::TryGetInstance()) manager->Dispose();
});

}  // namespace

TutorialManager::TutorialManager() = default;
TutorialManager::~TutorialManager() = default;

void TutorialManager::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;

    _tutorials.clear();
    for (const TutorialRow& row : Tutorials) _tutorials.push_back(row.make(gameSession));
}

void TutorialManager::AbortTutorials() {
    for (const auto& tutorial : _tutorials) tutorial->Dispose();
    if (_gameSession) Initialize(*_gameSession);
}

void TutorialManager::Dispose() {
    _tutorials.clear();
    Destroy();
}

void TutorialManager::Update() {
    for (const auto& tutorial : _tutorials) {
        if (FSMBase* machine = tutorial->Machine()) machine->Update();
    }
}

void TutorialManager::FixedUpdate() {
    for (const auto& tutorial : _tutorials) {
        if (FSMBase* machine = tutorial->Machine()) machine->FixedUpdate();
    }
}

}  // namespace Kavro
