#include "platform/FileWatch.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/SystemApi.h"
#include "platform/win32/Wide.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr DWORD Filtre = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE |
                         FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_CREATION;

} // namespace

struct FileWatch::State {
    NativeHandle folder; // the folder, opened for listing, overlapped
    NativeHandle event; // signalled when a read of its changes completes
    OVERLAPPED overlapped{};
    bool pending = false; // a read is under way
    std::vector<DWORD> buffer = std::vector<DWORD>(16384 / sizeof(DWORD));
    std::wstring name;

    // Asks for the next changes; false when the system refuses.
    bool Read()
    {
        overlapped = OVERLAPPED{};
        overlapped.hEvent = event.Get();
        pending = ::ReadDirectoryChangesW(folder.Get(), buffer.data(),
                                          static_cast<DWORD>(buffer.size() * sizeof(DWORD)), FALSE, Filtre, nullptr,
                                          &overlapped, nullptr) != 0;
        return pending;
    }
    // Ends the read under way, which must not complete into a buffer already freed.
    void Stop()
    {
        if (pending) {
            ::CancelIoEx(folder.Get(), &overlapped);
            DWORD bytes = 0;
            ::GetOverlappedResult(folder.Get(), &overlapped, &bytes, TRUE);
            pending = false;
        }
        folder.Reset();
        event.Reset();
    }
};

FileWatch::FileWatch() : state_(std::make_unique<State>()) {}

FileWatch::~FileWatch() { state_->Stop(); }

WinError FileWatch::Watch(std::string_view path)
{
    state_->Stop();
    std::string full;
    if (const WinError e = GetFullPathName(path, full); e != err::Success)
        return e;
    const std::string_view name = ExtractFileName(full);
    if (name.empty())
        return err::InvalidName;
    std::string folderPath(ExtractFilePath(full));
    if (folderPath.size() > 3 && folderPath.back() == '\\')
        folderPath.pop_back();
    // A file in the folder's place, or no folder: the file's path leads nowhere.
    WinError why = err::Success;
    const std::uint32_t attributes = GetFileAttributes(folderPath, &why);
    if (attributes == attr::Invalid)
        return why == err::FileNotFound ? err::PathNotFound : why;
    if (!(attributes & attr::Directory))
        return err::PathNotFound;
    const std::wstring folder = win32::SystemPath(folderPath);
    NativeHandle handle(::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    if (handle.Get() == INVALID_HANDLE_VALUE) {
        handle.Release();
        return static_cast<WinError>(::GetLastError());
    }
    NativeHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event.IsValid())
        return static_cast<WinError>(::GetLastError());
    state_->folder = std::move(handle);
    state_->event = std::move(event);
    state_->name = win32::Wide(name);
    if (!state_->Read()) {
        const DWORD e = ::GetLastError();
        state_->Stop();
        // A file in the folder's place opens, but cannot be watched.
        return e == ERROR_INVALID_PARAMETER || e == ERROR_DIRECTORY ? err::PathNotFound : static_cast<WinError>(e);
    }
    return err::Success;
}

bool FileWatch::IsWatching() const { return state_->folder.IsValid(); }

Waitable FileWatch::Changes() const { return state_->event.Get(); }

bool FileWatch::Drain()
{
    State& s = *state_;
    if (!s.folder.IsValid() || !s.pending || ::WaitForSingleObject(s.event.Get(), 0) != WAIT_OBJECT_0)
        return false;
    DWORD bytes = 0;
    const bool done = ::GetOverlappedResult(s.folder.Get(), &s.overlapped, &bytes, FALSE) != 0;
    s.pending = false;
    // Nothing in the buffer: more changes came than it holds, and were lost.
    bool concerne = !done || bytes == 0;
    const char* at = reinterpret_cast<const char*>(s.buffer.data());
    for (DWORD offset = 0; done && bytes > 0;) {
        FILE_NOTIFY_INFORMATION note;
        std::memcpy(&note, at + offset, sizeof note);
        std::wstring name(note.FileNameLength / sizeof(WCHAR), L'\0');
        std::memcpy(name.data(), at + offset + offsetof(FILE_NOTIFY_INFORMATION, FileName), note.FileNameLength);
        if (::CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()), s.name.c_str(),
                                   static_cast<int>(s.name.size()), TRUE) == CSTR_EQUAL)
            concerne = true;
        if (note.NextEntryOffset == 0)
            break;
        offset += note.NextEntryOffset;
    }
    ::ResetEvent(s.event.Get());
    if (!s.Read())
        concerne = true; // the folder went away: the name went with it
    return concerne;
}

} // namespace platform
