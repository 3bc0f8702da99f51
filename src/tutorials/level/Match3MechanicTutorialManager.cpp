/*
 * Finds which mechanics are on the board of a starting level and queues a help window for those
 * the player has not been shown. PlugIn registers a factory that decides for each level whether
 * the manager exists at all. EnqueueStartActions then runs the table of checks, drops the
 * mechanics already completed and queues at most MaxTutorialsOnStart of the rest, in table order.
 */
#include "tutorials/level/Match3MechanicTutorialManager.h"

#include <algorithm>
#include <functional>

#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/blockers/Layers.h"
#include "match3/mechanics/jam/JamManager.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/screens/help/MechanicTutorialUI.h"
#include "match3/screens/level/PlayerLevelServices.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

using namespace Match3;

namespace {

using Is = ChipProperties;

// Whether some chip has one of the properties.
template <auto... Properties>
bool AnyChip() {
    // std::invoke lets a property be a data member or a member function. The fold joins them with
    // "or", so AnyChip<&Is::HasFish, &Is::HasFishBox> is true on a board that has boxes but no
    // loose fish.
    return Core().Grid->HasAnyChipByFunc(
        [](const Chip& chip) { return (std::invoke(Properties, chip.Properties) || ...); });
}

template <BonusType Type>
bool AnyBonus() {
    return Core().Grid->HasAnyChipByFunc([](const Chip& chip) { return chip.Properties.BonusType == Type; });
}

bool AnyDoubleChain() {
    return Core().Grid->HasAnyChipByFunc([](const Chip& chip) {
        const auto* chain = chip.FindModel<ChipModelChain>();
        // A chain of level 1 does not count, one of level 2 does. The BLOCK row tests HasChain
        // without looking at the level.
        return chain && chain->Level > 1;
    });
}

// Amethyst is told by the chip's color, not by a property flag as in most rows.
bool AnyAmethyst() {
    return Core().Grid->HasAnyChipByFunc([](const Chip& chip) { return chip.Properties.Color == Common::VIOLET_GEM; });
}

using Id = Match3MechanicTutorialManager::M3MechanicId;

// The check is a plain function pointer, which keeps the table constexpr. A lambda used as a check
// must therefore capture nothing.
struct Mechanic {
    const char* id;
    bool (*isOnField)();
};

// The order of the rows is the order of introduction, and it also decides who is left out when a
// level brings more new mechanics than may be shown. Moving a row up gives it precedence over
// those below. A mechanic without a row is not detected.
constexpr Mechanic Mechanics[] = {
    {Id::COLOR_GEM, AnyChip<&Is::IsSimpleColorChip>},
    {Id::BLAST, AnyBonus<BonusType::BLAST>},
    {Id::STAR, AnyBonus<BonusType::STAR>},
    {Id::LIGHTNING, AnyBonus<BonusType::LIGHTNING>},
    {Id::TILE_GOLD, [] { return Core().TileManager->AnyTunerTileExists(); }},
    {Id::ARROW, AnyChip<&Is::HasArrow>},
    {Id::COGWHEEL, AnyChip<&Is::HasCogWheel>},
    {Id::STONE, AnyChip<&Is::IsStone>},
    {Id::BLOCK, AnyChip<&Is::HasChain>},
    {Id::ICE, AnyChip<&Is::HasIce>},
    {Id::UNBREAKABLE, AnyChip<&Is::IsBlack>},
    {Id::SPIDERWEB, AnyChip<&Is::HasSimpleSpiderWeb>},
    {Id::TIMER_BOMB, AnyChip<&Is::IsTimeBomb>},
    {Id::SPIDER, AnyChip<&Is::HasSpider>},
    {Id::HOURGLASS, AnyChip<&Is::HasHourglass>},
    {Id::MAGICBOX, AnyChip<&Is::HasMagicBall>},
    {Id::BLOCK2, AnyDoubleChain},
    {Id::METAL_SPIDERWEB, AnyChip<&Is::HasMetalSpiderWeb>},
    {Id::TORNADO, AnyChip<&Is::HasTornado>},
    {Id::CANON, AnyChip<&Is::IsCannon>},
    {Id::WAX, AnyChip<&Is::HasWax>},
    {Id::GIFT_BOX, AnyChip<&Is::IsBonusBox>},
    {Id::GLASS, AnyChip<&Is::HasLens>},
    {Id::CLOCK, AnyChip<&Is::IsClock>},
    {Id::AMETHYST, AnyAmethyst},
    {Id::JAM, [] { return Core().JamManager->AnyJamExists(); }},
    {Id::GOLD_OBJECT, [] { return Core().TileManager->GetGoldbarAmountForLevelTask() > 0; }},
    {Id::PETARD, AnyChip<&Is::HasPetard>},
    {Id::COVER, AnyChip<&Is::HasCover>},
    {Id::OWL, AnyChip<&Is::HasOwl>},
    {Id::TOAD, AnyChip<&Is::IsToad>},
    {Id::BLACK_STONE, AnyChip<&Is::IsBlackStone>},
    {Id::COLOR_STONE, AnyChip<&Is::IsColorStone>},
    {Id::CHEST, AnyChip<&Is::IsChest>},
    {Id::LIZARD, AnyChip<&Is::IsLizard>},
    {Id::BOOK_SHELF, AnyChip<&Is::HasBookShelf>},
    {Id::PETARD_PACK, [] { return Core().TileManager->AnyPetardPackExists(); }},
    {Id::MECHANICAL_CLOCK, AnyChip<&Is::HasMechanicalClock>},
    {Id::DICE, AnyChip<&Is::HasDice>},
    {Id::RAVEN, AnyChip<&Is::HasRaven>},
    {Id::FLOWER, AnyChip<&Is::HasFlower>},
    {Id::LAMP, AnyChip<&Is::HasLamp>},
    {Id::FISH, AnyChip<&Is::HasFish, &Is::HasFishBox>},
    {Id::SHELL, AnyChip<&Is::HasShell>},
};

bool IsNew(GameSession& session, const std::string& mechanicId) {
    return !session.PlayerProgress().TutorialsState.IsMatch3MechanicTutorialComplete(mechanicId);
}

class Match3ShowMechanicTutorialAction final : public WindowQueueAction<MechanicTutorialUI> {
public:
    Match3ShowMechanicTutorialAction(GameSession& session, std::string tutorialId)
        : WindowQueueAction(session), _tutorialId(std::move(tutorialId)) {}

    int GetPriority() const override { return QueueActionPriority::Match3MechanicTutorial; }
    // Repeats the test made when the action was created, so a mechanic completed in the meantime
    // is not introduced a second time.
    bool CheckPrecondition() override { return IsNew(_gameSession, _tutorialId); }

private:
    void DoExecute() override { UiManager::GetOrCreateUi<MechanicTutorialUI>(_gameSession).Initialize(_tutorialId); }

    std::string _tutorialId;
};

}  // namespace

void Match3MechanicTutorialManager::PlugIn() {
    // The factory is kept and asked again for later levels, so it must read the current level
    // through Core() and capture nothing from the moment of registration. Null means that this
    // level gets no manager.
    LevelExtensions::Add(LevelExtensionStage::AfterScreen, []() -> LevelExtension* {
        // A sandbox has no windows, and nobody to remember what was shown.
        const bool hasPlayer = LevelSession() && !dynamic_cast<SandboxM3Context*>(Core().Context.get());
        return hasPlayer && Core().Context->ShowTutorialOnStart() ? New<Match3MechanicTutorialManager>() : nullptr;
    });
}

// Lists known and new mechanics alike; leaving out the known ones is up to GetTutorialsOnStart.
// Each row may search the whole grid, which suits a call at level start better than one in every
// frame.
std::vector<std::string> Match3MechanicTutorialManager::GetMechanicsOnField() {
    std::vector<std::string> ids;
    for (const Mechanic& mechanic : Mechanics) {
        if (mechanic.isOnField()) ids.emplace_back(mechanic.id);
    }
    return ids;
}

// Applies no limit, so the result can be longer than what a level start shows.
std::vector<std::shared_ptr<BaseQueueAction>> Match3MechanicTutorialManager::GetTutorialsOnStart(
    GameSession& gameSession) {
    std::vector<std::shared_ptr<BaseQueueAction>> actions;
    for (const std::string& id : GetMechanicsOnField()) {
        if (IsNew(gameSession, id))
            actions.push_back(std::make_shared<Match3ShowMechanicTutorialAction>(gameSession, id));
    }
    return actions;
}

void Match3MechanicTutorialManager::EnqueueStartActions() {
    // The session can be dereferenced because PlugIn creates the manager only where LevelSession()
    // is not null.
    auto actions = GetTutorialsOnStart(*LevelSession());
    // The minimum keeps resize from growing the list with null actions: two new mechanics stay
    // two, none stays none, and five are cut to the first three. If BLAST, STAR, ICE and OWL are
    // all new, OWL is the one left out.
    actions.resize(std::min(actions.size(), MaxTutorialsOnStart));

    for (auto& action : actions) Match3ActionQueueManager::Instance().AddAction(std::move(action));
}

}  // namespace Kavro
