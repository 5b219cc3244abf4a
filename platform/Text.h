#pragma once
// Text helpers for names: comparisons without regard to case, as Windows file
// systems and profile files compare them. Strings are UTF-8; case folding covers
// ASCII and the Latin-1 and Latin Extended-A letters, invalid bytes compare as themselves.
#include <string>
#include <string_view>

namespace platform {

// The lower-case form used for comparisons (UTF-8 in, UTF-8 out).
std::string FoldCase(std::string_view text);

bool EqualsNoCase(std::string_view a, std::string_view b);

// <0, 0 or >0, comparing the case-folded code points.
int CompareNoCase(std::string_view a, std::string_view b);

// DOS wildcard match without regard to case: '*' any run, '?' one character.
// "*.*" matches every name, and "name.*" also matches "name" (as FindFirstFile does).
bool MatchesMask(std::string_view name, std::string_view pattern);

// Is the text valid UTF-8?
bool IsValidUtf8(std::string_view text);

// Windows-1252 <-> UTF-8, for files brought from a Windows installation.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters with no Windows-1252 form become '?'.
std::string Utf8ToCp1252(std::string_view text);

// Bytes from outside (a name on disk, a program's output) as text: as they are when they
// are UTF-8, else read as Windows-1252, as a Windows program would have written them.
std::string ReadableText(std::string_view bytes);

} // namespace platform
