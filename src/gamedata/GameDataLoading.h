// Reads the design data and the levels, preferring a usable copy in the player's data folder to the shipped one.
// Everything here may run on a loader thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Kavro {

class Match3LevelsData;
class TemplatesData;
struct LoadableGameResource;

namespace GameDataLoading {

// Neither throws: a stored copy that cannot be read counts as empty, and one that cannot be deleted is left.
std::string ReadStoredCopy(const LoadableGameResource& resource);
void DeleteStoredCopy(const LoadableGameResource& resource);

// Null, and an error line, for a document with any fault.
std::shared_ptr<const TemplatesData> ParseGameData(std::string_view text);
// Whether the document was made for exactly this client version.
bool GameDataIsValidForClient(const TemplatesData* templates);
// Null for a document that cannot be read, or whose levels share an id.
std::shared_ptr<const Match3LevelsData> ParseLevels(std::string_view text);
// What a main level set lacks that the towns need to hand their buildings levels for good; empty when nothing.
std::string FindTownsShortfall(const Match3LevelsData& levels);

// Each deletes a stored copy that it cannot use (for the levels, also one that falls short of the towns), stores the
// shipped text when there was no copy, and gives null only when the shipped text is unusable too.
std::shared_ptr<const TemplatesData> LoadTemplatesData(std::string_view shippedText);
std::shared_ptr<const Match3LevelsData> LoadMainLevels(std::string_view shippedText);

// Copies the lives limits of the design data into Constants.
void InitializeConstants(const TemplatesData& templates);

}  // namespace GameDataLoading

}  // namespace Kavro
