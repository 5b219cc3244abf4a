#include "platform/posix/ProfileDisk.h"

#include "platform/Paths.h"
#include "platform/WinError.h"
#include "platform/posix/Replacement.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform::profile {

namespace {

WinError CodeForOpen(int e, const std::string& path)
{
    return e == ENOENT ? MissingPathError(path) : WinErrorFromErrno(e);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary file a writer puts beside the profile file: ".<name>.<pid>.<n>.tmp".
std::string TemporaryName(const std::string& base, pid_t pid, unsigned n)
{
    return "." + base + "." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
}

// A number as TemporaryName writes it (decimal digits only); 0 when `text` is not one.
unsigned long DecimalOrZero(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return 0;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value;
}

// The pid in a temporary file name of that profile file, or 0 when the name is not one.
pid_t WriterOf(std::string_view name, const std::string& base)
{
    const std::string prefix = "." + base + ".";
    if (!name.starts_with(prefix) || !name.ends_with(".tmp"))
        return 0;
    name = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || DecimalOrZero(name.substr(dot + 1)) == 0)
        return 0;
    return static_cast<pid_t>(DecimalOrZero(name.substr(0, dot)));
}

int OpenLockFile(const std::string& lockPath, int flags)
{
    // Non-blocking, so that a pipe of that name cannot stall the write.
    return ::open(lockPath.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
}

} // namespace

std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    // The same bound the kernel puts on a chain of links; a loop ends here too.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0)
            break;
        target.resize(static_cast<std::size_t>(n));
        current = target.front() == '/' ? target : FolderOf(current) + "/" + target;
    }
    return current;
}

WinError ReadProfileFile(const std::string& path, std::string& bytes, struct stat& info, FileIo& io)
{
    // Non-blocking, so that a pipe or a device of that name cannot stall a read.
    const int fd = io.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0)
        return CodeForOpen(errno, path);
    WinError code = err::Success;
    if (::fstat(fd, &info) != 0) {
        code = WinErrorFromErrno(errno);
    } else if (!S_ISREG(info.st_mode)) {
        code = err::AccessDenied;
    } else {
        bytes.clear();
        if (info.st_size > 0)
            bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = io.Read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                code = WinErrorFromErrno(errno);
                break;
            }
            if (n == 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    io.Close(fd);
    return code;
}

ProfileLock::~ProfileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor releases the lock
}

WinError ProfileLock::Acquire(const std::string& path)
{
    const std::string lockPath = path + ".lock";
    fd_ = OpenLockFile(lockPath, O_RDWR | O_CREAT);
    if (fd_ >= 0)
        return Wait();
    const WinError code = CodeForOpen(errno, lockPath);
    // A lock file this user may not write (left by another user, made read-only, a
    // folder in its place) still locks when opened for reading: every program meets
    // on the same lock. (Where a file system locks only what is open for writing, the
    // user's own lock below serves.)
    fd_ = OpenLockFile(lockPath, O_RDONLY);
    if (fd_ >= 0) {
        const WinError waited = Wait();
        if (waited == err::Success || waited == err::SharingViolation)
            return waited;
        ::close(fd_);
    }
    // One this user may not even read: a lock of the user's own, so that the user's
    // programs still meet each other.
    fd_ = OpenLockFile(path + "." + std::to_string(::geteuid()) + ".lock", O_RDWR | O_CREAT);
    if (fd_ >= 0)
        return Wait();
    return code;
}

WinError ProfileLock::Wait()
{
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return err::Success;
    if (errno != EWOULDBLOCK && errno != EINTR)
        return WinErrorFromErrno(errno);

    // Taken: wait in the kernel, which hands the lock over as it is released, instead of
    // retrying after pauses (a writer that keeps writing would win every retry). flock
    // takes no deadline, so a thread waits on a copy of the descriptor (the same open
    // file, so the lock it gets is this one's) and this one waits for that thread, at
    // most 10 s: a write holds the lock for milliseconds, and waiting without end for a
    // program that never lets go would freeze the window. Given up, the waiting thread
    // stays in the queue; when its turn comes it closes the last descriptor, which
    // releases the lock at once.
    struct Attente {
        std::mutex mutex;
        std::condition_variable fin;
        bool finie = false;
        int erreur = 0;
    };
    auto attente = std::make_shared<Attente>();
    const int copie = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copie < 0)
        return WinErrorFromErrno(errno);
    try {
        std::thread([attente, copie] {
            int rc;
            while ((rc = ::flock(copie, LOCK_EX)) != 0 && errno == EINTR) {}
            const int erreur = rc == 0 ? 0 : errno;
            ::close(copie);
            std::lock_guard<std::mutex> garde(attente->mutex);
            attente->finie = true;
            attente->erreur = erreur;
            attente->fin.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        ::close(copie);
        return WinErrorFromErrno(EAGAIN);
    }
    std::unique_lock<std::mutex> garde(attente->mutex);
    if (!attente->fin.wait_for(garde, std::chrono::seconds(10), [&] { return attente->finie; })) {
        // Closed now, the lock goes with the waiting thread's copy whenever it comes.
        ::close(fd_);
        fd_ = -1;
        return err::SharingViolation;
    }
    return attente->erreur == 0 ? err::Success : WinErrorFromErrno(attente->erreur);
}

WinError ReplaceProfileFile(const std::string& path, std::string_view bytes, const struct stat* old, FileIo& io)
{
    const std::string folder = FolderOf(path);
    const std::string base = path.substr(path.rfind('/') + 1);
    static unsigned counter = 0;
    std::string temp;
    // A new file gets the permissions the user's umask gives any new file.
    const int fd = posix::CreateTemporary(
        io, [&] { return folder + "/" + TemporaryName(base, ::getpid(), ++counter); }, old ? 0600 : 0666, temp);
    if (fd < 0)
        return CodeForOpen(errno, temp);

    WinError code = err::Success;
    if (old) {
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            // Only root may give a file away; anyone else keeps the file as their own.
            [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
        }
        if (::fchmod(fd, old->st_mode & 0777) != 0)
            code = WinErrorFromErrno(errno);
    }
    if (code == err::Success && !posix::WriteAll(io, fd, bytes.data(), bytes.size()))
        code = WinErrorFromErrno(errno);
    if (code != err::Success) {
        posix::AbandonReplacement(io, fd, temp);
        return code;
    }
    return posix::CommitReplacement(io, fd, temp, path, posix::Durability::Flushed);
}

void RemoveStaleTemporaries(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string base = path.substr(path.rfind('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = WriterOf(entry->d_name, base);
        if (writer <= 0 || writer == ::getpid())
            continue;
        // Only a writer that is gone: a live one (even another user's, which kill()
        // answers with EPERM) may be a program that does not take the lock.
        if (::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace platform::profile
