#include "platform/Files.h"

#include "platform/Paths.h"
#include "platform/WinError.h"
#include "platform/posix/FileIo.h"
#include "platform/posix/PosixErrors.h"
#include "platform/posix/Replacement.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsHiddenName(std::string_view name) { return !name.empty() && name[0] == '.'; }

// The last element of a POSIX path, trailing '/' ignored.
std::string_view BaseName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view ParentOf(std::string_view path, std::string& storage)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    storage = slash == std::string_view::npos ? "." : slash == 0 ? "/" : std::string(path.substr(0, slash));
    return storage;
}

// Read-only as the user sees it. Root may write anything, so for root the mode bits
// alone decide: a file with no write bit at all is read-only, as Wine shows it.
bool IsReadOnly(int dirFd, const char* name, const struct stat& st)
{
    if (::geteuid() == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return ::faccessat(dirFd, name, W_OK, AT_EACCESS) != 0 && errno != ENOENT;
}

std::uint32_t AttributesOf(const struct stat& st, std::string_view name, bool readOnly)
{
    std::uint32_t a = S_ISDIR(st.st_mode) ? attr::Directory : attr::Archive;
    if (IsHiddenName(name))
        a |= attr::Hidden;
    if (readOnly)
        a |= attr::ReadOnly;
    return a;
}

WinError StatPath(std::string_view path, std::string& posix, struct stat& st)
{
    if (WinError e = ToPosixPath(path, posix); e != err::Success)
        return e;
    if (::stat(posix.c_str(), &st) != 0)
        return posix::PathError(posix, errno);
    return err::Success;
}

// Where create-always must refuse before touching anything: a folder of that name,
// or a read-only file.
WinError RefuseExisting(const std::string& posix)
{
    struct stat st {};
    if (::stat(posix.c_str(), &st) != 0)
        return err::Success;
    if (S_ISDIR(st.st_mode) || IsReadOnly(AT_FDCWD, posix.c_str(), st))
        return err::AccessDenied;
    return err::Success;
}

// The next name for a temporary file: `pattern` with its last six characters replaced,
// as mkostemp() does. The names come from a per-thread sequence mixed with the clock, so
// a forked process does not keep meeting its parent's names.
std::string NextTemporaryName(std::string pattern)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::uint64_t state = reinterpret_cast<std::uintptr_t>(&state);
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    state += 0x9E3779B97F4A7C15u ^ static_cast<std::uint64_t>(now.tv_nsec);
    std::uint64_t z = state; // splitmix64
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    for (std::size_t i = pattern.size() - 6; i < pattern.size(); ++i, z /= 62)
        pattern[i] = Letters[z % 62];
    return pattern;
}

WinError CloseFd(FileIo& io, int fd)
{
    // Linux releases the descriptor even when close() reports an error: never retry.
    return io.Close(fd) == 0 || errno == EINTR ? err::Success : WinErrorFromErrno(errno);
}

} // namespace

std::uint32_t GetFileAttributes(std::string_view path, WinError* error)
{
    std::string posix;
    struct stat st {};
    if (const WinError e = StatPath(path, posix, st); e != err::Success) {
        if (error)
            *error = e;
        return attr::Invalid;
    }
    if (error)
        *error = err::Success;
    // A drive's root is never hidden, whatever the name of the folder it stands for.
    std::string full;
    GetFullPathName(path, full);
    const std::string_view name = full.size() <= 3 ? std::string_view() : BaseName(posix);
    return AttributesOf(st, name, IsReadOnly(AT_FDCWD, posix.c_str(), st));
}

std::int32_t FileAge(std::string_view path)
{
    std::string posix;
    struct stat st {};
    if (StatPath(path, posix, st) != err::Success || S_ISDIR(st.st_mode))
        return -1;
    std::tm t{};
    const std::time_t seconds = st.st_mtim.tv_sec;
    if (!::localtime_r(&seconds, &t))
        return -1;
    const int year = t.tm_year + 1900;
    if (year < 1980 || year > 2107)
        return -1;
    const std::uint32_t date = static_cast<std::uint32_t>((year - 1980) * 512 + (t.tm_mon + 1) * 32 + t.tm_mday);
    const std::uint32_t time = static_cast<std::uint32_t>(t.tm_hour * 2048 + t.tm_min * 32 + t.tm_sec / 2);
    return static_cast<std::int32_t>(date << 16 | time);
}

bool GetLastWriteTime(std::string_view path, WriteTime& time)
{
    std::string posix;
    struct stat st {};
    if (StatPath(path, posix, st) != err::Success || S_ISDIR(st.st_mode))
        return false;
    time.seconds = st.st_mtim.tv_sec;
    time.nanoseconds = st.st_mtim.tv_nsec;
    return true;
}

WinError CreateDirectory(std::string_view path, FileIo& io)
{
    std::string posix;
    if (WinError e = ToPosixPath(path, posix); e != err::Success)
        return e;
    if (io.MakeFolder(posix.c_str(), 0777) == 0)
        return err::Success;
    const int e = errno;
    // Only one level is made: a missing parent is a missing path, never a missing file.
    if (e == ENOENT || e == ENOTDIR)
        return err::PathNotFound;
    return WinErrorFromErrno(e);
}

WinError FindFiles(std::string_view folder, std::vector<FindData>& entries, std::uint32_t needed)
{
    entries.clear();
    std::string posix;
    if (WinError e = ToPosixPath(folder, posix); e != err::Success)
        return e;
    DIR* dir = ::opendir(posix.c_str());
    if (!dir)
        return posix::FolderError(posix, errno);
    const int dirFd = ::dirfd(dir);
    const bool wantReadOnly = (needed & attr::ReadOnly) != 0;
    entries.reserve(256);
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        std::uint32_t a = 0;
        const bool known = e->d_type == DT_DIR || e->d_type == DT_REG;
        if (known && !wantReadOnly) {
            a = e->d_type == DT_DIR ? attr::Directory : attr::Archive;
        } else {
            struct stat st {};
            // A link is shown as what it points to; a broken one as a file.
            if (::fstatat(dirFd, name, &st, 0) != 0 && ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone since readdir named it
            a = S_ISDIR(st.st_mode) ? attr::Directory : attr::Archive;
            if (wantReadOnly && IsReadOnly(dirFd, name, st))
                a |= attr::ReadOnly;
        }
        if (name[0] == '.')
            a |= attr::Hidden;
        entries.push_back(FindData{name, a});
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        entries.clear();
        return WinErrorFromErrno(readError);
    }
    return err::Success;
}

long File::Read(void* buffer, std::size_t size)
{
    if (!handle_.IsValid()) {
        lastError_ = err::InvalidParameter;
        return -1;
    }
    for (;;) {
        const ssize_t n = io_->Read(handle_.Get(), buffer, size);
        if (n >= 0)
            return static_cast<long>(n);
        if (errno != EINTR) {
            lastError_ = WinErrorFromErrno(errno);
            return -1;
        }
    }
}

long File::Write(const void* buffer, std::size_t size)
{
    if (!handle_.IsValid()) {
        lastError_ = err::InvalidParameter;
        return -1;
    }
    if (!posix::WriteAll(*io_, handle_.Get(), buffer, size)) {
        lastError_ = WinErrorFromErrno(errno);
        return -1;
    }
    return static_cast<long>(size);
}

void File::Abandon()
{
    if (!tempPath_.empty())
        posix::AbandonReplacement(*io_, handle_.Release(), tempPath_);
    else if (handle_.IsValid())
        io_->Close(handle_.Release());
    sizeAtOpen_ = -1;
    tempPath_.clear();
    finalPath_.clear();
}

WinError File::Close()
{
    if (!tempPath_.empty()) {
        Abandon(); // a replacement closed without Commit() is given up
        return err::Success;
    }
    if (!handle_.IsValid())
        return err::Success;
    const WinError e = CloseFd(*io_, handle_.Release());
    if (e != err::Success)
        lastError_ = e;
    return e;
}

WinError File::Commit()
{
    if (tempPath_.empty())
        return Close();
    // A write that failed left the new content short: it must never replace the old.
    if (lastError_ != err::Success) {
        const WinError e = lastError_;
        Abandon();
        return e;
    }
    // No flush to the disk first: a copy costs what cp costs, and the rename alone
    // already makes every reader see the old content or the whole new one.
    const WinError e = posix::CommitReplacement(*io_, handle_.Release(), tempPath_, finalPath_,
                                                posix::Durability::Renamed);
    tempPath_.clear();
    Abandon();
    if (e != err::Success)
        lastError_ = e;
    return e;
}

WinError OpenForSharedRead(std::string_view path, File& file, FileIo& io)
{
    file.Abandon();
    file.io_ = &io;
    std::string posix;
    if (WinError e = ToPosixPath(path, posix); e != err::Success)
        return e;
    // Non-blocking, so that a pipe of that name cannot hang the open.
    const int fd = io.Open(posix.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0)
        return posix::PathError(posix, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder, and anything that is not a plain file (pipes, devices): nothing a
        // copy could read to an end.
        io.Close(fd);
        return err::AccessDenied;
    }
    // A read lease cannot be had while anyone holds the file open for writing. Where
    // leases are not to be had at all (another owner, a file system without them),
    // the file is read anyway.
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    } else if (errno == EAGAIN || errno == EBUSY) {
        io.Close(fd);
        return err::SharingViolation;
    }
    ::fcntl(fd, F_SETFL, 0); // O_NONBLOCK was the only one of its flags set
    file.handle_.Reset(fd);
    file.lastError_ = err::Success;
    file.sizeAtOpen_ = st.st_size;
    file.timeAtOpen_ = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    return err::Success;
}

namespace {

// What creating a file of that name needs first, for both ways of creating: the
// POSIX name, refusing a folder or read-only file there, and a name that ends in a
// separator ("D:\Scn\new\" names no file).
WinError CreationTarget(std::string_view path, std::string& posix)
{
    if (WinError e = ToPosixPath(path, posix); e != err::Success)
        return e;
    if (WinError e = RefuseExisting(posix); e != err::Success)
        return e;
    return posix.back() == '/' ? err::InvalidName : err::Success;
}

} // namespace

WinError CreateAlways(std::string_view path, File& file, FileIo& io)
{
    file.Abandon();
    file.io_ = &io;
    std::string posix;
    if (WinError e = CreationTarget(path, posix); e != err::Success)
        return e;
    const int fd = io.Open(posix.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return posix::PathError(posix, errno);
    file.handle_.Reset(fd);
    file.lastError_ = err::Success;
    return err::Success;
}

WinError CreateReplacement(std::string_view path, File& file, FileIo& io)
{
    file.Abandon();
    file.io_ = &io;
    std::string posix;
    if (WinError e = CreationTarget(path, posix); e != err::Success)
        return e;
    // Writing to a link writes to the file it points to, as opening it would; the
    // link itself stays.
    struct stat link {};
    char resolved[PATH_MAX];
    if (::lstat(posix.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && ::realpath(posix.c_str(), resolved))
        posix = resolved;
    std::string parentStorage;
    const std::string parent(ParentOf(posix, parentStorage));
    struct stat st {};
    if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return err::PathNotFound;

    // ".name.XXXXXX", hidden; a long name is shortened (at a character boundary) so
    // that the temporary name stays within the 255 bytes a name may have.
    std::string_view name = BaseName(posix);
    std::size_t keep = std::min<std::size_t>(name.size(), 200);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    const std::string pattern = (parent == "/" ? "" : parent) + "/." + std::string(name.substr(0, keep)) + ".XXXXXX";
    // The mode open() gives any new file (0666 less the umask, or the folder's default
    // ACL), so that nothing has to read the umask and set the mode afterwards.
    std::string temp;
    const int fd = posix::CreateTemporary(
        io, [&pattern] { return NextTemporaryName(pattern); }, 0666, temp);
    if (fd < 0)
        return posix::PathError(posix, errno);
    file.handle_.Reset(fd);
    file.lastError_ = err::Success;
    file.tempPath_ = std::move(temp);
    file.finalPath_ = std::move(posix);
    return err::Success;
}

WinError DeleteFile(std::string_view path)
{
    std::string posix;
    if (WinError e = ToPosixPath(path, posix); e != err::Success)
        return e;
    struct stat st {};
    if (::lstat(posix.c_str(), &st) != 0)
        return posix::PathError(posix, errno);
    // Windows deletes neither a folder nor a read-only file through DeleteFile.
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && IsReadOnly(AT_FDCWD, posix.c_str(), st)))
        return err::AccessDenied;
    if (::unlink(posix.c_str()) != 0)
        return posix::PathError(posix, errno);
    return err::Success;
}

} // namespace platform

namespace platform {

WinError AppendToNativeFile(const std::string& nativePath, std::string_view text, FileIo& io)
{
    const int fd = io.Open(nativePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return posix::PathError(nativePath, errno);
    // O_APPEND and a single write: another process's entry never lands inside this one.
    WinError result = posix::WriteAll(io, fd, text.data(), text.size()) ? err::Success : WinErrorFromErrno(errno);
    if (io.Close(fd) != 0 && result == err::Success)
        result = WinErrorFromErrno(errno);
    return result;
}

} // namespace platform
