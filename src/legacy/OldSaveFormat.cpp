/*
 * Reads one puzzle element of the older save into a plain record, settling the two ways in which
 * the save can give the number of assembled pieces.
 */
#include "legacy/OldSaveFormat.h"

#include <algorithm>

#include "core/utils/CommonUtils.h"
#include "core/utils/Parsing.h"
#include "core/xml/XmlUtils.h"

namespace Kavro {

AirPuzzleData AirPuzzleData::FromXml(const XmlElement& element) {
    AirPuzzleData puzzle;
    puzzle.index = XmlUtils::GetAttributeInt(element, "index");
    puzzle.loop = XmlUtils::GetAttributeInt(element, "loop");
    puzzle.grant = XmlUtils::GetAttributeBool(element, "grant");
    puzzle.timestamp = XmlUtils::GetAttributeInt(element, "timestamp");
    puzzle.name = XmlUtils::GetAttributeString(element, "name");

    const std::string assembled = XmlUtils::GetAttributeString(element, "assembledPieces");
    const std::string pieces = XmlUtils::GetAttributeString(element, "pieces");
    // The written count wins when both attributes are there. Otherwise the flags equal to "1" are
    // counted, so "1,0,1" gives 2; with neither, the count stays 0.
    if (!assembled.empty()) {
        puzzle.assembledPieces = CommonUtils::GetIntSafe(assembled);
    } else if (!pieces.empty()) {
        const std::vector<std::string> flags = CommonUtils::Split(pieces, ",");
        puzzle.assembledPieces = static_cast<int>(std::ranges::count(flags, "1"));
    }
    return puzzle;
}

}  // namespace Kavro
