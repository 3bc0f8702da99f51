/*
 * Scatters a mark over the chips that can carry it and shows it on them. AddMarksOnField shuffles
 * the candidates and adds a PlaceMark child for all but the last few; each child then makes its
 * own chance draw, sets the chip's flag and cues the view. KindOf supplies whatever differs
 * between the two marks, so the templates hold no branches of their own.
 */
#include "match3/mechanics/marks/ChipMarks.h"

#include "core/random/Random.h"
#include "core/random/RandomUtils.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/marks/MarkViews.h"

namespace Kavro::Match3 {
namespace {

constexpr size_t ChipsLeftPlain = 4;

// The test and the flag are member pointers, applied to whichever chip is at hand.
struct MarkKind {
    bool (Chip::*CanCarry)() const;
    bool ChipProperties::*Flag;
    const char* Folder;
    const char* Prefab;
};

// Whatever is not Propeller gets the ticket's set, so a new mark needs a branch of its own here.
constexpr MarkKind KindOf(ChipMark mark) {
    using namespace Match3Constants;
    return mark == ChipMark::Propeller
               ? MarkKind{&Chip::CanAddPropeller, &ChipProperties::HasPropeller, Match3TOPath, Match3TOPropeller}
               : MarkKind{&Chip::CanAddTicket, &ChipProperties::HasTicket, Match3TROFxPath, TRO_TICKET_FX};
}

// The view is taken from the cache and attached to the chip's scene object, which must therefore
// exist.
void ShowMark(const Chip& chip, const MarkKind& kind, bool withAnim) {
    const std::string path = std::string(kind.Folder) + kind.Prefab;
    Node& node = Core().ResourceManager->GetInstanceFromCache(path, chip.SceneObject.Get()).GetNode();

    auto& view = node.Require<ChipMarkController>();
    if (withAnim) {
        view.InitializeOnGridCreate();
    } else {
        view.InitializeOnBorn();
    }
}

}  // namespace

template <ChipMark Mark>
void AddMarksOnField_LogicProcess<Mark>::DoOnEnter() {
    std::vector<Chip*> chips = Core().Grid->GetChipsByFunc(std::mem_fn(KindOf(Mark).CanCarry));
    if (chips.empty()) return;
    // Not the level's random numbers, so that the marks never change how the level plays, and not the same twice.
    HashRandom random(static_cast<std::uint32_t>(TimeHelper::Now().Ticks()));
    RandomUtils::Shuffle(chips, random);

    // With 10 chips, i runs from 0 to 5 and six are offered the mark; with four or fewer, none is.
    // Adding on the left avoids subtracting from an unsigned size, which would wrap round for a
    // short list.
    for (size_t i = 0; i + ChipsLeftPlain < chips.size(); ++i) {
        AddChildProcess(New<PlaceMark_LogicProcess<Mark>>(chips[i], true, _probability));
    }
}

template <ChipMark Mark>
bool PlaceMark_LogicProcess<Mark>::CheckPreconditions() {
    // The test comes first, so no chance is drawn for a chip that cannot carry the mark.
    return (_chip->*KindOf(Mark).CanCarry)() && RandomUtils::GetBoolRandom(GlobalRandom(), _probability);
}

template <ChipMark Mark>
void PlaceMark_LogicProcess<Mark>::DoOnEnter() {
    _chip->Properties.*KindOf(Mark).Flag = true;
}

template <ChipMark Mark>
VisualProcessBase* PlaceMark_LogicProcess<Mark>::GetVisualProcess() {
    // A chip without a scene object still gets its flag, but there is nothing to attach the view
    // to.
    return _chip->SceneObject ? Cue([this] { ShowMark(*_chip, KindOf(Mark), _withAnim); }) : nullptr;
}

// The template bodies live in this source file, so each mark used elsewhere must be instantiated
// here, or linking fails.
template class AddMarksOnField_LogicProcess<ChipMark::Propeller>;
template class AddMarksOnField_LogicProcess<ChipMark::Ticket>;
template class PlaceMark_LogicProcess<ChipMark::Propeller>;
template class PlaceMark_LogicProcess<ChipMark::Ticket>;

}  // namespace Kavro::Match3
