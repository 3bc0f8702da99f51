// The markup of labels, taken apart into plain text and styled runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace Kavro {

struct RichText {
    struct Run {
        enum class Kind { Bold, Italic, Strike, Color, Size };

        Kind kind;
        size_t start = 0, end = std::string::npos;  // bytes of the plain text
        Color color;
        float size = 0;
        bool sizeIsPercent = false;
    };

    // A tag that is unknown or malformed stays in the text; one that is never closed holds to the end.
    static RichText Parse(std::string_view markup);
    static std::string Literal(std::string_view text);

    std::string plain;
    std::vector<Run> runs;
};

}  // namespace Kavro
