// What the progress's own managers need of the running game: its progress and the processor of its commands.
#pragma once

namespace Kavro {

class CommandProcessor;
class PlayerProgress;

/// GameSession is the one there is. Both throw until the start-up has set them.
class IProgressSession {
public:
    virtual Kavro::PlayerProgress& PlayerProgress() const = 0;
    virtual Kavro::CommandProcessor& CommandProcessor() const = 0;

protected:
    ~IProgressSession() = default;
};

}  // namespace Kavro
