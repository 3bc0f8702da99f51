// Logic steps: every change of the board is a small object with an entry, an exit and a rule for when it is over.
// When a step is over its children start together; when they are all over, its serial successor starts.
#pragma once

#include <optional>
#include <vector>

#include "match3/engine/processes/FrameManager.h"

namespace Kavro::Match3 {

class LogicProcessTimedBase;
class VisualProcessBase;

// Steps are made with New<T>() or Start<T>(), live as long as the level, and are started at most once.
class LogicProcessBase {
public:
    LogicProcessBase() = default;
    LogicProcessBase(const LogicProcessBase&) = delete;
    LogicProcessBase& operator=(const LogicProcessBase&) = delete;
    virtual ~LogicProcessBase() = default;

    void AddChildProcess(LogicProcessTimedBase* child);
    bool HasChildren() const { return !_children.empty(); }

    // A child's own children are waited for; its serial successors are not.
    bool AllChildrenComplete() const;

    void EnqueueSerialProcessToTheEnd(LogicProcessBase* next);

    // Puts `next`, with its own chain, between this step and its present successor.
    void EnqueueAsNextSerialAfterThis(LogicProcessBase* next);

protected:
    // Asked once, at the start. A refused step is never entered, and passes its turn on at once.
    virtual bool CheckPreconditions() { return true; }
    virtual void DoOnEnter() {}
    virtual void DoOnExit() {}

    // The twin that shows this step. Asked after the entry, and only while the board has views.
    virtual VisualProcessBase* GetVisualProcess() { return nullptr; }

private:
    friend class Match3ProcessManager;

    virtual void OnEnter() { DoOnEnter(); }
    virtual bool IsOver() = 0;

    bool CheckIsCompleteSelf();
    LogicProcessBase* FindLastNextProcess();

    VisualProcessBase* _visualProcess = nullptr;
    LogicProcessBase* _nextProcess = nullptr;
    std::vector<LogicProcessBase*> _children;
    bool _isCompleteSelf = false;
};

// A step that lasts a set time.
class LogicProcessTimedBase : public LogicProcessBase {
public:
    // What the step's twin is made with.
    int DurationFrames() const { return _timer ? _timer->Duration : 0; }

protected:
    explicit LogicProcessTimedBase(float seconds) : _timer(seconds) {}

    // For a step that learns its length later: it calls SetTimer once, at the latest in its entry.
    LogicProcessTimedBase() = default;
    void SetTimer(float seconds);

private:
    void OnEnter() final;
    bool IsOver() final;

    std::optional<ProcessTimer> _timer;
};

// A step that does its work on entering and is over at the scheduler's next look.
class ImmediateProcessBase : public LogicProcessTimedBase {
protected:
    ImmediateProcessBase() : LogicProcessTimedBase(0.0f) {}
};

// A step that lasts until something is true.
class LogicProcessConditionBase : public LogicProcessBase {
protected:
    virtual bool IsComplete() = 0;

private:
    bool IsOver() final { return IsComplete(); }
};

// Does nothing: a peg to hang children and successors on.
class EmptyProcess final : public ImmediateProcessBase {};

// Holds the rest of a chain back until the cascades have died down.
class WaitForFieldStable_LogicProcess : public LogicProcessConditionBase {
protected:
    bool IsComplete() override;
};

}  // namespace Kavro::Match3
