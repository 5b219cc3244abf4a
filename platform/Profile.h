#pragma once
// The Windows profile functions over "name.ini" files.
//
// A bare file name (no folder) lives in $XDG_CONFIG_HOME (default ~/.config), the
// folder created when missing; one file serves every run of the user. On Windows it
// lives in %APPDATA%\Tavren, and the first use takes over a file of that name which an
// earlier installation kept in the Windows folder (or its per-user VirtualStore copy). A name with a
// folder is a Windows path resolved through the drive table.
//
// Reads follow GetPrivateProfileString: section and key names matched without regard
// to case, the first of duplicated sections or keys wins, blanks and one pair of
// enclosing quotation marks (double or single) dropped, at most 2047 characters
// returned, a present key with an empty value gives "" and a missing one the default
// (its trailing spaces, then one pair of enclosing quotation marks dropped). A '['
// line without ']' opens no section (its lines stay in the section before), and a
// NUL ends a section name as it ends a value. Reads never fail.
//
// Writes follow WritePrivateProfileString: only the key's own line changes (a new key
// goes at the end of its section, a new section at the end of the file); every other
// byte and the file's line endings are kept (CRLF for a new file). The new file is
// written beside the old one and renamed over it, under a lock, so no write is ever
// half done and two running programs never lose each other's keys; temporary files
// left by writers killed in the middle are removed by the next write. A file that is
// not valid UTF-8 is read as Windows-1252 and written back in that encoding; one with
// the UTF-16 little-endian mark is read and written back as UTF-16. After a write every
// other key reads exactly as before: where the file's own encoding cannot promise
// that (a value with no Windows-1252 form, or new bytes that would be taken for
// another encoding) the whole file is written as UTF-8, which reads the same.
//
// The file is read, and written, through the seam `io` (platform/FileIo.h): the
// settings folder's creation, the new file's writing, flushing and renaming. The lock
// file is the system's own business.
#include "platform/FileIo.h"
#include "platform/WinError.h"

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t ProfileValueMax = 2047;

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    std::string_view fileName, FileIo& io = SystemFileIo());

// Returns err::Success, or the Windows code of why the file could not be written:
// err::InvalidParameter for an empty section or key name, a key holding '=' or opening
// with '[', a line break or NUL anywhere, or text that is not UTF-8 (each would change
// the file's structure, not one value); err::AccessDenied for an empty file name or a
// folder of that name; err::InvalidData when no encoding would read back as meant
// (the file is then left as it was). A name that is a symbolic link (POSIX) keeps the link; its target is
// written.
WinError WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                                   std::string_view fileName, FileIo& io = SystemFileIo());

// The native path the profile functions use for that name ("" when it has none).
std::string ProfileFilePath(std::string_view fileName);

} // namespace platform
