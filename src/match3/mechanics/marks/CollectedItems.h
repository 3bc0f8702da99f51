// What a tournament or the train race earned on the board, shown where it was earned: an effect with the number.
// The steps change nothing on the board and count nothing; the competitions' board managers decide when they run.
#pragma once

#include <string>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

// The place, the effect's name and the number shown; only the visual twin does anything.
class CollectItemProcessBase : public ImmediateProcessBase {
public:
    CollectItemProcessBase(IPoint position, std::string fx, int amount)
        : _position(position), _fx(std::move(fx)), _amount(amount) {}

protected:
    IPoint _position;
    std::string _fx;
    int _amount;

private:
    void DoOnEnter() override {}
};

// Plays the tournament effect of that name ("TO/" + fx); a propeller among them flies off with the count.
class CollectTOItem_LogicProcess final : public CollectItemProcessBase {
public:
    using CollectItemProcessBase::CollectItemProcessBase;

private:
    VisualProcessBase* GetVisualProcess() override;
};

// Shows the train race's effect of that name ("TRO/" + fx) without playing it: the effect runs and ends by itself.
class CollectTROItem_LogicProcess final : public CollectItemProcessBase {
public:
    using CollectItemProcessBase::CollectItemProcessBase;

private:
    VisualProcessBase* GetVisualProcess() override;
};

}  // namespace Kavro::Match3
