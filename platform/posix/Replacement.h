#pragma once
// A file's new content written to a temporary file beside it and renamed over it in one
// step, for both the copy's destination and the settings file: readers see the old
// content or the whole new one, never a part, and a replacement given up leaves the old
// file untouched and no temporary file behind. Every call goes through the seam `io`
// it is handed (platform/posix/FileIo.h).
#include "platform/WinError.h"
#include "platform/posix/FileIo.h"

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

namespace platform::posix {

// How far the new content is made to last before CommitReplacement reports success.
enum class Durability {
    // The rename alone: every reader sees the old content or the whole new one, but a
    // crash of the system soon after may still lose the new content (as with cp).
    Renamed,
    // The content flushed to the disk before the rename, and the folder after it: the
    // new content survives a crash of the system once the commit has returned.
    Flushed,
};

// Creates a new file (exclusively, read-write, with `mode` less the umask) under the
// name `nextName` gives, asking it for another while the name is taken. The
// descriptor with `path` set, or -1 with errno set (EEXIST when no name was free).
int CreateTemporary(FileIo& io, const std::function<std::string()>& nextName, mode_t mode, std::string& path);

// Writes every byte, going on after short writes and interruptions. False with errno
// set when a write fails; a write that stores nothing counts as a full disk (ENOSPC).
bool WriteAll(FileIo& io, int fd, const void* bytes, std::size_t size);

// Puts the temporary file `temporaryPath`, open as `fd` and holding the whole new
// content, in place of `finalPath`: flushes it first when `durability` asks, closes
// `fd` and renames. err::Success or the Windows code of the first failure; `fd` is closed either
// way, and on failure the temporary file is removed and `finalPath` untouched.
WinError CommitReplacement(FileIo& io, int fd, const std::string& temporaryPath, const std::string& finalPath,
                           Durability durability);

// Gives a replacement up: closes `fd` (when open) and removes the temporary file.
void AbandonReplacement(FileIo& io, int fd, const std::string& temporaryPath);

} // namespace platform::posix
