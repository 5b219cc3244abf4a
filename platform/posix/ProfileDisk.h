#pragma once
// The disk side of the profile functions: reading a profile file without ever
// blocking on it, the lock that makes read-modify-write safe between programs, and
// the replacement that is never seen half written. POSIX paths; Windows codes.
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace platform::profile {

// Follows symbolic links (dangling ones too) to the file they name, so that a write
// replaces the target and keeps the link. The path unchanged when it is no link.
std::string FollowLinks(const std::string& path);

// Reads a whole regular file. 0 with `bytes` and `info` set; err::FileNotFound or
// err::PathNotFound when it does not exist; err::AccessDenied for a folder, a device
// or a pipe (never opened in a way that could wait); another code for a failed read.
int ReadProfileFile(const std::string& path, std::string& bytes, struct stat& info);

// An exclusive lock on "<path>.lock", held until destroyed. The lock file is never
// removed: removing it would let two programs lock two different files.
class ProfileLock {
public:
    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    // 0, or the code: the folder's own, or err::SharingViolation when another
    // program has held the lock for longer than any write takes.
    int Acquire(const std::string& path);
private:
    int fd_ = -1;
};

// Puts `bytes` in place of the file at `path` in one step: a temporary file in the
// same folder, written, flushed to disk and renamed over. `old` (null for a new file)
// gives the permission bits and owner to keep. 0 or the code; on failure the old
// file is untouched and no temporary file is left.
int ReplaceProfileFile(const std::string& path, std::string_view bytes, const struct stat* old);

} // namespace platform::profile
