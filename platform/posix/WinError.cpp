#include "platform/WinError.h"

#include "platform/Paths.h"
#include "platform/posix/PosixErrors.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform {

WinError WinErrorFromErrno(int e)
{
    switch (e) {
    case 0: return err::Success;
    case ENOENT: return err::FileNotFound;
    case ENOTDIR: return err::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return err::AccessDenied;
    case EEXIST: return err::AlreadyExists;
    case ENOTEMPTY: return err::DirNotEmpty;
    case ENOSPC:
    case EDQUOT: return err::DiskFull;
    case EROFS: return err::WriteProtect;
    case ENAMETOOLONG: return err::FilenameExcedRange;
    case EMFILE:
    case ENFILE: return err::TooManyOpenFiles;
    case ENOMEM: return err::NotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN: return err::SharingViolation;
    case EINVAL: return err::InvalidParameter;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return err::NotReady;
    case EILSEQ: return err::InvalidName;
    default: return static_cast<WinError>(failures::OwnCodeBit | e);
    }
}

int PosixErrnoOf(WinError code)
{
    return failures::IsOwnCode(code) ? static_cast<int>(code) & ~failures::OwnCodeBit : 0;
}

namespace posix {

WinError PathError(const std::string& posixPath, int e)
{
    if (e == ENOENT)
        return MissingPathError(posixPath);
    return WinErrorFromErrno(e);
}

WinError FolderError(const std::string& posixPath, int e)
{
    if (e == ENOTDIR) {
        std::string path = posixPath;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            return err::Directory;
    }
    return PathError(posixPath, e);
}

} // namespace posix
} // namespace platform
