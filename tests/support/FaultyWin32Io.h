#pragma once
// A Windows disk that fails on demand, for the copy, folder creation, the settings files
// and the log's append in the Windows build: a wrapper of the Win32 file calls
// (platform/win32/FileIo.h) that a test hands to the code under test, passing every
// call on unchanged until a rule says otherwise. Rules name the files they hit by a
// folder: every file below it, by its full Windows path (the "\\?\" form, '/' and case
// made no difference). A failure sets the thread's last error to the rule's code, as
// the system would.
#include "platform/win32/FileIo.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class FaultyWin32Io : public platform::FileIoWrapper {
public:
    enum class Call { Create, Read, Write, Flush, Close, Move, Delete, MakeFolder };

    // In front of `target`, the system's own calls unless told.
    explicit FaultyWin32Io(platform::FileIo& target = platform::SystemFileIo());
    FaultyWin32Io(const FaultyWin32Io&) = delete;
    FaultyWin32Io& operator=(const FaultyWin32Io&) = delete;

    // A full disk: files below `folder` take `room` more bytes in all; a WriteFile that
    // does not fit in what is left stores nothing and fails with ERROR_DISK_FULL.
    void Full(const std::filesystem::path& folder, std::uint64_t room = 0);
    // A read-only medium: opening a file below `folder` for writing or creating it,
    // moving a file to or from there, deleting one there and making a folder there
    // fail with ERROR_WRITE_PROTECT.
    void ReadOnly(const std::filesystem::path& folder);
    // Every later `call` on a file below `folder` (any file when empty) fails with
    // `error`. A failing CloseHandle still closes the handle, as a late write error
    // of a network disk does.
    void Fail(Call call, DWORD error, const std::filesystem::path& folder = {});

    HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD disposition,
                       DWORD flags, HANDLE templateFile) override;
    BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* done, OVERLAPPED* overlapped) override;
    BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* done, OVERLAPPED* overlapped) override;
    BOOL FlushFileBuffers(HANDLE file) override;
    BOOL CloseHandle(HANDLE handle) override;
    BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags) override;
    BOOL DeleteFileW(const wchar_t* path) override;
    BOOL CreateDirectoryW(const wchar_t* path, SECURITY_ATTRIBUTES* security) override;

private:
    struct Rule {
        enum class Kind { Full, ReadOnly, Fail } kind;
        std::wstring folder; // as Key() gives it; empty: every file
        DWORD error = 0;
        Call call = Call::Create;
        std::uint64_t room = 0;
    };
    // With the lock held: the first rule of that kind (and, for Fail, that call) that holds `path`; null when none does.
    Rule* Find(Rule::Kind kind, const std::wstring& path, Call call = Call::Create);
    // The code a Fail rule, or for the calls that change the medium the read-only one,
    // refuses `call` on `path` with (or on `other`, the second path of a move);
    // ERROR_SUCCESS when none does. Takes the lock itself.
    DWORD Refusal(Call call, const std::wstring& path, const std::wstring& other = {});
    // The path a handle was opened with ("" when not through this one). Takes the lock itself.
    std::wstring PathOf(HANDLE handle) const;

    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::map<HANDLE, std::wstring> open_;
};

} // namespace testsupport
