#pragma once
// Files and folders in Windows terms: attributes, DOS time stamps, folder creation and
// listing, and the file handles the copy uses. Paths are Windows paths; every call
// returns or reports Windows error codes (WinError).
// On Windows the attributes are the system's own (limited to the bits below): Hidden
// and Archive are then whatever the file system records, not derived from the name.
#include "platform/FileIo.h"
#include "platform/NativeHandle.h"
#include "platform/WinError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace attr {
inline constexpr std::uint32_t ReadOnly = 0x01;
inline constexpr std::uint32_t Hidden = 0x02; // names beginning with "."
inline constexpr std::uint32_t System = 0x04; // never set here
inline constexpr std::uint32_t Directory = 0x10;
inline constexpr std::uint32_t Archive = 0x20; // every file that is not a folder
inline constexpr std::uint32_t Normal = 0x80; // only when no other bit is set
inline constexpr std::uint32_t Invalid = 0xFFFFFFFF;
} // namespace attr

// Appends `text` to the file at the native path `nativePath` (as UserFolders gives it),
// made when missing, in one append-only write: two processes appending at once never mix
// their texts. Goes through `io`, as the copy does. err::Success or the code.
WinError AppendToNativeFile(const std::string& nativePath, std::string_view text, FileIo& io = SystemFileIo());

// GetFileAttributes: the attributes, or attr::Invalid with *error set to why.
std::uint32_t GetFileAttributes(std::string_view path, WinError* error = nullptr);

// The last-write time packed as a DOS date and time in local time (high 16 bits
// (year-1980)*512 + month*32 + day, low 16 bits hour*2048 + minute*32 + seconds/2),
// or -1 when the name does not exist, names a folder, or its time is outside 1980-2107.
std::int32_t FileAge(std::string_view path);

// The last-write time to the nanosecond, for telling apart two writes within the
// same two seconds. False when the name does not exist or names a folder.
struct WriteTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    friend bool operator==(const WriteTime&, const WriteTime&) = default;
};
bool GetLastWriteTime(std::string_view path, WriteTime& time);

// CreateDirectory: one level (the parent must exist). Returns err::Success or the code:
// err::AlreadyExists (a folder or a file of that name), err::PathNotFound parent
// missing, err::AccessDenied refused, err::WriteProtect read-only medium,
// err::InvalidName invalid name, err::DiskFull disk full. The folder is made through `io`.
WinError CreateDirectory(std::string_view path, FileIo& io = SystemFileIo());

struct FindData {
    std::string name; // as stored on disk
    std::uint32_t attributes = 0;
};

// The entries of a folder (without "." and ".."), unsorted. `needed` names the
// attribute bits the caller must have exactly; Directory, Hidden and Archive always
// are, ReadOnly only when asked for (it costs a stat of each file), so a listing of a
// large folder touches no inode it does not have to. Returns err::Success or the
// folder's code.
WinError FindFiles(std::string_view folder, std::vector<FindData>& entries,
                   std::uint32_t needed = attr::Directory | attr::Hidden | attr::Archive);

class File;

// How CopyFileData moves the bytes. Best lets the system copy from file to file without
// passing the bytes through this process (copy_file_range, else sendfile) and falls
// back, from wherever the copy has got to, to reading and writing through a buffer of
// CopyBufferSize bytes when the system refuses that for these two files (two file
// systems on older kernels, special files such as those of /proc). SendFile and
// ReadWrite start further down that list, so that each way can be exercised anywhere.
// On Windows every method reads and writes through the buffer.
enum class CopyMethod { Best, SendFile, ReadWrite };

inline constexpr std::size_t CopyBufferSize = std::size_t{1} << 20;

// Where CopyFileData stopped.
enum class CopyResult { Done, ReadFailed, WriteFailed };

// Copies everything from `source`'s position to its end into `destination` at its
// position; both positions move on. Returns:
//   Done        - every byte is written;
//   ReadFailed  - reading the source failed: source.LastError() says why; a source
//                 opened by OpenForSharedRead that ended at another size than it had
//                 when opened, or whose size or write time moved during the copy, gives
//                 err::ReadFault (a file that shows no size, such as /proc's, is taken
//                 to its end as long as it still shows none and its time stands);
//   WriteFailed - writing failed: destination.LastError() says why (err::DiskFull for a
//                 full disk).
// After a failure the destination holds an unknown part of the data and keeps the
// failure's code as its LastError(), so Commit() of a replacement puts nothing in place
// and returns that code. A handle that is not open fails its side with
// err::InvalidParameter. Allocates nothing unless it has to fall back to the buffer.
// Each side reads or writes through the seam it was opened with; the system's copies
// from file to file go through the destination's, which is handed both handles.
CopyResult CopyFileData(File& source, File& destination, CopyMethod method = CopyMethod::Best);

// A handle on an open file; closes itself. Reads and writes return the byte count,
// or -1 with LastError() set. Every call on the file, its close and the replacement's
// commit go through the seam (FileIo) it was opened with.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return handle_.IsValid(); }
    long Read(void* buffer, std::size_t size);
    // Writes every byte (retrying short writes); -1 on failure.
    long Write(const void* buffer, std::size_t size);
    // Closes; err::Success or the code of a failure the system reported at close.
    WinError Close();
    WinError LastError() const { return lastError_; }
    // The file's size when OpenForSharedRead opened it; -1 for a file opened otherwise.
    std::int64_t SizeAtOpen() const { return sizeAtOpen_; }

    // For the replacement created by CreateReplacement: renames the new content over
    // the final name. Returns err::Success or the code; the temporary file is gone
    // either way. After a failed Write() or CopyFileData() it puts nothing in place and
    // returns that failure's code.
    WinError Commit();

private:
    friend WinError OpenForSharedRead(std::string_view, File&, FileIo&);
    friend WinError CreateAlways(std::string_view, File&, FileIo&);
    friend WinError CreateReplacement(std::string_view, File&, FileIo&);
    friend CopyResult CopyFileData(File&, File&, CopyMethod);
    // Closes the handle and removes an uncommitted replacement, through the file's seam.
    void Abandon();
    NativeHandle handle_; // none when closed
    FileIo* io_ = &SystemFileIo(); // what the handle was opened with
    WinError lastError_ = err::Success;
    // What a source opened by OpenForSharedRead looked like then (-1: not such a source).
    std::int64_t sizeAtOpen_ = -1;
    WriteTime timeAtOpen_;
    std::string tempPath_; // native path of an uncommitted replacement
    std::string finalPath_; // native path it replaces on Commit
};

// CreateFile for reading with read sharing only, noting the file's size and write
// time for CopyFileData's check: refuses (err::SharingViolation)
// a file another program holds open for writing where the system can tell (a read
// lease; on Windows always, by the share mode); a folder gives err::AccessDenied, a missing name err::FileNotFound or
// err::PathNotFound. The file is opened, then read and closed, through `io`.
WinError OpenForSharedRead(std::string_view path, File& file, FileIo& io = SystemFileIo());

// CreateFile with create-always: empties or creates the file in place, through `io`.
WinError CreateAlways(std::string_view path, File& file, FileIo& io = SystemFileIo());

// Creates the destination's new content as a temporary file in the same folder;
// File::Commit() puts it in place in one step, and a File destroyed or closed without
// Commit() leaves the earlier file untouched and no temporary behind. Fails as
// create-always would: a folder or a read-only file of that name gives
// err::AccessDenied, a missing folder err::PathNotFound. Every step goes through `io`.
WinError CreateReplacement(std::string_view path, File& file, FileIo& io = SystemFileIo());

// DeleteFile: err::Success or the code.
WinError DeleteFile(std::string_view path);

} // namespace platform
