// The twenty kinds of goal: what each counts, where its amount comes from, and how it looks.
#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/text/UILocalizedTextData.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/texts/LevelTextIds.h"
#include "match3/engine/chips/ColorModels.h"
#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/goals/LevelTaskProgress.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/arrows/ArrowModels.h"
#include "match3/mechanics/blockers/Layers.h"
#include "match3/mechanics/blockers/Obstacles.h"
#include "match3/mechanics/bookshelf/BookShelf.h"
#include "match3/mechanics/dice/Dice.h"
#include "match3/mechanics/fish/FishManager.h"
#include "match3/mechanics/flights/GoalFlights.h"
#include "match3/mechanics/flowers/ChipModelFlower.h"
#include "match3/mechanics/hourglasses/ChipModelHourGlass.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/mechanics/tiles/Undertiles.h"
#include "match3/mechanics/toads/ChipModelToad.h"
#include "match3/mechanics/webs/WebModels.h"

namespace Kavro::Match3 {
namespace {

// The bookshelf goal counts books, not shelves, so its amount is the number of shelves times this.
constexpr int BooksPerShelf = ChipModelBookShelfRoot::BookCount;
// Delays the change of the goal's value after a match of three, while its pieces are flying.
constexpr float LineFlightDuration = 0.8f;

// Returns a reference into the goal's data, so the data must outlive its use. A missing name
// refuses the level instead of falling back to a default.
const std::string& Parameter(const LevelTaskData& data, const std::string& name) {
    const auto found = data.Parameters.find(name);
    if (found == data.Parameters.end()) {
        throw LevelRefused(fmt::format("the goal {} has no parameter \"{}\"", data.RawType, name));
    }
    return found->second;
}

// A number that the file gets wrong is the level's fault, like any other that its goals state.
int NumberParameter(const LevelTaskData& data, const std::string& name) {
    // Read outside the try block, because a missing parameter already throws LevelRefused with a
    // message of its own.
    const std::string& text = Parameter(data, name);
    try {
        return CommonUtils::GetInt(text);
    } catch (const std::invalid_argument&) {
        throw LevelRefused(
            fmt::format("the goal {} has \"{}\" for its \"{}\", which is no whole number", data.RawType, text, name));
    }
}

template <class Model>
bool Is(const ChipModelBase& model) {
    // Also true for classes derived from Model.
    return dynamic_cast<const Model*>(&model) != nullptr;
}

// Shared base of the goal kinds. Amounts are what is still left: -1 is progress, and 1 is added
// when the board gains another element to remove.
class Goal : public LevelTaskProgressBase {
public:
    using LevelTaskProgressBase::LevelTaskProgressBase;

protected:
    // These two count the model if it `counts`, and say whether they did.
    bool CountIf(bool counts) {
        if (counts) Count(-1);
        return counts;
    }

    // Here the -1 goes along with the flight instead of being counted on the spot. Flight can be
    // replaced for elements that need a flight of their own, as owls and toads do.
    template <class Flight = CollectLevelTask_Fly_LogicProcess>
    bool FlyIf(bool counts, const ChipModelBase& model) {
        if (counts) Start<Flight>(this, model.RootChip->Pos, -1, model);
        return counts;
    }
};

// A goal whose last unit the hammer hint may point at.
class HintedGoal : public Goal {
public:
    using Goal::Goal;

    // With one unit left, a single hammer hit can finish the goal; at 2 or more no hint is given.
    bool CanShowTrickHint(TrickId trickId) const override {
        return trickId == TrickId::trickHummer && CurrentAmount == 1;
    }

    // The trick is ignored and a hammer target is returned whatever it is, so CanShowTrickHint has
    // to be asked first.
    Chip* GetTrickHintTargetChip(TrickId) const override {
        const auto chips = Core().Grid->GetChipsByFunc([this](const Chip& chip) { return IsHammerTarget(chip); });

        // A hint must not change the level, so it draws from a source of its own.
        HashRandom random(static_cast<std::uint32_t>(TimeHelper::Now().Ticks()));
        // An empty list gives null before any random pick is tried.
        return chips.empty() ? nullptr : RandomUtils::GetRandomElementFromList(random, chips);
    }

protected:
    virtual bool IsHammerTarget(const Chip& chip) const = 0;

    // True when one hit clears the chip: it holds a single model, can be hit now, and that model
    // has no levels or is at its last one. A lone model at level 1 qualifies; the same model at
    // level 2, or with a second model on the chip, does not.
    static bool GoesAtOneHit(const Chip& chip) {
        const auto* leveled = dynamic_cast<const IMultiLevelChip*>(chip.TopModel());
        return chip.Models().size() == 1 && chip.CanBeHittedNow() && (!leveled || leveled->Level <= 1);
    }
};

// Goals that count one class of element, at once or when it has flown to the panel.

template <class Model>
struct CountingGoal final : Goal {
    using Goal::Goal;

    bool OnChipModelDestroyed(ChipModelBase& model) override { return CountIf(Is<Model>(model)); }
};

// The model's class decides what counts, and the second argument decides how it travels to the
// panel.
template <class Model, class Flight = CollectLevelTask_Fly_LogicProcess>
struct FlyingGoal final : Goal {
    using Goal::Goal;

    bool OnChipModelDestroyed(ChipModelBase& model) override { return FlyIf<Flight>(Is<Model>(model), model); }
};

using LevelTaskProgress_RemoveHourglass = CountingGoal<ChipModelHourGlass>;
using LevelTaskProgress_RemoveBlackStone = CountingGoal<ChipModelBlackStone>;
using LevelTaskProgress_RemoveDice = FlyingGoal<ChipModelDice>;
using LevelTaskProgress_RemoveFlower = FlyingGoal<ChipModelFlower>;
using LevelTaskProgress_RemoveOwl = FlyingGoal<ChipModelOwl, CollectLevelTaskOwlFly_LogicProcess>;
using LevelTaskProgress_RemoveToad = FlyingGoal<ChipModelToad, CollectLevelTaskToadFly_LogicProcess>;

struct LevelTaskProgress_RemovePiece final : Goal {
    using Goal::Goal;

    bool OnChipModelDestroyed(ChipModelBase& model) override {
        // Asks the model rather than testing its class, so bonuses are included along with simple
        // pieces.
        return FlyIf(model.IsValidForLevelTask_RemovePiece(), model);
    }
};

// Counts pieces of one colour, given in the level as a number.
struct LevelTaskProgress_RemoveColorPiece final : Goal {
    explicit LevelTaskProgress_RemoveColorPiece(const LevelTaskData& data)
        : Goal(data), Color(static_cast<ChipColor>(NumberParameter(data, "color"))) {
        // The cast above accepts any number, so the range is checked here; throwing from the
        // constructor means that no goal with a bad colour ever exists.
        if (!Common::IsColorChipType(static_cast<int>(Color))) throw LevelRefused("the colour goal has no such colour");
    }

    ChipColor GetColor() const override { return Color; }
    // The table holds just the common start of the name, "task_color_", and the colour's suffix
    // completes it.
    std::string GetTaskIconName() const override { return Goal::GetTaskIconName() + ColorSuffix(Color); }

    bool OnChipModelDestroyed(ChipModelBase& model) override {
        return FlyIf(model.IsValidForLevelTask_RemoveColorPiece(Color), model);
    }

    // Whatever the petard's colour.
    void OnPetardCollected() override { Count(-1); }

    const ChipColor Color;
};

struct LevelTaskProgress_RemoveBonus final : Goal {
    // The base is constructed before Bonus, so BonusName() can already read TaskData here.
    explicit LevelTaskProgress_RemoveBonus(const LevelTaskData& data) : Goal(data), Bonus(ParseBonus(BonusName())) {}

    // The names must match exactly, in lower case: "star" is accepted, while "Star" refuses the
    // level.
    static BonusType ParseBonus(const std::string& name) {
        if (name == "blast") return BonusType::BLAST;
        if (name == "star") return BonusType::STAR;
        if (name == "lightning") return BonusType::LIGHTNING;
        throw LevelRefused("Uknown bonusType: " + name);
    }

    const std::string& BonusName() const { return Parameter(TaskData, "bonusType"); }
    BonusType GetBonusType() const override { return Bonus; }
    std::string GetTaskIconName() const override { return Goal::GetTaskIconName() + BonusName(); }
    // Counted at once, without a flight to the panel.
    bool OnChipModelDestroyed(ChipModelBase& model) override { return CountIf(model.GetChipModelBonusType() == Bonus); }

    const BonusType Bonus;
};

// Counts whole matches, not pieces. OnMatch does the counting, and OnChipModelDestroyed only
// answers for the pieces.
struct LevelTaskProgress_RemoveLine final : Goal {
    explicit LevelTaskProgress_RemoveLine(const LevelTaskData& data)
        : Goal(data), Length(NumberParameter(data, "length")) {}

    // Length is a minimum. Length 3 accepts every match type, length 4 accepts all but Match3, and
    // length 5 accepts only Match5l, because the remaining types are worth 4.
    bool CountsMatch(MatchType type) const override {
        if (type == MatchType::Match3) return Length == 3;
        return Length <= (type == MatchType::Match5l ? 5 : 4);
    }

    void OnMatch(const MatchInfo& match) override {
        if (!CountsMatch(match.Type)) return;

        // The chips of a longer match merge into a bonus instead of flying.
        if (match.Points.size() > 3) return Count(-1);

        // Each piece flies with an amount of 0, since the match is worth one unit: three flights
        // with -1 would take 3 off the goal.
        for (const IPoint pos : match.Points) {
            const Chip* chip = Core().Grid->GetChip(pos);
            // A point may have no chip, or one whose top model is not an ordinary piece; it is
            // skipped without affecting the count.
            if (!chip || !chip->TopModel()->IsValidForLevelTask_RemovePiece()) continue;
            Start<CollectLevelTask_Fly_LogicProcess>(this, pos, 0, *chip->TopModel());
        }
        // The single -1 for the match, started once even if no piece could fly.
        Start<ChangeLevelTaskValue_LogicProcess>(this, -1, LineFlightDuration);
    }

    // Deliberately counts nothing, or a match would be counted once by OnMatch and again for each
    // of its pieces.
    bool OnChipModelDestroyed(ChipModelBase& model) override { return model.IsValidForLevelTask_RemovePiece(); }

    const int Length;
};

struct LevelTaskProgress_RemoveIce final : Goal {
    using Goal::Goal;

    // Ice shatters where it is, so it is counted but not collected.
    bool OnChipModelDestroyed(ChipModelBase& model) override {
        CountIf(Is<ChipModelIce>(model));
        return false;
    }
};

struct LevelTaskProgress_RemoveArrow final : HintedGoal {
    using HintedGoal::HintedGoal;

    bool OnChipModelDestroyed(ChipModelBase& model) override { return FlyIf(Is<ChipModelArrow>(model), model); }
    // Asks whether the chip can be matched now and does not use GoesAtOneHit, so further models on
    // the chip do not rule it out.
    bool IsHammerTarget(const Chip& chip) const override { return chip.Properties.HasArrow && chip.CanBeMatchedNow(); }
};

// Progress comes from hits on tiles, not from destroyed chips, so the hint looks for a chip whose
// destruction passes the hit on to the tile below.
struct LevelTaskProgress_RemoveTile final : HintedGoal {
    using HintedGoal::HintedGoal;

    void OnTileHit() override { Count(-1); }

    bool IsHammerTarget(const Chip& chip) const override {
        if (!Core().TileManager->TunerTileExists(chip.Pos)) return false;
        // The hammer hit is made up only to put the question to the chip; nothing is hit here.
        return GoesAtOneHit(chip) &&
               chip.DoHitTunerTileOnDestroy(HitReasonTrickHammer(HitReasonBase::HitId(), chip.Pos));
    }
};

// Counts the webs that are on the board now, so it rises when they grow.
struct LevelTaskProgress_RemoveSpiderweb final : HintedGoal {
    using HintedGoal::HintedGoal;

    bool OnChipModelDestroyed(ChipModelBase& model) override {
        // Counted but answered with false, as for ice, so the web is not reported as collected.
        CountIf(Is<ChipModelSimpleSpiderWeb>(model) || Is<ChipModelMetalSpiderWeb>(model));
        return false;
    }

    void OnSpiderWebCreated() override {
        // The real amount and the shown one are raised together; changing one alone would leave
        // the panel out of step.
        AmountChanged(1);
        VisualAmountChanged(1);
    }

    bool IsHammerTarget(const Chip& chip) const override {
        // GoesAtOneHit also demands a single model, so a chip with a web and something else on it
        // is never suggested.
        return (chip.Properties.HasSimpleSpiderWeb || chip.Properties.HasMetalSpiderWeb) && GoesAtOneHit(chip);
    }

    UILocalizedTextData GetTaskProgressTextOnDefeat() const override {
        return UILocalizedTextData(TextId::MessagesPopupDefeatYouNotCompletedSpiderWebTask);
    }
};

// Moves both ways: with 5 left, one wax removed and one grown leave the goal at 5 again.
struct LevelTaskProgress_RemoveWax final : Goal {
    using Goal::Goal;

    void OnWaxRemoved() override { Count(-1); }
    void OnWaxCreated() override { Count(1); }
};

struct LevelTaskProgress_SpreadJam final : Goal {
    using Goal::Goal;

    // One unit for each report of spread jam, against an amount that CellsWithoutJam works out
    // from the board.
    void OnJamSpreaded() override { Count(-1); }
};

struct LevelTaskProgress_RemoveGoldbar final : Goal {
    using Goal::Goal;

    void OnGoldbarDestroyed(UndertileObject& goldbar) override {
        // A gold bar is one unit however many cells it covers, and it flies from its top left
        // corner.
        Start<CollectLevelTaskGoldbarFly_LogicProcess>(this, goldbar.TopLeft(), goldbar.GetFlyPrefabOnCollected(), -1);
    }
};

struct LevelTaskProgress_RemoveLizard final : Goal {
    using Goal::Goal;

    void OnLizardCollected() override { Count(-1); }
};

// Every hit on a shelf, the last one included, takes a book off it.
struct LevelTaskProgress_RemoveBookShelf final : Goal {
    using Goal::Goal;

    // A destroyed shelf is treated like a hit one, otherwise its last book would never be sent and
    // the goal could not reach zero.
    bool OnChipModelDestroyed(ChipModelBase& model) override { return OnChipModelHitted(model); }

    bool OnChipModelHitted(ChipModelBase& model) override {
        auto* shelf = dynamic_cast<ChipModelBookShelfRoot*>(&model);
        // Nothing is counted here: the shelf receives this goal and sends the book for it. A null
        // cast means that the model is no shelf root, and the answer is false.
        if (shelf) shelf->SendBook(this);
        return shelf != nullptr;
    }
};

struct LevelTaskProgress_RemoveFish final : Goal {
    using Goal::Goal;

    // The removed fish is counted by its flight, while a new fish raises the amount at once.
    void OnFishRemoved(TunerFish& fish) override {
        Start<CollectLevelTaskFishFly_LogicProcess>(this, fish.Pos, -1, fish);
    }
    void OnFishCreated(TunerFish&) override { Count(1); }
};

// Where amounts come from.

using Level = ILevelStructure;

int Given(const Level&, const LevelTaskData& data) {
    return NumberParameter(data, "amount");
}

// Ignores the level and the goal's parameters, so an "amount" given there has no effect.
int One(const Level&, const LevelTaskData&) {
    return 1;
}

// Makes an amount function out of a counter of the level. The counter is a template argument, not
// a function argument, so that each instance fits the plain function pointer in GoalKind. With
// Each at 1, 7 placed elements give 7.
template <int (Level::*CountPlaced)() const, int Each = 1>
int All(const Level& level, const LevelTaskData&) {
    return (level.*CountPlaced)() * Each;
}

int AllWebs(const Level& level, const LevelTaskData&) {
    // Adds both kinds of web because the goal counts both: 4 simple and 2 metal webs give 6.
    return level.GetSimpleSpiderWebCount() + level.GetMetalSpiderWebCount();
}

// Fields that draw only walls hold no cell and never take jam, so they are not counted.
int CellsWithoutJam(const Level& level, const LevelTaskData&) {
    int cells = 0;
    int undestroyable = 0;
    for (int x = 0; x < level.GetWidth(); ++x) {
        for (int y = 0; y < level.GetHeight(); ++y) {
            if (!Common::IsCellField(level.GetFieldValue(x, y))) continue;

            ++cells;
            // Cells with a spider or a cannon are left out, or the goal would ask for jam where
            // this count expects none.
            if (Common::IsSpider(level.GetChipType(x, y)) || Common::IsCannonType(level.GetChipType(x, y)))
                ++undestroyable;
        }
    }

    // With 80 cells, 2 of them undestroyable, and 10 that start with jam, 68 remain to be covered.
    const int amount = cells - undestroyable - level.GetJamCount();
    // Zero is a valid result and passes without a message. Below zero, as with 10 cells, 2
    // undestroyable and 9 jams, the error is logged and the goal gets 0.
    if (amount >= 0) return amount;

    GameLogger::LogError(
        fmt::format("Wrong Jam goal amount. Existing cells count: {} undestroyable: {} jamManuallyset: {}", cells,
                    undestroyable, level.GetJamCount()));
    return 0;
}

// One row of the table that ties a goal type to its class, the source of its amount and its look.
// A new kind of goal needs a row here, or CreateLevelTaskProgress refuses the levels that use it.
struct GoalKind {
    LevelTaskType Type;
    std::unique_ptr<LevelTaskProgressBase> (*Create)(const LevelTaskData&);
    int (*GetAmountValue)(const Level&, const LevelTaskData&);
    GoalLook Look;
};

// Gives every kind the same signature, so that their constructors can be reached through one
// function pointer type.
template <class Kind>
std::unique_ptr<LevelTaskProgressBase> Make(const LevelTaskData& data) {
    return std::make_unique<Kind>(data);
}

using enum AmountGoalType;
using enum IconSizeType;
using enum LevelTaskType;

// clang-format off
constexpr GoalKind GoalKinds[] = {
    {REMOVE_PIECE,       Make<LevelTaskProgress_RemovePiece>,      Given,   {"task_piece"}},
    {REMOVE_ICE,         Make<LevelTaskProgress_RemoveIce>,        Given,   {"task_ice"}},
    {REMOVE_COLOR,       Make<LevelTaskProgress_RemoveColorPiece>, Given,   {"task_color_"}},
    {REMOVE_ARROW,       Make<LevelTaskProgress_RemoveArrow>,      Given,   {"task_arrow", Small}},
    {REMOVE_BONUS,       Make<LevelTaskProgress_RemoveBonus>,      Given,   {"task_bonus_"}},
    {REMOVE_TOAD,        Make<LevelTaskProgress_RemoveToad>,       Given,   {"task_toad"}},
    {REMOVE_LINE,        Make<LevelTaskProgress_RemoveLine>,       Given,
     {"task_line", Big, TextId::TaskTypeActionMakeMatches}},
    {REMOVE_HOURGLASS,   Make<LevelTaskProgress_RemoveHourglass>,  Given,
     {"task_hourglass", Standard, TextId::TaskTypeActionDropDown}},

    {REMOVE_TILE,        Make<LevelTaskProgress_RemoveTile>,       All<&Level::GetTunerTileCount>,   {"task_tile", Small}},
    {REMOVE_OWL,         Make<LevelTaskProgress_RemoveOwl>,        All<&Level::GetOwlCount>,         {"task_owl"}},
    {REMOVE_BLACK_STONE, Make<LevelTaskProgress_RemoveBlackStone>, All<&Level::GetBlackStonesCount>, {"task_black_stone"}},
    {DICE,               Make<LevelTaskProgress_RemoveDice>,       All<&Level::GetDiceCount>,        {"task_dice"}},
    {FLOWER,             Make<LevelTaskProgress_RemoveFlower>,     All<&Level::GetFlowersCount>,     {"task_flower"}},
    {FISH,               Make<LevelTaskProgress_RemoveFish>,       All<&Level::GetFishCount>,        {"task_fish", Big}},
    {BOOK_SHELF,         Make<LevelTaskProgress_RemoveBookShelf>,  All<&Level::GetBookShelfsCount, BooksPerShelf>,
     {"task_book", Big}},
    {REMOVE_GOLDBAR,     Make<LevelTaskProgress_RemoveGoldbar>,    All<&Level::GetGoldbarObjectsCount>,
     {"task_undertile", Standard, TextId::TaskTypeActionFind}},
    {REMOVE_WAX,         Make<LevelTaskProgress_RemoveWax>,        All<&Level::GetTunerWaxCount>,
     {.Icon = "task_wax", .AmountGoal = CollectAll}},
    {REMOVE_SPIDERWEB,   Make<LevelTaskProgress_RemoveSpiderweb>,  AllWebs,
     {.Icon = "task_spiderweb", .AmountGoal = CollectAll}},
    {SPREAD_JAM,         Make<LevelTaskProgress_SpreadJam>,        CellsWithoutJam,
     {"task_jam", VeryBig, TextId::TaskTypeActionSpread}},
    {ROAD,               Make<LevelTaskProgress_RemoveLizard>,     One,
     {.Icon = "task_lizard", .IconSize = Big, .AmountGoal = CollectOneOrFail, .BriefingIconSize = Big}},
};
// clang-format on

}  // namespace

// Turns a goal from the level's data into a ready object: finds its row, constructs the goal, sets
// its look, then initializes it with its amount. LevelRefused leaves this function when the type
// is unknown or a parameter is missing or wrong.
std::unique_ptr<LevelTaskProgressBase> LevelTaskProgressBase::CreateLevelTaskProgress(const ILevelStructure& level,
                                                                                      const LevelTaskData& taskData) {
    // The first row with the type wins, so a second row for the same type would never be used.
    const auto* kind = std::ranges::find(GoalKinds, taskData.Type, &GoalKind::Type);
    if (kind == std::end(GoalKinds)) throw LevelRefused(fmt::format("Uknown LevelTaskType: {}", taskData.Type));

    // Owned from here on, so the goal is freed if working out its amount throws, as Given does
    // when "amount" is missing.
    std::unique_ptr<LevelTaskProgressBase> goal = kind->Create(taskData);
    // Points into the constant table, which lives as long as the program. It is set after
    // construction, so a goal's constructor must not rely on its look.
    goal->_look = &kind->Look;
    goal->Initialize(kind->GetAmountValue(level, taskData));
    return goal;
}

}  // namespace Kavro::Match3
