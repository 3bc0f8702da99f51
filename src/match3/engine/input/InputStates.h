// What a tap and a swipe mean: in ordinary play, in a tutorial, with a trick in hand, and with the glove.
#pragma once

#include <vector>

#include "match3/engine/input/InputManager.h"

namespace Kavro::Match3 {

// Recognises the two gestures and passes them on.
class InputStateBase {
public:
    virtual ~InputStateBase() = default;

    virtual void OnUpdate(const BoardPointer& pointer);
    virtual void OnExit() {}

protected:
    virtual void OnSingleClick(IPoint pos) = 0;
    virtual void OnSwap(IPoint, IPoint) {}

private:
    // A tap is a release over the pressed cell.
    void DetectSingleClick(const BoardPointer& pointer);

    // A swipe happens once for each press, as soon as the finger leaves the pressed cell.
    void DetectSwap(const BoardPointer& pointer);

    IPoint _clickStart = IPoint::NaN;
    IPoint _swipeStart = IPoint::NaN;
};

class InputStateCommon : public InputStateBase {
public:
    void OnUpdate(const BoardPointer& pointer) override;
    void OnExit() override;

protected:
    void OnSingleClick(IPoint pos) override;
    void OnSwap(IPoint pos1, IPoint pos2) override;

    virtual bool CanSelect(IPoint pos) const;
    virtual SwapCheck CheckSwap(IPoint pos1, IPoint pos2) const;
};

// Allows only the cells of the move that is being taught, and does not wait for the start of the level.
class InputStateTutorial final : public InputStateCommon {
public:
    explicit InputStateTutorial(std::vector<IPoint> validMoves) : _validMoves(std::move(validMoves)) {}

    void OnUpdate(const BoardPointer& pointer) override { InputStateBase::OnUpdate(pointer); }

private:
    bool CanSelect(IPoint pos) const override;
    SwapCheck CheckSwap(IPoint pos1, IPoint pos2) const override;
    bool IsValid(IPoint pos) const;

    std::vector<IPoint> _validMoves;
};

class InputStateUseTrick final : public InputStateBase {
public:
    explicit InputStateUseTrick(TrickId trickId) : _trickId(trickId) {}

private:
    void OnSingleClick(IPoint pos) override;

    TrickId _trickId;
};

class InputStateUseTrickGlove final : public InputStateBase {
public:
    explicit InputStateUseTrickGlove(TrickGlove* trick) : _trick(trick) {}

private:
    void OnSingleClick(IPoint pos) override;
    void OnSwap(IPoint pos1, IPoint pos2) override;

    TrickGlove* _trick;
};

}  // namespace Kavro::Match3
