#pragma once
// The user's folders as Windows names them: the environment variable when it holds a
// full path, else the shell's known folder.
#include <string>

#include <guiddef.h>

namespace platform::win32 {

// The folder in UTF-8 without a trailing '\', "" when neither source knows it.
std::string KnownFolder(const wchar_t* variable, const GUID& knownFolder);

} // namespace platform::win32
