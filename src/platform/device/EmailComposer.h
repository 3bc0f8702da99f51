// Hands a prepared e-mail to the desktop's mail program, with a file attached when the message has one.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Kavro::EmailComposer {

struct Attachment {
    std::string name;
    std::string bytes;
};

struct Message {
    std::string recipient;
    std::string subject;
    std::string body;
    std::optional<Attachment> attachment;
    // Where the system lets the player choose among mail programs; the desktop opens its default one.
    std::string chooserTitle;
};

// The attachment is written to the "outbox" folder of the data folder first. Without a display, or without a mail
// program that takes attachments, the message goes out as a mail link, which carries none. Without a display that only
// writes a line to the log.
void Compose(const Message& message);

// What receives the message instead of the desktop, for the local stand-ins and tests. None restores the desktop.
void SetComposer(std::function<void(const Message&)> compose);

}  // namespace Kavro::EmailComposer
