#pragma once
// The Windows profile functions over "name.ini" files.
//
// A bare file name (no folder) lives in $XDG_CONFIG_HOME (default ~/.config), the
// folder created when missing; one file serves every run of the user. A name with a
// folder is a Windows path resolved through the drive table.
//
// Reads follow GetPrivateProfileString: section and key names matched without regard
// to case, the first of duplicated sections or keys wins, blanks and one pair of
// enclosing quotation marks (double or single) dropped, at most 2047 characters
// returned, a present key with an empty value gives "" and a missing one the default
// (its trailing spaces dropped). Reads never fail.
//
// Writes follow WritePrivateProfileString: only the key's own line changes (a new key
// goes at the end of its section, a new section at the end of the file); every other
// byte and the file's line endings are kept (CRLF for a new file). The new file is
// written beside the old one and renamed over it, under a lock, so no write is ever
// half done and two running programs never lose each other's keys. A file that is not
// valid UTF-8 is read as Windows-1252 and written back in that encoding (unless a
// value has no Windows-1252 form: then the whole file is written as UTF-8); one with
// the UTF-16 little-endian mark is read and written back as UTF-16.
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t ProfileValueMax = 2047;

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::string_view fileName);

// Returns 0, or the Windows code of why the file could not be written:
// err::InvalidParameter for an empty section or key name, a key holding '=' or opening
// with '[', a line break or NUL anywhere, or text that is not UTF-8 (each would change
// the file's structure, not one value); err::AccessDenied for an empty file name or a
// folder of that name. A name that is a symbolic link keeps the link; its target is
// written.
int WritePrivateProfileString(std::string_view section, std::string_view key,
                              std::string_view value, std::string_view fileName);

// The POSIX path the profile functions use for that name ("" when it has none).
std::string ProfileFilePath(std::string_view fileName);

} // namespace platform
