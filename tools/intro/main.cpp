// Renders the intro film with the game's own scene and art:
//     make-intro tools/intro/Storyboard.xml assets/Video/HM_intro.ogv
#include <fmt/format.h>

#include "TheoraWriter.h"
#include "core/utils/Strings.h"
#include "platform/draw/Image.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

// The side is 54 * 16, as the encoder needs whole blocks of 16, and the film has 24 * 11 = 264
// frames.
constexpr int Side = 864, FramesPerSecond = 24, Seconds = 11, Quality = 36;

// As in the storyboard.
constexpr float SpellTime = 3, SpellSpeed = 900, BridgeTime = 7.6f;

// Shows the picture unbewitched, and returns its bewitched twin, which lies over it unseen.
Node& AddSpellTwin(Node& node) {
    Image& image = node.Require<Image>();
    // Works from either name, so the storyboard may show the place with or without its spell.
    const std::string name = Strings::Replace(image.GetSprite().Name(), "_spell", "");
    image.SetSprite(name);

    Node& twin = Node::Create("spell", &node);
    twin.Add<Image>().SetSprite(name + "_spell");
    twin.SetAnchors(Vec2(0), Vec2(1));
    twin.SetAlpha(0);
    twin.SetAsFirstSibling();
    return twin;
}

void CastSpell(Node& valley) {
    const Owner* film = &valley;
    const Vec2 tower = valley.ById("tower").Position();

    for (Node* place : valley.Children()) {
        // The spell spreads from the tower at an even speed: a place 450 away is reached at 3 +
        // 450 / 900 = 3.5 seconds.
        const float reached = SpellTime + glm::distance(place->Position(), tower) / SpellSpeed;
        Image& image = place->Require<Image>();

        // What isn't a building has no twin: it stays hidden until the spell reaches it.
        if (!image.GetSprite().Name().starts_with("buildings/")) {
            image.SetAlpha(0);
            Tweens::Fade(film, image, 1, 1).SetDelay(reached);
        } else if (place->Id() != "home") {
            Node& twin = AddSpellTwin(*place);
            Tweens::Fade(film, twin, 1, 0.3f).SetDelay(reached);
            // The old picture goes only once the twin is fully there, so that the building doesn't
            // turn see-through. The image is faded and not the node, as the twin is the node's
            // child.
            Tweens::Fade(film, image, 0, 0.2f).SetDelay(reached + 0.3f);
            if (place->Id() != "bridge") continue;

            // The same in reverse: the plain bridge is back in full at 7.6, and only then does its
            // twin fade, until 8.0.
            Tweens::Fade(film, image, 1, 0.1f).SetDelay(BridgeTime - 0.1f);
            Tweens::Fade(film, twin, 0, 0.4f).SetDelay(BridgeTime);
        }
    }
    // Comes after the loop, which would otherwise take this twin, a child of the valley, for one
    // more place.
    Tweens::Fade(film, AddSpellTwin(valley), 1, 0.8f).SetDelay(SpellTime);
}

void MakeIntro(const std::string& storyboard, const std::string& output) {
    Screen::Resize(Side, Side);
    CastSpell(Template::Parse(Files::Read(storyboard, Files::SmallFileMaxBytes).value(), storyboard)
                  .Instantiate()
                  .ById("valley"));

    TheoraWriter writer(output, Side, FramesPerSecond, Quality);
    for (int framesLeft = Seconds * FramesPerSecond; framesLeft > 0; --framesLeft) {
        // Time moves by a fixed 1/24 second per frame, however long drawing and encoding take. The
        // step comes before the capture, so the first picture shows the scene at 1/24.
        Stage::Step(1.0f / FramesPerSecond);
        writer.Add(Screen::Capture(), framesLeft == 1);
    }
}

}  // namespace
}  // namespace Kavro

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "Usage: make-intro STORYBOARD OUTPUT\n");
        return 2;
    }
    // Exit code 1 means that the rendering failed, 2 that the arguments were wrong.
    return Kavro::Guarded([&] { Kavro::MakeIntro(argv[1], argv[2]); }) ? 0 : 1;
}
