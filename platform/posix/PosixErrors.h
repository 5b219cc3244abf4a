#pragma once
// Windows codes for failures on POSIX paths that need more than the errno alone:
// a missing name is 2 or 3 depending on its parent, a file met where a folder was
// expected is 267 at the last element and 3 further up.
#include <string>

namespace platform::posix {

// For a call on a file or folder name: ENOENT through MissingPathError, ENOTDIR 3.
int PathError(const std::string& posixPath, int posixErrno);

// For a call that needs `posixPath` to be a folder (entering, listing): as PathError,
// but a file at the last element gives 267.
int FolderError(const std::string& posixPath, int posixErrno);

} // namespace platform::posix
