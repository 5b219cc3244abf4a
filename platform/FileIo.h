#pragma once
// The seam between the file calls and the disk: the object through which the copy
// (File, CopyFileData), folder creation, the settings files and the log's append make
// their low-level calls. Each system defines FileIo as the set of its own calls, each
// behaving as the system function it is named after (platform/posix/FileIo.h: open,
// write, rename...; platform/win32/FileIo.h: CreateFileW, WriteFile, MoveFileExW...),
// with a FileIoWrapper that passes every call on. Code that reaches the disk takes the
// seam as a parameter that defaults to the system's own, or keeps the one it was given
// (a File keeps the seam it was opened with), so a test hands it a wrapper that makes a
// chosen call fail as a full, read-only or failing disk would. There is no process-wide
// seam: what is not handed one uses the system's.
namespace platform {

class FileIo;

// The system's own calls.
FileIo& SystemFileIo();

} // namespace platform
