#pragma once
// What a file list shows of a folder: the entries whose names match its mask and whose
// attributes its FileType admits, as texts ("[name]" for folders), sorted without
// regard to case.
//
// The entries are kept as the folder's listing gave them (platform::FindData), each
// name made the text shown: a list of 100,000 entries costs the listing's own memory
// and nothing more, and its picture follows from its text and attributes (GlyphFor).
#include "platform/Files.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace controls {

enum class Glyph : std::uint8_t { Folder, Program, Document };

// The patterns of a mask such as "*.xml;bglcomp.*": split at ';', blanks around each
// dropped, empty ones left out. A mask with no pattern at all means "*.*".
std::vector<std::string> SplitMask(std::string_view mask);

// Does the name match one of the patterns (DOS wildcards, without regard to case)?
bool MatchesAny(std::string_view name, const std::vector<std::string>& patterns);

// Does a FileType admit an entry with these platform attributes? Folders need the
// Directory bit; hidden and system entries need their own bits; any other file is
// admitted by Normal, or by a bit it carries (ReadOnly, Archive). So a FileType of
// Normal alone shows the ordinary files, read-only ones included.
bool Admits(std::uint32_t fileType, std::uint32_t attributes);

// The attribute bits the listing must have exactly for that FileType (the `needed` of
// platform::FindFiles). Read-only is told apart (a stat of each file) only when it is
// the one thing that admits a file.
std::uint32_t NeededAttributes(std::uint32_t fileType);

// Folder picture on folders, program picture on ".exe", ".com", ".bat", ".pif"
// (any case), document picture on the rest.
Glyph GlyphFor(std::string_view name, std::uint32_t attributes);

// Makes a folder's listing (read with at least the NeededAttributes of the FileType)
// what a file list shows, in place: the admitted entries only, each name made the text
// shown (the name as on disk, "[name]" for a folder), sorted. A listing of which less
// than half is shown gives back the room of the rest.
void SelectEntries(std::vector<platform::FindData>& entries, const std::vector<std::string>& patterns,
                   std::uint32_t fileType);

// Reads the listing of a folder (a Windows path) and selects its entries. Returns
// err::Success, or the folder's code with `entries` left empty.
platform::WinError ReadListing(std::string_view folder, const std::vector<std::string>& patterns,
                               std::uint32_t fileType, std::vector<platform::FindData>& entries);

} // namespace controls
