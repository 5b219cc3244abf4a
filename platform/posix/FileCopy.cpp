#include "platform/Files.h"

#include "platform/WinError.h"
#include "platform/posix/FileIo.h"

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The most one call asks of the kernel: a file takes a handful of calls, and no
// position plus this length can overflow.
constexpr std::size_t KernelStep = std::size_t{1} << 30;

// Repeats one of the kernel's file-to-file copies until it reports the end (true) or
// refuses or fails (false). Either way both positions stand just after the last byte
// it copied, so the next way carries on from there; a real read or write failure
// meets the buffered loop again, which tells which side it was.
template <typename Step>
bool KernelCopy(Step step)
{
    for (;;) {
        const ssize_t n = step();
        if (n > 0)
            continue;
        if (n == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Whether the source, now read to its end, still is the file that was opened: it ended
// where its size then said, and neither its size nor its write time has moved since.
// A file that showed no size (procfs, sysfs) counts as whole if it still shows none and
// its time stands. Sources not opened for a copy are not checked.
bool ReadAsOpened(int fd, std::int64_t sizeAtOpen, const WriteTime& timeAtOpen)
{
    if (sizeAtOpen < 0)
        return true;
    struct stat st {};
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (::fstat(fd, &st) != 0 || end < 0)
        return false;
    const WriteTime now{st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    if (now != timeAtOpen || st.st_size != sizeAtOpen)
        return false;
    return end == sizeAtOpen || sizeAtOpen == 0;
}

} // namespace

CopyResult CopyFileData(File& source, File& destination, CopyMethod method)
{
    if (!source.handle_.IsValid()) {
        source.lastError_ = destination.lastError_ = err::InvalidParameter;
        return CopyResult::ReadFailed;
    }
    if (!destination.handle_.IsValid()) {
        destination.lastError_ = err::InvalidParameter;
        return CopyResult::WriteFailed;
    }
    const int in = source.handle_.Get();
    const int out = destination.handle_.Get();
    FileIo& io = *destination.io_;
    const bool ended = method == CopyMethod::Best && KernelCopy([&] { return io.CopyRange(in, out, KernelStep); });
    if (!ended && method != CopyMethod::ReadWrite)
        KernelCopy([&] { return io.SendFile(out, in, KernelStep); });

    // Whatever the kernel copied, the end counts only once a read agrees: some kernels
    // report it at once for files that show no size (procfs, sysfs). The small first
    // read keeps the usual case, where it finds the end, free of any allocation.
    char first[512];
    std::unique_ptr<char[]> buffer;
    char* into = first;
    std::size_t size = sizeof first;
    for (;;) {
        const long n = source.Read(into, size);
        if (n < 0) {
            destination.lastError_ = source.lastError_;
            return CopyResult::ReadFailed;
        }
        if (n == 0) {
            if (ReadAsOpened(in, source.sizeAtOpen_, source.timeAtOpen_))
                return CopyResult::Done;
            source.lastError_ = destination.lastError_ = err::ReadFault;
            return CopyResult::ReadFailed;
        }
        if (destination.Write(into, static_cast<std::size_t>(n)) != n)
            return CopyResult::WriteFailed;
        if (!buffer) {
            buffer = std::make_unique_for_overwrite<char[]>(CopyBufferSize);
            into = buffer.get();
            size = CopyBufferSize;
        }
    }
}

} // namespace platform
