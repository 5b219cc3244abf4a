#pragma once
// Finding the program and the working folder a launch is asked for, as the Windows
// shell finds them, before anything is started.
#include "platform/Shell.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// The working folder as a full path; "" (empty `directory`) means the current one.
// Nothing, or shell::PathNotFound when it is not an existing folder.
std::optional<ShellResult> ResolveFolder(std::string_view directory, std::wstring& folder);

// Finds `program`: a path (relative ones from the current folder), or a bare name
// looked for in `folder` (or the current folder) then on PATH, the name as given, then
// with ".exe" added (or taken off). Nothing and the full path, or shell::FileNotFound,
// shell::PathNotFound (its folder missing), shell::AccessDenied (a folder).
std::optional<ShellResult> ResolveProgram(std::string_view program, const std::wstring& folder, std::wstring& path);

} // namespace platform::win32
