// Text keys of tutorials and the names of the cast.
#pragma once

namespace Kavro::TextId {

// Each of these constants is a plain pointer to a string literal, so == between two of them
// compares addresses, not text. Wrap one in std::string_view to compare the keys themselves.
inline constexpr auto TutorialIntroText = "tutorial.intro";
inline constexpr auto TutorialHouseText = "tutorial.click.house";
inline constexpr auto TutorialPlayText = "tutorial.click.play";
// This key and the next both end in disenchant and differ only by the bridge part, so a text
// search for that word finds both.
inline constexpr auto TutorialCollectMaterialText = "tutorial.disenchant";
inline constexpr auto TutorialDisenchantedText = "tutorial.bridge.disenchant";
inline constexpr auto TutorialBasicText = "tutorial.click.gem";
inline constexpr auto TutorialTasksText = "tutorial.task.description";
inline constexpr auto TutorialTurnsText = "tutorial.turns.limit";
// Do not work out a booster's key from its constant: UnlockBomb reads blast and UnlockCross reads
// star, while TrickBomb below does read bomb.
inline constexpr auto TutorialUnlockBombText = "tutorial.booster.blast";
inline constexpr auto TutorialUnlockCrossText = "tutorial.booster.star";
inline constexpr auto TutorialUnlockLightningText = "tutorial.booster.lightning";
inline constexpr auto TutorialTrickHammerText = "tutorial.trick.hummer";
inline constexpr auto TutorialTrickBombText = "tutorial.trick.bomb";
inline constexpr auto TutorialTrickColorText = "tutorial.trick.color";
inline constexpr auto TutorialTrickGloveText = "tutorial.trick.glove";
inline constexpr auto TutorialPrizePiece = "tutorial.click.prize_piece";

// Short names such as Star, Dark or Bell share one namespace with the keys of the other headers
// that TextId.h gathers, so a new character needs a name that none of those headers uses.
inline constexpr auto Uncle = "character.uncle.name";
inline constexpr auto Aunt = "character.aunt.name";
inline constexpr auto Harrowmead = "character.harrowmead.name";
inline constexpr auto HarrowmeadDark = "character.harrowmead_dark.name";
inline constexpr auto Keyman = "character.keyman.name";
// A dark twin's key cannot be built from the plain one. Vaze has VazeRuvavivu here but Vaze_Dark
// further down with a capital D, while Varuzu's twin ends in _dark. That is why each twin has a
// constant of its own.
inline constexpr auto Vaze = "character.VazeRuvavivu.name";
inline constexpr auto Astronomer = "character.astronomer.name";
inline constexpr auto Firefighter = "character.firefigther.name";
inline constexpr auto Bell = "character.bell.name";
inline constexpr auto TwinUncle = "character.twin_uncle.name";
inline constexpr auto Vevov = "character.Vevov.name";
inline constexpr auto BlackCat = "character.black_cat.name";
inline constexpr auto Varuzu = "character.Varuzu.name";
inline constexpr auto Firefighter2 = "character.firefigther2.name";
inline constexpr auto Airship = "character.airship.name";
inline constexpr auto VaruzuDark = "character.Varuzu_dark.name";
inline constexpr auto Dark = "character.dark.name";
inline constexpr auto Star = "character.Star.name";
inline constexpr auto Conductor = "character.Conductor.name";
inline constexpr auto Seeker = "character.seeker.name";
inline constexpr auto ChildUncleShadow = "character.child_uncle_shadow.name";
inline constexpr auto ChildUncle = "character.child_uncle.name";
inline constexpr auto Zurorud = "character.zurorud.name";
inline constexpr auto Snowman = "character.showman.name";
inline constexpr auto Vizudeze = "character.vizudeze.name";
inline constexpr auto Inventor = "character.inventor.name";
inline constexpr auto InventorDark = "character.inventor_dark.name";
inline constexpr auto VazeDark = "character.Vaze_Dark.name";
inline constexpr auto Jeweler = "character.jeweler.name";
inline constexpr auto Mark_regular = "character.Mark_regular.name";
inline constexpr auto Mark_awesome = "character.Mark_awesome.name";
inline constexpr auto Radod = "character.radod.name";
// The constant and its key share no word here: the text is looked up under mai, so search the
// locale files for that.
inline constexpr auto Rez = "character.mai.name";

}  // namespace Kavro::TextId
