#pragma once
// The Win32 calls behind platform::FileIo (platform/FileIo.h). Every call behaves as the
// Windows function it is named after: on failure it returns FALSE (INVALID_HANDLE_VALUE
// from CreateFileW) and sets the thread's last error, which GetLastError() reads.
#include "platform/FileIo.h"
#include "platform/win32/SystemApi.h"

namespace platform {

class FileIo {
public:
    virtual ~FileIo() = default;
    virtual HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                               DWORD disposition, DWORD flags, HANDLE templateFile) = 0;
    virtual BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* done, OVERLAPPED* overlapped) = 0;
    virtual BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* done, OVERLAPPED* overlapped) = 0;
    virtual BOOL FlushFileBuffers(HANDLE file) = 0;
    virtual BOOL CloseHandle(HANDLE handle) = 0;
    virtual BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags) = 0;
    virtual BOOL DeleteFileW(const wchar_t* path) = 0;
    virtual BOOL CreateDirectoryW(const wchar_t* path, SECURITY_ATTRIBUTES* security) = 0;
};

// Passes every call on to `target`; a wrapper overrides only the calls it changes.
class FileIoWrapper : public FileIo {
public:
    explicit FileIoWrapper(FileIo& target) : target_(target) {}
    HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD disposition,
                       DWORD flags, HANDLE templateFile) override
    {
        return target_.CreateFileW(path, access, share, security, disposition, flags, templateFile);
    }
    BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* done, OVERLAPPED* overlapped) override
    {
        return target_.ReadFile(file, buffer, size, done, overlapped);
    }
    BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* done, OVERLAPPED* overlapped) override
    {
        return target_.WriteFile(file, buffer, size, done, overlapped);
    }
    BOOL FlushFileBuffers(HANDLE file) override { return target_.FlushFileBuffers(file); }
    BOOL CloseHandle(HANDLE handle) override { return target_.CloseHandle(handle); }
    BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags) override
    {
        return target_.MoveFileExW(from, to, flags);
    }
    BOOL DeleteFileW(const wchar_t* path) override { return target_.DeleteFileW(path); }
    BOOL CreateDirectoryW(const wchar_t* path, SECURITY_ATTRIBUTES* security) override
    {
        return target_.CreateDirectoryW(path, security);
    }
    FileIo& Target() const { return target_; }

private:
    FileIo& target_;
};

} // namespace platform
