/*
 * Turns the markup of a line into rich text and a queue of pauses, then reveals that text
 * character by character. Parse runs its passes over one string in a fixed order, with a mark in
 * place of the player's name. StartAnimation takes the result, and Update compares the time
 * elapsed, less the pauses reached, with the time at which the next character is due. Reaching the
 * end and ShowAllTextNow both finish through OnFinish.
 */
#include "cutscenes/window/FormattedTextAnimator.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/utils/Strings.h"
#include "platform/base/Clock.h"
#include "platform/device/Unicode.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

constexpr size_t NotFound = std::string::npos;
// Stands in for the player's name while the markup is read.
constexpr char NameMark[] = "\x01";

// Turns "/c0xFF0000[hi]" into "<color=#FF0000>hi</color>". A marker whose ] is missing or comes
// too early ends the pass, and the text from there on stays as it is.
void ApplyColors(std::string& text) {
    constexpr std::string_view Marker = "/c0x";
    constexpr size_t Digits = 6;

    for (size_t start = text.find(Marker); start != NotFound; start = text.find(Marker)) {
        const size_t end = text.find(']', start);
        const size_t bodyStart = start + Marker.size() + Digits + 1;
        if (end == NotFound) return GameLogger::LogError("no ] in text: " + text);
        if (end < bodyStart) return;

        text.replace(start, end + 1 - start,
                     fmt::format("<color=#{}>{}</color>", text.substr(start + Marker.size(), Digits),
                                 text.substr(bodyStart, end - bodyStart)));
    }
}

void ApplyBold(std::string& text) {
    constexpr std::string_view Marker = "/b[";

    for (size_t start = text.find(Marker); start != NotFound;) {
        const size_t end = text.find(']', start);
        if (end == NotFound) return;

        text.replace(end, 1, "</b>").replace(start, Marker.size(), "<b>");
        // The ] has grown into four characters while the opening marker kept its length, so end +
        // 4 is just past "</b>".
        start = text.find(Marker, end + 4);
    }
}

// The characters that a label lays out for this text.
int CountVisible(std::string_view text, int nameLength) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A tag needs a > before any blank and something in between: "<b>hi</b>" counts 2, but "a
        // < b" counts 5.
        const size_t tagEnd = text[i] == '<' ? text.find_first_of("> ", i) : NotFound;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a letter of several bytes
        // counts once.
        const bool continuesCharacter = (text[i] & 0xC0) == 0x80;

        if (tagEnd != NotFound && tagEnd > i + 1 && text[tagEnd] == '>') {
            i = tagEnd;
        } else if (!continuesCharacter) {
            count += text[i] == NameMark[0] ? nameLength : 1;
        }
    }
    return count;
}

// "Hi/p500 there" becomes "Hi there" with a pause of 500 after 2 characters. Each marker is erased
// before the next is sought, so it never adds to a later index, and the queue is in rising order.
// A time that is not wholly a number counts as 0.
std::deque<TextPause> TakePauses(std::string& text, int nameLength) {
    constexpr std::string_view Marker = "/p";

    std::deque<TextPause> pauses;
    for (size_t start = text.find(Marker); start != NotFound; start = text.find(Marker)) {
        const size_t end = text.find(' ', start);
        if (end == NotFound || end == start + Marker.size()) break;

        TextPause& pause = pauses.emplace_back();
        pause.symbolIndex = CountVisible(std::string_view(text).substr(0, start), nameLength);
        if (std::from_chars(&text[start + Marker.size()], &text[end], pause.time).ptr != &text[end]) pause.time = 0;
        text.erase(start, end - start);
    }
    return pauses;
}

}  // namespace

KAVRO_COMPONENT(FormattedTextAnimator);

FormattedText FormattedText::Parse(std::string text, const std::string& playerName) {
    // Must come before TakePauses, which would take the "/p" of /player_name for a pause.
    text = Strings::Replace(text, Constants::SubstringToReplace_PlayerName, NameMark);
    ApplyColors(text);
    ApplyBold(text);
    text = Strings::Replace(text, "&zwsp;", "\u200B");

    // Colours and bold are tags by now and count as nothing; the mark counts as the whole name.
    std::deque<TextPause> pauses = TakePauses(text, static_cast<int>(Unicode::Length(playerName)));
    return {Strings::Replace(text, NameMark, Label::Literal(playerName)), std::move(pauses)};
}

void FormattedTextAnimator::StartAnimation(FormattedText text, float speedMultiplier) {
    _label->SetText(std::move(text.RichText));
    _label->SetVisibleCharacters(0);

    _pauses = std::move(text.Pauses);
    _speed = speedMultiplier * STANDARD_SPEED_SYMBOLS_PER_SECOND;
    _startTime = Time.time;
    _pausedMilliseconds = 0;
    _shown = 0;
    _length = _label->CharacterCount();
    _inProgress = true;
}

void FormattedTextAnimator::ShowAllTextNow() {
    if (!_inProgress) return;

    _label->SetVisibleCharacters(std::nullopt);
    // Cleared before OnFinish, so a listener can start another line within the signal and it keeps
    // running.
    _inProgress = false;
    OnFinish();
}

void FormattedTextAnimator::Clear() {
    _label->SetText("");
    _inProgress = false;
}

void FormattedTextAnimator::Update() {
    // A speed of 0 types nothing; the line then waits for ShowAllTextNow.
    if (!_inProgress || _speed == 0) return;

    const double elapsed = (Time.time - _startTime) * 1000;
    do {
        for (; !_pauses.empty() && _pauses.front().symbolIndex <= _shown; _pauses.pop_front()) {
            _pausedMilliseconds += _pauses.front().time;
        }
        // At speed 65 the first character is due after 15 ms and the eleventh after 169 ms, or 669
        // ms with a pause of 500 before it. After a slow frame the loop catches up by showing
        // several at once.
        if (elapsed - _pausedMilliseconds < std::trunc((_shown + 1) * 1000.0 / _speed)) return;

        _label->SetVisibleCharacters(++_shown);
    } while (_shown < _length);

    ShowAllTextNow();
}

}  // namespace Kavro
