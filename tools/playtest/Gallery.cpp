#include "Gallery.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <span>

#include "GameDriver.h"
#include "ServicesHost.h"
#include "Verbs.h"
#include "core/utils/Strings.h"
#include "platform/controls/Button.h"
#include "platform/controls/ScrollView.h"
#include "platform/device/Regex.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "tutorials/overlay/BaseTutorialUI.h"
#include "ui/scrolling/RecycledScrollRect.h"
#include "ui/scrolling/ScrollHelpers.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {
namespace {

struct Exhibit {
    std::function<void(GameDriver&)> show;
    GalleryEntry::Start start;
    float settleSeconds;
    std::function<std::filesystem::path()> calendar;
};

std::map<std::string, Exhibit>& Exhibits() {
    static std::map<std::string, Exhibit> exhibits;
    return exhibits;
}

struct Orientation {
    std::string name;
    int width, height;
};

const Orientation Orientations[] = {{"portrait", 640, 960}, {"landscape", 960, 640}, {"wide", 1920, 1080}};

// "1280x720": a screen of another size, named by its size.
std::optional<Orientation> ParseSize(std::string_view text) {
    Orientation size{std::string(text), 0, 0};
    const char* end = text.data() + text.size();
    const auto [x, widthError] = std::from_chars(text.data(), end, size.width);
    if (widthError != std::errc() || x == end || *x != 'x') return std::nullopt;
    const auto [last, heightError] = std::from_chars(x + 1, end, size.height);
    if (heightError != std::errc() || last != end) return std::nullopt;
    if (size.width < 320 || size.height < 320 || size.width > 4096 || size.height > 4096) return std::nullopt;
    return size;
}

bool IsVisible(const Component& component) {
    for (const Node* node = &component.GetNode(); node; node = node->Parent()) {
        if (node->Alpha() <= 0) return false;
    }
    return component.IsActiveAndEnabled();
}

// What scrolls, and what stands in the world, may well lie beyond the edge.
bool IsOffScreen(const Node& node) {
    if (node.GetInParents<ScrollView>() || !node.GetInParents<Canvas>()) return false;

    constexpr float Tolerance = 2;
    const Rect rect = ScreenRect(node);
    return rect.min.x < -Tolerance || rect.min.y < -Tolerance || rect.max.x > Screen::Size().x + Tolerance ||
           rect.max.y > Screen::Size().y + Tolerance;
}

// A list shows its content through its own rectangle. The rows of a recycled list take the list's width, so a picture
// or text of one that reaches past the list's sides is cut by it; and a column that comes to rest on whole items shows
// no part of one. What scrolls out of sight along a list is no fault.
bool IsCutByItsList(const Graphic& graphic) {
    const auto* list = graphic.GetNode().GetInParents<ScrollView>();
    if (!list || dynamic_cast<const HitArea*>(&graphic)) return false;

    constexpr float Tolerance = 2;
    const int across = list->IsHorizontal() ? 1 : 0, along = 1 - across;
    const Rect rect = ScreenRect(graphic.GetNode()), view = ScreenRect(list->GetNode());
    if (rect.IsEmpty()) return false;
    if (list->GetNode().Get<RecycledScrollRect>())
        return rect.min[across] < view.min[across] - Tolerance || rect.max[across] > view.max[across] + Tolerance;

    const auto* column = list->GetNode().GetInParents<ScrollPanel>();
    if (!column || !column->ShowsWholeItems() || list->IsDragging() || list->Velocity() != 0) return false;
    const bool shows = rect.max[along] > view.min[along] + Tolerance && rect.min[along] < view.max[along] - Tolerance;
    const bool whole = rect.min[along] >= view.min[along] - Tolerance && rect.max[along] <= view.max[along] + Tolerance;
    return shows && !whole;
}

// A text that tells the player to tap is itself a place that takes the tap, and so is the middle of its card: each
// reaches something of the text's own window. The listener at the root of the scene, which hears every tap, does not
// count.
bool TakesTapOnItself(const Label& label) {
    const auto* window = label.GetNode().GetInParents<UiBase>();
    if (!window) return false;
    const auto reaches = [&](const Node& node) {
        const Node* target = Input::PressTargetAt(ScreenRect(node).Center());
        return target && (target == &window->GetNode() || target->IsDescendantOf(window->GetNode()));
    };
    const auto* popup = dynamic_cast<const UIPopupBase*>(window);
    return reaches(label.GetNode()) && (!popup || reaches(popup->Popup()));
}

// A file made for one page, removed once the page is done however it ended.
struct PageFile {
    std::filesystem::path path;

    ~PageFile() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove(path, ignored);
    }
};

// Each picture gets a game of its own, so that a window that closes by itself is caught at the same moment in both.
void Photograph(const std::string& name, const Exhibit& exhibit, const Orientation& orientation,
                const std::filesystem::path& folder) {
    // The services take their calendar when the game is made. A calendar made for the page goes with its game.
    const PageFile calendar{exhibit.calendar ? exhibit.calendar() : std::filesystem::path()};
    if (!calendar.path.empty()) ServicesHost::UseCalendarFile(calendar.path);
    GameDriver game;
    ServicesHost::UseCalendarFile({});
    Screen::Resize(orientation.width, orientation.height);
    if (exhibit.start == GalleryEntry::Start::InTown) game.Boot();

    exhibit.show(game);
    game.Wait(exhibit.settleSeconds);

    game.Shot(folder / fmt::format("{}-{}.png", name, orientation.name));
    for (const std::string& fault : FindLayoutFaults()) Log::Error(fault);
}

struct Page {
    const std::string* name;
    const Exhibit* exhibit;
    const Orientation* orientation;

    std::string Name() const { return fmt::format("{}-{}", *name, orientation->name); }
};

// The pages, an orientation at a time, so that shards dealt from the list in turn each get some of every size.
// A page is taken when its name contains any of `matches`, or when there are none.
std::vector<Page> Pages(const std::vector<std::string>& matches, const std::string& screen,
                        std::span<const Orientation> sizes) {
    const auto matched = [&](const std::string& name) {
        return matches.empty() ||
               std::ranges::any_of(matches, [&](const std::string& match) { return Strings::Contains(name, match); });
    };
    std::vector<Page> pages;
    for (const Orientation& orientation : sizes) {
        if (!screen.empty() && screen != orientation.name) continue;
        for (const auto& [name, exhibit] : Exhibits()) {
            if (matched(name)) pages.push_back({&name, &exhibit, &orientation});
        }
    }
    return pages;
}

struct Shard {
    int index = 1, count = 1;
};

std::optional<Shard> ParseShard(std::string_view text) {
    Shard shard;
    const char* end = text.data() + text.size();
    const auto [slash, indexError] = std::from_chars(text.data(), end, shard.index);
    if (indexError != std::errc() || slash == end || *slash != '/') return std::nullopt;
    const auto [last, countError] = std::from_chars(slash + 1, end, shard.count);
    if (countError != std::errc() || last != end || shard.index < 1 || shard.index > shard.count) return std::nullopt;
    return shard;
}

int RunGallery(int argc, char** argv) {
    std::string folder, screen, shardText, sizeText;
    std::vector<std::string> matches;
    bool listOnly = false;

    CLI::App app("Takes a picture of every window and checks its layout.");
    app.add_option("--out", folder, "The folder for the pictures");
    app.add_option("--match", matches,
                   "Only the windows whose name contains this, or any of these when it is given again");
    app.add_option("--screen", screen, "Only this one")->check(CLI::IsMember({"portrait", "landscape", "wide"}));
    app.add_option("--size", sizeText, "WxH: only a screen of this size, in place of the usual three")
        ->excludes("--screen");
    app.add_option("--shard", shardText, "K/N: only the K-th of N shares of the pages, which together hold each once");
    app.add_flag("--list", listOnly, "Print the names of the pages instead of taking them");
    CLI11_PARSE(app, argc, argv);

    const std::optional<Shard> shard = shardText.empty() ? Shard{} : ParseShard(shardText);
    if (!shard) {
        fmt::print(stderr, "--shard wants K/N, with K from 1 to N\n");
        return 2;
    }
    if (folder.empty() && !listOnly) {
        fmt::print(stderr, "--out is required\n");
        return 2;
    }

    const std::optional<Orientation> size = sizeText.empty() ? std::nullopt : ParseSize(sizeText);
    if (!sizeText.empty() && !size) {
        fmt::print(stderr, "--size wants WxH, each from 320 to 4096\n");
        return 2;
    }
    const std::vector<Page> pages =
        size ? Pages(matches, "", std::span(&*size, 1)) : Pages(matches, screen, Orientations);
    for (size_t i = shard->index - 1; i < pages.size(); i += shard->count) {
        const Page& page = pages[i];
        if (listOnly) {
            fmt::print("{}\n", page.Name());
            continue;
        }
        const int errorsBefore = ErrorLineCount();
        Guarded([&] { Photograph(*page.name, *page.exhibit, *page.orientation, folder); });
        fmt::print("{} {}\n", ErrorLineCount() == errorsBefore ? "ok    " : "FAILED", page.Name());
        std::fflush(stdout);
    }
    return 0;
}

const Verb galleryVerb("gallery", "takes a picture of every window and checks its layout", RunGallery);

}  // namespace

GalleryEntry::GalleryEntry(std::string name, std::function<void(GameDriver&)> show, Start start, float settleSeconds,
                           std::function<std::filesystem::path()> calendar) {
    Exhibits()[std::move(name)] = {std::move(show), start, settleSeconds, std::move(calendar)};
}

std::vector<std::string> FindLayoutFaults() {
    static const Regex textKey(R"(^[a-z]\w+(\.\w+)+$|\{\w+\})");
    std::vector<std::string> faults;

    for (const Label* label : Stage::Root().GetAllInChildren<Label>()) {
        if (!IsVisible(*label)) continue;

        const std::string where = fmt::format("{}: \"{}\"", label->GetNode().Path(), label->Text());
        if (label->Overflows()) faults.push_back("Text overflows in " + where);
        if (label->IsCut() && !label->IsCutOnPurpose()) faults.push_back("Text cut short in " + where);
        if (textKey.IsMatch(label->Text())) faults.push_back("Raw text key or placeholder in " + where);
        if (label->Text().starts_with("Tap to") && !TakesTapOnItself(*label))
            faults.push_back("A tap on it does nothing: " + where);
    }

    for (const Button* button : Stage::Root().GetAllInChildren<Button>()) {
        if (IsVisible(*button) && IsOffScreen(button->GetNode()))
            faults.push_back("Off the screen: " + button->GetNode().Path());
    }

    for (const Graphic* graphic : Stage::Root().GetAllInChildren<Graphic>()) {
        if (IsVisible(*graphic) && IsCutByItsList(*graphic))
            faults.push_back("Cut by the edge of its list: " + graphic->GetNode().Path());
    }

    for (const BaseTutorialUI* tutorial : Stage::Root().GetAllInChildren<BaseTutorialUI>()) {
        if (const auto fault = tutorial->MessageFault()) faults.push_back(*fault + " in " + tutorial->GetNode().Path());
    }
    return faults;
}

}  // namespace Kavro
