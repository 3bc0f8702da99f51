/*
 * Splits markup into plain text and a list of style runs, given as offsets into that text. Parse
 * moves through the markup and offers each bracketed tag to Apply, which adds a line break, opens
 * a run or closes one. Whatever Apply refuses is kept as ordinary text. Literal does the reverse
 * job, wrapping text so that Parse gives it back unchanged.
 */
#include "platform/text/RichText.h"

#include <algorithm>

#include "platform/templates/TemplateElement.h"

namespace Kavro {
namespace {

using Run = RichText::Run;

constexpr std::string_view LiteralStart = "<noparse>", LiteralEnd = "</noparse>";

std::optional<Run::Kind> KindOf(std::string_view name) {
    if (name == "b") return Run::Kind::Bold;
    if (name == "i") return Run::Kind::Italic;
    if (name == "s") return Run::Kind::Strike;
    if (name == "color") return Run::Kind::Color;
    if (name == "size") return Run::Kind::Size;
    return std::nullopt;
}

// Returns whether `tag`, the text between the brackets, is one of ours.
bool Apply(std::string_view tag, RichText& text) {
    if (tag == "br") {
        text.plain += '\n';
        return true;
    }

    const bool closes = tag.starts_with('/');
    const size_t equals = std::min(tag.find('='), tag.size());
    // `closes` counts as 0 or 1 here and skips the slash. In "color=#fff", equals is 5 and the
    // name is "color".
    const auto kind = KindOf(tag.substr(closes, equals - closes));
    if (!kind) return false;

    if (closes) {
        // An end of npos marks a run as open. The search goes backwards for the newest open run of
        // the same kind, so runs of different kinds may overlap. A closing tag with no partner is
        // swallowed.
        const auto isOpen = [&](const Run& run) { return run.kind == kind && run.end == std::string::npos; };
        const auto open = std::find_if(text.runs.rbegin(), text.runs.rend(), isOpen);
        if (open != text.runs.rend()) open->end = text.plain.size();
        return true;
    }

    Run run{*kind, text.plain.size()};
    // Without an equals sign the value is empty, and a size then fails to parse.
    std::string_view value = tag.substr(std::min(equals + 1, tag.size()));
    run.sizeIsPercent = value.ends_with('%');
    // Removes one character or none: "120%" becomes 120 with sizeIsPercent set.
    value.remove_suffix(run.sizeIsPercent);
    if (kind == Run::Kind::Color && !ParseAttribute(value, run.color)) return false;
    if (kind == Run::Kind::Size && !(ParseAttribute(value, run.size) && run.size > 0)) return false;
    text.runs.push_back(run);
    return true;
}

}  // namespace

RichText RichText::Parse(std::string_view markup) {
    RichText text;
    while (!markup.empty()) {
        // At least one character is taken each time round, so the loop ends.
        size_t taken = 1;
        if (markup.starts_with(LiteralStart)) {
            // Without a closing tag, the rest of the markup is literal.
            const size_t end = std::min(markup.find(LiteralEnd), markup.size());
            text.plain += markup.substr(LiteralStart.size(), end - LiteralStart.size());
            taken = std::min(end + LiteralEnd.size(), markup.size());
        } else if (const size_t close = markup.starts_with('<') ? markup.find('>') : markup.npos;
                   close != markup.npos && Apply(markup.substr(1, close - 1), text)) {
            taken = close + 1;
        } else {
            // A tag that was refused loses just its bracket here; the rest follows one character
            // at a time.
            text.plain += markup.front();
        }
        markup.remove_prefix(taken);
    }
    return text;
}

std::string RichText::Literal(std::string_view text) {
    // Each bracket is wrapped by itself, so not even the closing tag can be smuggled in.
    std::string literal;
    for (const char c : text) literal += c == '<' ? "<noparse><</noparse>" : std::string(1, c);
    return literal;
}

}  // namespace Kavro
