#pragma once
// Finding the program ShellExecute is asked for, and how it is run on this system.
#include "platform/Shell.h"
#include "platform/posix/PathText.h"
#include "platform/posix/Spawn.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

// Equal without regard to letter case, as Windows file systems compare names.
bool SameName(std::string_view a, std::string_view b);

// The absolute folders of $PATH in order (relative and empty entries are skipped, so
// the process's current folder is never searched by accident).
std::vector<std::string> PathFolders();

// A helper program (wine, gio, an editor) by its exact name on $PATH, executable;
// its absolute path, or "" when there is none.
std::string FindTool(std::string_view name);

// A regular file named `name` in `folder`: the exact name first, then without regard
// to case; "x" also finds "x.exe", and "x.exe" also finds "x". Returns its path or "".
std::string FindInFolder(const std::string& folder, std::string_view name);

// Finds `program` (a Windows path, or a bare name looked for in `workFolder`, a POSIX
// folder or "", then on $PATH). Returns 0 and the POSIX path, or the shell's code:
// 2 not found, 3 its folder or drive missing.
int ResolveProgram(std::string_view program, const std::string& workFolder, std::string& posixProgram);

// Fills cmd.file, cmd.argv (without the parameters) and cmd.env for the file found:
// ELF or "#!" script with the run bit runs itself, a Windows program (PE header) runs
// through Wine. Returns 0, or 5 (a folder, a device, an ELF file without the run bit,
// unreadable) or 31 with the reason in `problem` (a document or an MS-DOS program, a
// script without the run bit, a Windows program Wine cannot run here). When Wine is
// the problem, cmd still shows what would have been run.
int CommandForProgram(const std::string& posixProgram, Command& cmd, LaunchProblem& problem);

} // namespace platform::posix
