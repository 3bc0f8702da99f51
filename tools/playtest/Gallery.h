// The gallery: a picture of every window, with real data and in both orientations, checked for faults of layout.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Kavro {

class GameDriver;

// At namespace scope, in a file of the feature's own under gallery/. `show` gets a new game that stands in the town:
//     const GalleryEntry bank("BankUI", [](GameDriver& game) { game.Tap("bankButton"); });
struct GalleryEntry {
    enum class Start { InTown, NotLaunched };

    // The picture is taken `settleSeconds` after `show` has returned. `calendar`, when given, makes the file from
    // which the page's services read their calendar, in place of the shipped one; the file is removed when the page is
    // done.
    GalleryEntry(std::string name, std::function<void(GameDriver&)> show, Start start = Start::InTown,
                 float settleSeconds = 2, std::function<std::filesystem::path()> calendar = {});
};

// A line for each visible text that overflows, is cut short or is a raw key, for each control that is off the screen,
// and for each picture or text of a list's row or of a column's icon that the list's edge cuts.
std::vector<std::string> FindLayoutFaults();

}  // namespace Kavro
