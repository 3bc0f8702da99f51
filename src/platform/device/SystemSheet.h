// A dialog of the desktop's stand-ins for the store and the social network. It lies over the whole game, as a phone's
// own dialogs do.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/base/Callback.h"

namespace Kavro {

class Node;

class SystemSheet : public Owner {
public:
    SystemSheet() = default;
    SystemSheet(const SystemSheet&) = delete;
    ~SystemSheet() { Close(); }

    // Builds the template and gives `texts` to its labels, by id. Any button closes it, and `chosen` gets its id.
    void Open(std::string_view templatePath, const std::map<std::string, std::string>& texts,
              std::function<void(const std::string&)> chosen);

private:
    void Close();

    Handle<Node> _root;
};

}  // namespace Kavro
