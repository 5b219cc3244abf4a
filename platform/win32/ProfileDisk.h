#pragma once
// The disk side of the profile functions on Windows: reading a profile file, the lock
// that makes read-modify-write safe between programs, and the replacement that is never
// seen half written. Native paths in UTF-8; Windows codes.
#include "platform/FileIo.h"
#include "platform/WinError.h"

#include <string>
#include <string_view>

namespace platform::win32 {

// Reads a whole file. err::Success with `bytes` set; err::FileNotFound or
// err::PathNotFound when it does not exist; err::AccessDenied for a folder. Opened, read
// and closed through `io`.
WinError ReadProfileFile(const std::string& path, std::string& bytes, FileIo& io);

// An exclusive lock (LockFileEx) on "<path>.lock", held until destroyed. The lock file
// is never removed: removing it would let two programs lock two different files.
class ProfileLock {
public:
    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    // err::Success, or the code: the folder's own, or err::SharingViolation when another
    // program has held the lock for longer than any write takes.
    WinError Acquire(const std::string& path);

private:
    void* handle_ = nullptr;
};

// Removes the temporary files ("<name>.<process>.<n>.tmp" beside `path`) that writers no
// longer running left behind. Call it with the lock held. Never fails.
void RemoveStaleTemporaries(const std::string& path);

// Puts `bytes` in place of the file at `path` in one step: a temporary file beside it,
// written, flushed to disk and moved over. err::Success or the code; on failure the old
// file is untouched and no temporary file is left. Every step goes through `io`.
WinError ReplaceProfileFile(const std::string& path, std::string_view bytes, FileIo& io);

} // namespace platform::win32
