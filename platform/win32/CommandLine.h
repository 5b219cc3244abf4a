#pragma once
// Command lines for CreateProcessW, built so that the program's CommandLineToArgvW (and
// the C runtime's own parsing) gives back exactly the arguments meant.
#include <string>
#include <string_view>

namespace platform::win32 {

// One argument as it must be written on a command line: unchanged when it has no
// blank, tab or quote and is not empty; else between quotes, each quote preceded by a
// backslash, and the backslashes before a quote (or before the closing quote) doubled.
std::wstring QuoteArgument(std::wstring_view argument);

// The program's path, then `parameter` as one argument (nothing when empty).
std::wstring CommandLineOf(std::wstring_view program, std::wstring_view parameter);

} // namespace platform::win32
