// Types a line of dialogue into a label, and understands the markup of such lines:
// /c0xRRGGBB[coloured], /b[bold], &zwsp;, /p500 (a pause in milliseconds, up to the next blank) and /player_name.
#pragma once

#include <deque>
#include <string>

#include "platform/base/Callback.h"
#include "platform/draw/Label.h"

namespace Kavro {

struct TextPause {
    // How many characters are shown before it.
    int symbolIndex = 0;
    // In milliseconds.
    int time = 0;

    friend bool operator==(const TextPause&, const TextPause&) = default;
};

struct FormattedText {
    // Nothing in the player's name acts as markup.
    static FormattedText Parse(std::string text, const std::string& playerName);

    std::string RichText;
    std::deque<TextPause> Pauses;
};

class FormattedTextAnimator : public Component {
public:
    static constexpr float STANDARD_SPEED_SYMBOLS_PER_SECOND = 65;

    void StartAnimation(FormattedText text, float speedMultiplier);
    void ShowAllTextNow();
    // Empties the label and stops without finishing.
    void Clear();

    bool AnimationCompleted() const { return !_inProgress; }

    Signal<> OnFinish;

private:
    void Update() override;

    Ref<Label> _label{this, ""};
    std::deque<TextPause> _pauses;
    double _startTime = 0, _pausedMilliseconds = 0;
    float _speed = 0;
    int _shown = 0, _length = 0;
    bool _inProgress = false;
};

}  // namespace Kavro
