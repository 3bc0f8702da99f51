#include "clans/ui/ClanUiText.h"

#include <fmt/format.h>

#include "clans/ClansHelper.h"
#include "clans/models/ClanModels.h"
#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/scene/Node.h"

namespace Kavro::ClanUiText {
namespace {

// Invisible, and a stop for every marker that a text of the game may hold: "{name}", "/c0x...", "/player_name".
constexpr std::string_view WordJoiner = "\u2060";
// First-strong isolate and its end: the writing direction inside cannot reorder what lies around it.
constexpr std::string_view ZeroWidthSpace = "\u200b";
constexpr std::size_t LongestUnbrokenRun = 20;
constexpr std::string_view IsolateStart = "\u2068", IsolateEnd = "\u2069";

}  // namespace

std::string Shown(std::string_view playerText, std::size_t limit) {
    std::string broken;
    broken.reserve(playerText.size() + 8);
    std::size_t characters = 0, run = 0;
    for (const char c : playerText) {
        const bool starts = (c & 0xC0) != 0x80;
        if (starts && limit > 0 && ++characters > limit) {
            broken += "\u2026";
            break;
        }
        // A word longer than a line may break anywhere.
        run = c == ' ' ? 0 : run + (starts ? 1 : 0);
        if (starts && run > LongestUnbrokenRun) {
            broken += ZeroWidthSpace;
            run = 1;
        }
        // Line breaks would make a name take more lines than its place has.
        if (c == '\n' || c == '\r' || c == '\t') {
            broken += ' ';
            continue;
        }
        broken += c;
        if (c == '{' || c == '/') broken += WordJoiner;
    }
    return std::string(IsolateStart) + Label::Literal(broken) + std::string(IsolateEnd);
}

std::string ShownName(std::string_view name) {
    return Shown(name, NameLimit);
}

std::string MemberName(const ClanMemberModel* member, std::string_view memberId) {
    if (member && !member->Name.empty()) return member->Name;
    return fmt::format("User #{}", memberId);
}

UILocalizedTextData WithPlayerText(std::string_view textId, std::string_view marker, std::string_view playerText) {
    return UILocalizedTextData::CreateConstReplace1SimpleIdText(textId, marker, ShownName(playerText));
}

std::string ShortDuration(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::int64_t hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    // Minutes and seconds while the hours left round to none.
    if (seconds <= 1800) return fmt::format("{:02}:{:02}", minutes, rest);
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, rest);
}

std::string LongDuration(std::int64_t seconds) {
    return TimeHelper::SecondsToDurationTime(std::max<std::int64_t>(seconds, 0));
}

void ShowLogo(Image& image, int logoId) {
    const auto name = ClansHelper::GetClanLogoName(logoId);
    const Sprite sprite = name ? ResourcesHelper::LoadSprite(*name, Constants::IconsAtlasPath) : Sprite{};
    image.GetNode().SetActive(static_cast<bool>(sprite));
    if (sprite) image.SetSprite(sprite);
}

bool IsInUpperHalf(const Node& node) {
    const Node* root = &node;
    while (root->Parent()) root = root->Parent();
    return node.WorldRect().Center().y > root->WorldRect().Center().y;
}

}  // namespace Kavro::ClanUiText
