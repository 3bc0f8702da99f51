// The rows of the design data that the game's code asks for by name. Their lack breaks no rule of a table, and would
// otherwise show only when a start, a payout or a level failed over it.
#pragma once

namespace Kavro {

class TemplatesData;

// Throws for the first that is missing or unreadable.
void ValidateCompleteness(const TemplatesData& templates);

}  // namespace Kavro
