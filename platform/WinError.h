#pragma once
// Windows system error codes (failures/WinError.h), as the platform layer gives them.
// Every POSIX errno is translated in one place: WinErrorFromErrno().
#include "failures/WinError.h"

namespace platform {

using failures::WinError;
namespace err = failures::err;

// The Windows code for a POSIX errno. ENOENT gives err::FileNotFound; callers that can
// tell a missing parent apart turn it into err::PathNotFound (see MissingPathError).
// An errno with no Windows twin gives an own code (failures::IsOwnCode) that keeps it:
// reported as err::GenFailure, and PosixErrnoOf() gives it back.
WinError WinErrorFromErrno(int posixErrno);

// The errno an own code keeps, or 0 for any other code.
int PosixErrnoOf(WinError code);

} // namespace platform
