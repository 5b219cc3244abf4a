#pragma once
// The POSIX calls behind platform::FileIo (platform/FileIo.h). Every call behaves as
// the POSIX function it is named after: on failure it returns -1 and sets errno.
// Nothing retries on EINTR here; the callers do.
#include "platform/FileIo.h"

#include <cstddef>
#include <sys/types.h>

namespace platform {

class FileIo {
public:
    virtual ~FileIo() = default;
    virtual int Open(const char* path, int flags, mode_t mode) = 0; // open()
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0; // read()
    virtual ssize_t Write(int fd, const void* buffer, std::size_t size) = 0; // write()
    // copy_file_range() and sendfile() from the current positions of both descriptors.
    virtual ssize_t CopyRange(int in, int out, std::size_t size) = 0;
    virtual ssize_t SendFile(int out, int in, std::size_t size) = 0;
    virtual int Sync(int fd) = 0; // fsync()
    virtual int Close(int fd) = 0; // close()
    virtual int Rename(const char* from, const char* to) = 0; // rename()
    virtual int Unlink(const char* path) = 0; // unlink()
    virtual int MakeFolder(const char* path, mode_t mode) = 0; // mkdir()
};

// Passes every call on to `target`; a wrapper overrides only the calls it changes.
class FileIoWrapper : public FileIo {
public:
    explicit FileIoWrapper(FileIo& target) : target_(target) {}
    int Open(const char* path, int flags, mode_t mode) override { return target_.Open(path, flags, mode); }
    ssize_t Read(int fd, void* buffer, std::size_t size) override { return target_.Read(fd, buffer, size); }
    ssize_t Write(int fd, const void* buffer, std::size_t size) override { return target_.Write(fd, buffer, size); }
    ssize_t CopyRange(int in, int out, std::size_t size) override { return target_.CopyRange(in, out, size); }
    ssize_t SendFile(int out, int in, std::size_t size) override { return target_.SendFile(out, in, size); }
    int Sync(int fd) override { return target_.Sync(fd); }
    int Close(int fd) override { return target_.Close(fd); }
    int Rename(const char* from, const char* to) override { return target_.Rename(from, to); }
    int Unlink(const char* path) override { return target_.Unlink(path); }
    int MakeFolder(const char* path, mode_t mode) override { return target_.MakeFolder(path, mode); }
    FileIo& Target() const { return target_; }

private:
    FileIo& target_;
};

} // namespace platform
