#include "platform/WinError.h"

#include <cerrno>

namespace platform {

int WinErrorFromErrno(int e)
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
    default: return err::GenFailure;
    }
}

} // namespace platform
