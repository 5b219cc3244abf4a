#pragma once
// Windows system error codes, the common language of failures across the program.
// Every POSIX errno is translated in one place: WinErrorFromErrno().

namespace platform {

namespace err {
inline constexpr int Success = 0;
inline constexpr int FileNotFound = 2;        // last element of the path missing
inline constexpr int PathNotFound = 3;        // a folder further up missing, or no such drive
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int NotEnoughMemory = 8;
inline constexpr int InvalidData = 13;        // the data cannot be stored in a form that reads back
inline constexpr int InvalidDrive = 15;
inline constexpr int WriteProtect = 19;       // read-only medium
inline constexpr int NotReady = 21;           // drive without a medium
inline constexpr int ReadFault = 30;          // what was read is not what the file held
inline constexpr int SharingViolation = 32;   // another program has the file open
inline constexpr int HandleEof = 38;
inline constexpr int FileExists = 80;
inline constexpr int InvalidParameter = 87;
inline constexpr int DiskFull = 112;
inline constexpr int InvalidName = 123;       // not a valid Windows name
inline constexpr int DirNotEmpty = 145;
inline constexpr int AlreadyExists = 183;
inline constexpr int FilenameExcedRange = 206;
inline constexpr int Directory = 267;         // a file where a folder is expected
inline constexpr int GenFailure = 31;
} // namespace err

// The Windows code for a POSIX errno. ENOENT gives FileNotFound; callers that can
// tell a missing parent apart turn it into PathNotFound (see MissingPathError).
int WinErrorFromErrno(int posixErrno);

} // namespace platform
