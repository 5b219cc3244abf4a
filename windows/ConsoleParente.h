#pragma once
// What a program of the Windows "windows" subsystem must do itself to behave on a command
// line as a console program does: take its parent's console for what it prints, and read
// its arguments as Unicode. Elsewhere the arguments are already UTF-8 and the terminal is
// already there.
#include <string>
#include <vector>

namespace windows {

#ifdef _WIN32
// Standard output and error that the parent did not redirect go to the parent's console,
// when it has one, written as UTF-8; those it redirected (a pipe, a file) are kept.
void AttacheConsoleParente();

// The arguments from the wide command line, as UTF-8, the program's name first.
std::vector<std::string> ArgumentsUtf8(int argc, char* argv[]);
#else
inline void AttacheConsoleParente() {}

inline std::vector<std::string> ArgumentsUtf8(int argc, char* argv[])
{
    return std::vector<std::string>(argv, argv + argc);
}
#endif

} // namespace windows
