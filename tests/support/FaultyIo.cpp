/*
 * Wraps a real FileIo and makes its calls fail as a full, read-only or faulty disk would, using
 * rules tied to folders. Each call counts itself under the mutex, finds the path that Open
 * recorded for the descriptor, and applies the first rule that matches by setting errno and
 * returning -1. If no rule applies, the lock is dropped around the real call. Writes and kernel
 * copies are clipped to the room a Full rule has left, and the room shrinks by what was written.
 */
#include "support/FaultyIo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// An empty folder stays empty, which makes the rule cover every path.
std::string Folder(const fs::path& folder)
{
    return folder.empty() ? std::string() : fs::weakly_canonical(folder).string();
}

// This matches whole path components: the folder /d covers /d and /d/x but not /dx, because the
// next character must be '/'.
bool Below(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return true;
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// O_RDONLY is 0, so only an open that can create or change the file counts as a write.
bool Writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

} // namespace

FaultyIo::FaultyIo(platform::FileIo& target) : FileIoWrapper(target) {}

void FaultyIo::Full(const fs::path& folder, std::size_t room)
{
    std::lock_guard lock(mutex_);
    rules_.push_back({Rule::Kind::Full, Folder(folder), ENOSPC, Call::Write, room});
}

void FaultyIo::ReadOnly(const fs::path& folder)
{
    std::lock_guard lock(mutex_);
    rules_.push_back({Rule::Kind::ReadOnly, Folder(folder), EROFS});
}

void FaultyIo::Fail(Call call, int error, const fs::path& folder)
{
    std::lock_guard lock(mutex_);
    rules_.push_back({Rule::Kind::Fail, Folder(folder), error, call});
}

int FaultyIo::Count(Call call) const
{
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(call);
    return it == counts_.end() ? 0 : it->second;
}

// Rules are searched in the order they were added; a Fail rule must also match the call, while
// Full and ReadOnly rules apply to any call.
FaultyIo::Rule* FaultyIo::Find(Rule::Kind kind, const std::string& path, Call call)
{
    for (Rule& rule : rules_) {
        if (rule.kind == kind && (kind != Rule::Kind::Fail || rule.call == call) && Below(path, rule.folder))
            return &rule;
    }
    return nullptr;
}

std::string FaultyIo::PathOf(int fd) const
{
    const auto it = open_.find(fd);
    return it == open_.end() ? std::string() : it->second;
}

// The mutex must be held. The call is counted even when it is refused. For calls that take two
// paths, the second path is tried only if the first matches nothing.
bool FaultyIo::Refused(Call call, const std::string& path, const std::string& other)
{
    ++counts_[call];
    const Rule* rule = Find(Rule::Kind::Fail, path, call);
    if (!rule && !other.empty())
        rule = Find(Rule::Kind::Fail, other, call);
    if (!rule && (call == Call::Rename || call == Call::Unlink || call == Call::MakeFolder)) {
        rule = Find(Rule::Kind::ReadOnly, path);
        if (!rule && !other.empty())
            rule = Find(Rule::Kind::ReadOnly, other);
    }
    if (!rule)
        return false;
    errno = rule->error;
    return true;
}

// With 100 bytes of room, a 4096-byte write is cut to 100; with no room left, errno becomes
// ENOSPC.
std::size_t FaultyIo::Room(const std::string& path, std::size_t size)
{
    const Rule* full = Find(Rule::Kind::Full, path);
    if (!full)
        return size;
    if (full->room == 0)
        errno = ENOSPC;
    return std::min(size, full->room);
}

// A failed or empty write leaves the room unchanged, and min stops the room from wrapping below
// zero.
void FaultyIo::Used(const std::string& path, ssize_t written)
{
    if (Rule* full = Find(Rule::Kind::Full, path); full && written > 0)
        full->room -= std::min(full->room, static_cast<std::size_t>(written));
}

// A kernel copy both reads and writes, so a Read rule on the source or a Write rule on the
// destination also makes it fail.
bool FaultyIo::KernelCopyFails(const std::string& from, const std::string& to)
{
    const Rule* rule = Find(Rule::Kind::Fail, from, Call::Read);
    if (!rule)
        rule = Find(Rule::Kind::Fail, to, Call::Write);
    if (rule)
        errno = rule->error;
    return rule != nullptr;
}

int FaultyIo::Open(const char* path, int flags, mode_t mode)
{
    std::unique_lock lock(mutex_);
    if (Refused(Call::Open, path))
        return -1;
    if (Writes(flags)) {
        if (const Rule* ro = Find(Rule::Kind::ReadOnly, path)) {
            errno = ro->error;
            return -1;
        }
    }
    // Unlocking lets other threads use the wrapper while the real open blocks.
    lock.unlock();
    const int fd = FileIoWrapper::Open(path, flags, mode);
    lock.lock();
    if (fd >= 0)
        open_[fd] = path;
    return fd;
}

ssize_t FaultyIo::Read(int fd, void* buffer, std::size_t size)
{
    std::unique_lock lock(mutex_);
    const std::string path = PathOf(fd);
    if (Refused(Call::Read, path))
        return -1;
    lock.unlock();
    return FileIoWrapper::Read(fd, buffer, size);
}

ssize_t FaultyIo::Write(int fd, const void* buffer, std::size_t size)
{
    std::unique_lock lock(mutex_);
    const std::string path = PathOf(fd);
    if (Refused(Call::Write, path))
        return -1;
    const std::size_t room = Room(path, size);
    if (size > 0 && room == 0)
        return -1;
    lock.unlock();
    const ssize_t n = FileIoWrapper::Write(fd, buffer, room);
    lock.lock();
    Used(path, n);
    return n;
}

template <typename Copy>
ssize_t FaultyIo::KernelCopy(Call call, int in, int out, std::size_t size, Copy copy)
{
    std::unique_lock lock(mutex_);
    const std::string from = PathOf(in);
    const std::string to = PathOf(out);
    if (Refused(call, to, from) || KernelCopyFails(from, to))
        return -1;
    const std::size_t room = Room(to, size);
    if (size > 0 && room == 0)
        return -1;
    lock.unlock();
    const ssize_t n = copy(room);
    lock.lock();
    Used(to, n);
    return n;
}

ssize_t FaultyIo::CopyRange(int in, int out, std::size_t size)
{
    return KernelCopy(Call::CopyRange, in, out, size,
                      [&](std::size_t room) { return FileIoWrapper::CopyRange(in, out, room); });
}

ssize_t FaultyIo::SendFile(int out, int in, std::size_t size)
{
    return KernelCopy(Call::SendFile, in, out, size,
                      [&](std::size_t room) { return FileIoWrapper::SendFile(out, in, room); });
}

int FaultyIo::Sync(int fd)
{
    std::unique_lock lock(mutex_);
    if (Refused(Call::Sync, PathOf(fd)))
        return -1;
    lock.unlock();
    return FileIoWrapper::Sync(fd);
}

int FaultyIo::Close(int fd)
{
    // The descriptor is released even when close() reports a failure, as Linux does.
    std::unique_lock lock(mutex_);
    const std::string path = PathOf(fd);
    open_.erase(fd);
    const bool refused = Refused(Call::Close, path);
    // The refusing rule's errno is saved because the real close that follows may change it.
    const int error = errno;
    lock.unlock();
    const int result = FileIoWrapper::Close(fd);
    if (!refused)
        return result;
    errno = error;
    return -1;
}

int FaultyIo::Rename(const char* from, const char* to)
{
    std::unique_lock lock(mutex_);
    if (Refused(Call::Rename, to, from))
        return -1;
    lock.unlock();
    return FileIoWrapper::Rename(from, to);
}

int FaultyIo::Unlink(const char* path)
{
    std::unique_lock lock(mutex_);
    if (Refused(Call::Unlink, path))
        return -1;
    lock.unlock();
    return FileIoWrapper::Unlink(path);
}

int FaultyIo::MakeFolder(const char* path, mode_t mode)
{
    std::unique_lock lock(mutex_);
    if (Refused(Call::MakeFolder, path))
        return -1;
    lock.unlock();
    return FileIoWrapper::MakeFolder(path, mode);
}

} // namespace testsupport
