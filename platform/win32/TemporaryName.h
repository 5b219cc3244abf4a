#pragma once
// Names for the temporary files written beside a file before they replace it.
#include <string>

namespace platform::win32 {

// "<path>.<process>.<n>.tmp": unique within this process, and telling which process
// made it, so that one left behind by a process that no longer runs can be known.
std::wstring TemporaryNameBeside(const std::wstring& path);

} // namespace platform::win32
