// The records of the older client's save document that more than one conversion step reads.
#pragma once

#include <string>
#include <string_view>

namespace Kavro {

class XmlElement;

// The address of the save document's "fx" prefix. Readers match prefixed names as written and never look at it.
inline constexpr std::string_view MxmlNamespace = "library://kavro/mxml/2009";

// One puzzle of the old save.
struct AirPuzzleData {
    int index = 0;
    int loop = 0;
    std::string name;
    int assembledPieces = 0;
    bool grant = false;
    int timestamp = 0;

    // The count of pieces comes from "assembledPieces", else from the flags of "pieces".
    static AirPuzzleData FromXml(const XmlElement& element);
};

}  // namespace Kavro
