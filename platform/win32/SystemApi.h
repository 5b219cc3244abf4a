#pragma once
// <windows.h> for the Win32 implementation, without the macros that would rename the
// platform layer's own functions (GetFullPathName -> GetFullPathNameW and the like):
// the wide calls are named explicitly here.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef CreateDirectory
#undef DeleteFile
#undef GetCurrentDirectory
#undef GetFileAttributes
#undef GetFullPathName
#undef GetPrivateProfileString
#undef SetCurrentDirectory
#undef WritePrivateProfileString
