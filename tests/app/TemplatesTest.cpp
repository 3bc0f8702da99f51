#include "app/GameTest.h"
#include "platform/storage/Resources.h"
#include "platform/templates/Template.h"
#include "playtest/LevelDriver.h"

namespace Kavro {
namespace {

using ShippedTemplates = GameTest;

// Building one checks its components, attributes, ids and sprites.
TEST_F(ShippedTemplates, EveryOneCanBeBuiltInBothOrientations) {
    game.Boot();
    // The board's views look for the running level.
    LevelDriver::StartLevel(game, 1);
    const std::vector<std::string> paths = Resources::List("Prefabs");
    ASSERT_GT(paths.size(), 300u);

    Node& shelf = Node::Create("shelf");
    shelf.SetActive(false);
    for (const auto& [width, height] : {std::pair(640, 960), std::pair(960, 640)}) {
        game.Resize(width, height);
        for (const std::string& path : paths)
            EXPECT_NO_THROW(Template::Load(path).Instantiate(&shelf).Destroy()) << path;
    }
}

}  // namespace
}  // namespace Kavro
