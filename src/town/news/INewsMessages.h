// The news messages of the News tab, which the news-message offers bring. The tab finds them among the managers; with
// none there, it lists only the lives.
#pragma once

#include <string>
#include <vector>

namespace Kavro {

class Node;

class INewsMessages {
public:
    virtual ~INewsMessages() = default;

    /// Whether any message may be listed in the tab now.
    virtual bool HasMessagesToShow() const = 0;
    virtual bool HasUnseenMessages() const = 0;
    virtual bool HasMessagesWithRewards() const = 0;
    /// The ids of the messages the tab lists, in the inbox's order.
    virtual std::vector<std::string> MessagesToShow() const = 0;
    /// Messages with the same key have items of the same size (see NewsMessageItem::SizeKey).
    virtual std::string ItemSizeKey(const std::string& messageId) const = 0;
    /// The message's item, at the end of the list, its node named by the message's id; `flightHolder` holds the reward
    /// icons while they fly away.
    virtual Node& AddMessageItem(Node& list, Node& flightHolder, const std::string& messageId) = 0;
    /// The item has been scrolled into view for the player: it unfolds, and its message is seen.
    virtual void OnScrolledTo(Node& item) = 0;
};

}  // namespace Kavro
