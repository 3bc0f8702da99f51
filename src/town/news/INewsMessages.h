// The news messages of the News tab, which the news-message offers bring. The tab finds them among the managers; with
// none there, it lists only the lives.
#pragma once

namespace Kavro {

class Node;

class INewsMessages {
public:
    virtual ~INewsMessages() = default;

    /// Whether any message may be listed in the tab now.
    virtual bool HasMessagesToShow() const = 0;
    virtual bool HasUnseenMessages() const = 0;
    virtual bool HasMessagesWithRewards() const = 0;
    /// One item for each message the tab lists, in the inbox's order, at the end of the list. Each item's node is named
    /// by its message's id; `flightHolder` holds the reward icons while they fly away.
    virtual void AddMessageItems(Node& list, Node& flightHolder) = 0;
    /// The item has been scrolled into view for the player: it unfolds, and its message is seen.
    virtual void OnScrolledTo(Node& item) = 0;
};

}  // namespace Kavro
