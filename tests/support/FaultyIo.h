#pragma once
// A disk that fails on demand, for the copy, folder creation and the settings files:
// a wrapper of the POSIX file calls (platform/posix/FileIo.h) that a test hands to the
// code under test, passing every call on unchanged until a rule says otherwise. Rules
// name the files they hit by a folder: every file below it, by the POSIX path the
// program opened it under. A kernel copy (copy_file_range, sendfile) counts as a read
// of its source and a write of its destination, so both files of a copy are opened
// through the same FaultyIo.
#include "failures/WinError.h"
#include "platform/posix/FileIo.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class FaultyIo : public platform::FileIoWrapper {
public:
    enum class Call { Open, Read, Write, CopyRange, SendFile, Sync, Close, Rename, Unlink, MakeFolder };

    // In front of `target`, the system's own calls unless told.
    explicit FaultyIo(platform::FileIo& target = platform::SystemFileIo());
    FaultyIo(const FaultyIo&) = delete;
    FaultyIo& operator=(const FaultyIo&) = delete;

    // A full disk: files below `folder` take `room` more bytes in all; the write that
    // reaches the limit is cut short there and every later one fails with ENOSPC.
    void Full(const std::filesystem::path& folder, std::size_t room = 0);
    // A read-only medium: opening a file below `folder` to write or create it,
    // renaming or removing one there and making a folder there fail with EROFS.
    void ReadOnly(const std::filesystem::path& folder);
    // Every later `call` on a file below `folder` (any file when empty) fails with
    // `error`, whatever the call would have done. Failing Read or Write fails the kernel
    // copies from or to that file as well (EIO: a bad sector, a failing disk).
    void Fail(Call call, int error, const std::filesystem::path& folder = {});

    // How many times `call` has been made through this one.
    int Count(Call call) const;

    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* buffer, std::size_t size) override;
    ssize_t CopyRange(int in, int out, std::size_t size) override;
    ssize_t SendFile(int out, int in, std::size_t size) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    int MakeFolder(const char* path, mode_t mode) override;

private:
    struct Rule {
        enum class Kind { Full, ReadOnly, Fail } kind;
        std::string folder;
        int error = 0;
        Call call = Call::Open;
        std::size_t room = 0;
    };
    // The first rule of that kind that holds the path; null when none does.
    Rule* Find(Rule::Kind kind, const std::string& path, Call call = Call::Open);
    std::string PathOf(int fd) const;
    // Counts the call; true (errno set) when a Fail rule or the read-only medium refuses it.
    bool Refused(Call call, const std::string& path, const std::string& other = {});
    // How much of `size` the full disk lets through to `path`; 0 with errno ENOSPC.
    std::size_t Room(const std::string& path, std::size_t size);
    void Used(const std::string& path, ssize_t written);
    // True (errno set) when a Read rule holds `from` or a Write rule holds `to`.
    bool KernelCopyFails(const std::string& from, const std::string& to);
    // A kernel copy of `size` bytes by `copy`, under the rules for `call`, reads and writes.
    template <typename Copy>
    ssize_t KernelCopy(Call call, int in, int out, std::size_t size, Copy copy);

    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::map<int, std::string> open_;
    std::map<Call, int> counts_;
};

// A row of a table of disk failures: the call made to fail, with which errno, and the
// Windows code the program is to report for it.
struct FaultCase {
    const char* why;
    FaultyIo::Call call;
    int error;
    failures::WinError code; // as Windows reports it (failures::AsWindowsReports)
};

} // namespace testsupport
