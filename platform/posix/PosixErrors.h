#pragma once
// Windows codes for failures on POSIX paths that need more than the errno alone:
// a missing name is err::FileNotFound or err::PathNotFound depending on its parent, a
// file met where a folder was expected is err::Directory at the last element and
// err::PathNotFound further up.
#include "platform/WinError.h"

#include <string>

namespace platform::posix {

// For a call on a file or folder name: ENOENT through MissingPathError, ENOTDIR
// err::PathNotFound.
WinError PathError(const std::string& posixPath, int posixErrno);

// For a call that needs `posixPath` to be a folder (entering, listing): as PathError,
// but a file at the last element gives err::Directory.
WinError FolderError(const std::string& posixPath, int posixErrno);

} // namespace platform::posix
