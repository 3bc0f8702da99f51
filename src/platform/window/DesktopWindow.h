// The real window: it turns the desktop's events into input, runs frames at the target rate and shows them.
#pragma once

#include <memory>
#include <string>

namespace Kavro {

class Node;

class DesktopWindow {
public:
    struct Options {
        std::string title;
        // A sprite's name.
        std::string icon;
        // Made smaller, in proportion, if the screen is.
        int width = 640, height = 960;
        // Whether showing a frame waits for the display's next refresh.
        bool waitsForDisplay = true;
        // Whether a frame that shows just what the last one showed is left undrawn.
        bool skipsRepeatedFrames = true;
    };

    // The window opens on a thread of its own while the first frames run: when there is no display, the frame that
    // finds out throws, and so does Run().
    explicit DesktopWindow(const Options& options);
    ~DesktopWindow();

    // Runs frames until the window is closed, SIGINT or SIGTERM arrives or the game asks to quit; then Stage::Quit().
    void Run();

    // The parts of Run(): one frame with its input, its drawing alone, and the wait that keeps the frame rate.
    void RunFrame();
    void Draw();
    void WaitForNextFrame();
    // Only this branch of the scene, as though it were all there is.
    void Draw(const Node& branch);

private:
    class Desktop;
    std::unique_ptr<Desktop> _desktop;
};

}  // namespace Kavro
