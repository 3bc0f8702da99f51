// How a competition's marks look on their chips, and as they are collected.
#pragma once

#include "match3/engine/view/ReusableObject.h"

namespace Kavro {
class Image;
class Label;
}  // namespace Kavro

namespace Kavro::Match3 {

// Its animator has the states "start" and "idle".
class ChipMarkController : public ReusableFxBase {
public:
    void InitializeOnGridCreate() { ShowOnChip("start"); }
    void InitializeOnBorn() { ShowOnChip("idle"); }

protected:
    virtual void ShowOnChip(std::string_view state);
};

class TOM3PropellerController : public ChipMarkController {
public:
    static constexpr float FLY_DURATION = 1.4f;

    TOM3PropellerController();

    // Flies off with the number that was collected, and is destroyed.
    void InitializeOnCollect(int count);

private:
    void ShowOnChip(std::string_view state) override;

    Ref<Node> _scaleRoot;
    Ref<Label> _lblCount;
};

class TROM3TicketController : public ChipMarkController {
public:
    void OnCollect() { ReturnToCache(); }
};

// A tournament's score as an effect shows it: the item's icon and the points. Whoever plays the effect fills it in.
class TournamentItemCollectedFxView : public Component {
public:
    TournamentItemCollectedFxView();

    // The icon is a sprite of the icons' atlas.
    void Initialize(std::string_view icon, int score);

private:
    Ref<Image> _iconImage;
    Ref<Label> _scoreText;
};

}  // namespace Kavro::Match3
