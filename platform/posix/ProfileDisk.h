#pragma once
// The disk side of the profile functions: reading a profile file without ever
// blocking on it, the lock that makes read-modify-write safe between programs, and
// the replacement that is never seen half written. POSIX paths; Windows codes.
#include "platform/WinError.h"
#include "platform/posix/FileIo.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace platform::profile {

// Follows symbolic links (dangling ones too) to the file they name, so that a write
// replaces the target and keeps the link. The path unchanged when it is no link.
std::string FollowLinks(const std::string& path);

// Reads a whole regular file. err::Success with `bytes` and `info` set; err::FileNotFound or
// err::PathNotFound when it does not exist; err::AccessDenied for a folder, a device
// or a pipe (never opened in a way that could wait); another code for a failed read.
// Opened, read and closed through `io`.
WinError ReadProfileFile(const std::string& path, std::string& bytes, struct stat& info, FileIo& io);

// An exclusive lock on "<path>.lock", held until destroyed. The lock file is never
// removed: removing it would let two programs lock two different files. A lock file
// this user cannot open for writing is locked through a read-only descriptor; one the
// user cannot open at all gives way to "<path>.<uid>.lock", the user's own, so that a
// lock file left behind by someone else never blocks the writes for good (programs of
// different users may then lock different files).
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
    WinError Wait();
    int fd_ = -1;
};

// Removes the temporary files (".<name>.<pid>.<n>.tmp" beside `path`) that writers
// which no longer run left behind when they were killed in the middle of a write.
// Call it with the lock held. Never fails; what cannot be removed stays.
void RemoveStaleTemporaries(const std::string& path);

// Puts `bytes` in place of the file at `path` in one step: a temporary file in the
// same folder, written, flushed to disk and renamed over. `old` (null for a new file)
// gives the permission bits and owner to keep. err::Success or the code; on failure the old
// file is untouched and no temporary file is left. Every step goes through `io`.
WinError ReplaceProfileFile(const std::string& path, std::string_view bytes, const struct stat* old, FileIo& io);

} // namespace platform::profile
