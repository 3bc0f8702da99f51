/*
 * Evaluates a command's preconditions and builds its log text. Both checks ask
 * GetPreconditionFuncs for a new list, so they judge the progress as it is at that moment.
 */
#include "progress/commands/BaseCommand.h"

#include <fmt/args.h>
#include <algorithm>

#include "core/utils/Strings.h"
#include "platform/base/TypeName.h"

namespace Kavro {

std::string CommandInfo::ToText(const JsonValue& value) {
    // An empty optional arrives here as null and still fills its "{}", with empty text.
    if (value.IsNull()) return {};
    if (value.IsBool()) return std::string(Strings::FromBool(value.AsBool()));
    return value.IsString() ? value.AsString() : value.ToJson();
}

bool BaseCommand::CheckFast(const CommandContext& context) const {
    return std::ranges::all_of(GetPreconditionFuncs(context), [](const RequirementCheckFunc& check) {
        return check.CheckFunc() == RequirementCheckResult::Ok;
    });
}

std::vector<RequirementCheckResult> BaseCommand::CheckPreconditions(const CommandContext& context) const {
    std::vector<RequirementCheckResult> results;
    for (const RequirementCheckFunc& check : GetPreconditionFuncs(context)) {
        const bool failed = results.emplace_back(check.CheckFunc()) != RequirementCheckResult::Ok;
        // With an Ok, a failed Expect and a failed Require, the result has three entries and later
        // checks never run.
        if (failed && check.FailureBehavior == RequirementCheckFailureBehavior::Stop) break;
    }
    return results;
}

std::string BaseCommand::FullName() const {
    std::string name = "Kavro.Game.Commands.";
    if (const char* group = Describe()._group) name += fmt::format("{}.", group);
    return name + TypeName(typeid(*this));
}

std::string BaseCommand::Serialize() const {
    const CommandInfo info = Describe();

    fmt::dynamic_format_arg_store<fmt::format_context> parameters;
    // Arguments keep the order of the Logged and Tracked calls. Formatting throws if the format
    // has more placeholders than there are parameters.
    for (const std::string& parameter : info._logged) parameters.push_back(parameter);
    return info._prefix + FullName() + fmt::vformat(info._format, parameters);
}

}  // namespace Kavro
