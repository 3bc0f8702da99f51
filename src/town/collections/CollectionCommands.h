// The commands that assemble a collection and note what the player has seen of it.
#pragma once

#include <string>

#include "progress/commands/BaseCommand.h"

namespace Kavro {

class CollectionCommand : public BaseCommand {
public:
    explicit CollectionCommand(std::string collectionId) : _collectionId(std::move(collectionId)) {}

protected:
    std::string _collectionId;
};

/// Takes the elements and pays the rewards. A collection can be assembled any number of times.
class AssembleCollectionCommand : public CollectionCommand {
public:
    using CollectionCommand::CollectionCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Gives whatever is missing, so that the tutorial can show an assembly.
class AddCollectionRequiredElementsCommand : public CollectionCommand {
public:
    using CollectionCommand::CollectionCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class CollectionSeenCommand : public CollectionCommand {
public:
    using CollectionCommand::CollectionCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// The card was seen while the collection could be assembled.
class CollectionGiftSeenCommand : public CollectionCommand {
public:
    using CollectionCommand::CollectionCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
