#include <fstream>
#include <regex>
#include <sstream>

#include "app/GameTest.h"
#include "platform/base/Ascii.h"
#include "platform/controls/Button.h"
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

// The game's templates, shipped and in its bundles, each as its file holds it.
std::vector<std::pair<std::string, std::string>> EveryTemplateFile() {
    const std::filesystem::path assets = std::filesystem::path(KAVRO_BUNDLES).parent_path();
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* folder : {"Prefabs", "Platform", "bundles"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".xml") continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            const std::string xml = text.str();
            // Only templates: a bundle holds other XML too.
            if (xml.find("<Canvas") == std::string::npos && xml.find("<Popup") == std::string::npos &&
                xml.find("<Window") == std::string::npos && xml.find("<Node") == std::string::npos &&
                xml.find("<BarePopup") == std::string::npos && xml.find("<Sheet") == std::string::npos)
                continue;
            files.emplace_back(std::filesystem::relative(entry.path(), assets).string(), xml);
        }
    }
    return files;
}

// Whether a word of the id (words part at capitals and underscores) is "buy" or "pay": "buyButton", "_buyBtn" and
// "payButton" are, "PaymentDeclined" is not.
bool NamesAPayment(std::string_view id) {
    std::vector<std::string> words(1);
    for (const char c : id) {
        if (c == '_' || (Ascii::ToLower(c) != c && !words.back().empty())) words.emplace_back();
        if (c != '_') words.back() += Ascii::ToLower(c);
    }
    return std::ranges::count(words, "buy") + std::ranges::count(words, "pay") > 0;
}

void Walk(const TemplateElement& element, const std::function<void(const TemplateElement&)>& visit) {
    visit(element);
    for (const TemplateElement* child : element.AllChildren()) Walk(*child, visit);
}

// A button that pays or asks before a payment is named for it (a word of its id is "buy" or "pay"), and takes no press
// in its first moments on the screen, so that the second click of a double click never lands on one that the first
// brought up under the pointer.
TEST_F(ShippedTemplates, EveryButtonThatPaysSettles) {
    game.Boot();
    int payButtons = 0;
    for (const auto& [path, xml] : EveryTemplateFile()) {
        Template parsed;
        try {
            parsed = Template::Parse(xml, path);
        } catch (const TemplateError& error) {
            // A template that includes another of its bundle can be read only within that bundle: it is of no concern
            // here while none of its ids names a payment.
            static const std::regex ids(R"re(\bid="([^"]*)")re");
            for (auto at = std::sregex_iterator(xml.begin(), xml.end(), ids); at != std::sregex_iterator(); ++at)
                EXPECT_FALSE(NamesAPayment((*at)[1].str())) << path << ": " << error.what();
            continue;
        }
        Walk(parsed.Root(), [&](const TemplateElement& element) {
            const std::string id = element.Get<std::string>("id");
            if (!NamesAPayment(id)) return;
            std::string kinds = " " + element.Tag() + " " + element.Get<std::string>("class") + " ";
            if (kinds.find(" Pressable ") == std::string::npos && kinds.find(" UniversalButton ") == std::string::npos)
                return;
            ++payButtons;
            EXPECT_TRUE(element.Get<bool>("settles")) << element.Where() << ": " << id << " takes a press at once";
        });
    }
    EXPECT_GT(payButtons, 20);
}

}  // namespace
}  // namespace Kavro
