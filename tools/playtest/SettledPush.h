// The clans' push channel of a game that plays beside services hosted here. In place of a thread that reads the socket
// as bytes come, it looks at set moments of the game's clock, on the main thread: it writes what the game has queued
// and a ping, and waits there for the pong that the services send after all that was new at that moment. What the
// channel brings then comes in a frame that the clock fixes, however loaded the machine.
#pragma once

#include <memory>
#include <string>

namespace Kavro {

class ISocketConnection;
class IMessageEncoder;
class IMessageDecoder;

std::unique_ptr<ISocketConnection> MakeSettledPushConnection(const std::string& address,
                                                             std::shared_ptr<IMessageEncoder> encoder,
                                                             std::shared_ptr<IMessageDecoder> decoder);

}  // namespace Kavro
