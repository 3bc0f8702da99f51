// Commands that set one flag of the tutorials state, once.
#pragma once

#include "progress/checks/TutorialChecks.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

// Sets the flag that the check looks at. Each use is a class of its own, since commands are logged by class name.
template <const TutorialFlagCheck& IsNotSet>
class SetTutorialFlagCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override {
        return {Require(IsNotSet, context.Progress)};
    }
    void Execute(const CommandContext& context) const override {
        context.Progress.TutorialsState.*IsNotSet.Flag = true;
    }
};

class SetBlastCurtainsHintShownCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::BlastCurtainsHintIsNotShown> {};
class SetStarCurtainsHintShownCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::StarCurtainsHintIsNotShown> {};
class SetLightningCurtainsHintShownCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::LightningCurtainsHintIsNotShown> {};
class SetHummerCurtainsHintShownCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::HummerCurtainsHintIsNotShown> {};
class SetBombCurtainsHintShownCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::BombCurtainsHintIsNotShown> {};
class SetColorCurtainsHintShownCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::ColorCurtainsHintIsNotShown> {};
class SetGloveCurtainsHintShownCommand
    : public SetTutorialFlagCommand<TutorialRequirementChecks::GloveCurtainsHintIsNotShown> {};

}  // namespace Kavro
