// Every change of the player's progress is a command: it lists its parameters, names its preconditions, and acts.
// progress/levels/LevelCommands.h shows the shape.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/json/JsonValue.h"
#include "progress/commands/RequirementCheckResult.h"

namespace Kavro {

class GameData;
class ManagersHub;
class PlayerProgress;

/// All that a command may read and change.
struct CommandContext {
    ManagersHub& Managers;
    const Kavro::GameData& GameData;
    PlayerProgress& Progress;
};

/// Whether the preconditions after a failed one are still evaluated. The command fails either way.
enum class RequirementCheckFailureBehavior { Continue, Stop };

struct RequirementCheckFunc {
    std::function<RequirementCheckResult()> CheckFunc;
    RequirementCheckFailureBehavior FailureBehavior;
};

using Preconditions = std::vector<RequirementCheckFunc>;

/// A command's parameters, listed once for its log line and for its analytics fields.
class CommandInfo {
public:
    /// `format` follows the command's name in the log and has a "{}" for each parameter.
    CommandInfo(const char* format = "") : _format(format) {}

    /// A parameter that is only logged.
    template <class T>
    CommandInfo& Logged(const T& value) {
        _logged.push_back(ToText(ToValue(value)));
        return *this;
    }

    /// A parameter that is logged and is also an analytics field.
    template <class T>
    CommandInfo& Tracked(std::string name, const T& value) {
        _tracked.push_back({std::move(name), ToValue(value)});
        return Logged(value);
    }

    /// For a command whose logged name has one more level, as in Kavro.Game.Commands.RateUs.RateUsCompleteCommand.
    CommandInfo& InGroup(const char* group) {
        _group = group;
        return *this;
    }

    /// For a command whose log line has no space after "CommandName:".
    CommandInfo& NameWithoutSpace() {
        _prefix = "CommandName:";
        return *this;
    }

private:
    friend class BaseCommand;

    template <class T>
    static JsonValue ToValue(const T& value) {
        if constexpr (NamedEnum<T>) {
            return EnumName(value);
        } else if constexpr (requires { value.has_value(); }) {
            return value ? ToValue(*value) : JsonValue();
        } else {
            return value;
        }
    }
    static std::string ToText(const JsonValue& value);

    const char* _format;
    const char* _group = nullptr;
    const char* _prefix = "CommandName: ";
    std::vector<std::string> _logged;
    JsonValue::Object _tracked;
};

class BaseCommand {
public:
    virtual ~BaseCommand() = default;

    /// In the order of evaluation. The checks refer to the command and to what `context` refers to.
    virtual Preconditions GetPreconditionFuncs(const CommandContext& /*context*/) const { return {}; }
    /// Written for the case that the preconditions held. Only the CommandProcessor calls it.
    virtual void Execute(const CommandContext& context) const = 0;

    /// Stops at the first failure and logs nothing.
    bool CheckFast(const CommandContext& context) const;
    /// Every result up to the first failure that stops the evaluation, Ok included.
    std::vector<RequirementCheckResult> CheckPreconditions(const CommandContext& context) const;

    /// The dotted name that the command goes by in logs.
    std::string FullName() const;
    /// The command's log text.
    std::string Serialize() const;
    JsonValue::Object SerializeForCustomEvent() const { return Describe()._tracked; }

protected:
    virtual CommandInfo Describe() const { return {}; }

    /// `check(args...)` as a precondition whose failure ends the evaluation. Temporaries are kept by value, and the
    /// other arguments by reference.
    template <class Check, class... Args>
    static RequirementCheckFunc Require(Check check, Args&&... args) {
        return {[check, bound = std::tuple<Args...>(std::forward<Args>(args)...)] { return std::apply(check, bound); },
                RequirementCheckFailureBehavior::Stop};
    }

    /// As Require, but the later preconditions are evaluated even when this one fails, so the log names every reason.
    template <class Check, class... Args>
    static RequirementCheckFunc Expect(Check check, Args&&... args) {
        return {Require(check, std::forward<Args>(args)...).CheckFunc, RequirementCheckFailureBehavior::Continue};
    }
};

}  // namespace Kavro
