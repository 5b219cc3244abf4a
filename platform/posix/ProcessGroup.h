#pragma once
// Signalling what a started program runs in its process group, Wine's own programs
// excepted. A Windows program's first start in a prefix also starts Wine's start-up
// program (wineboot.exe) in its group; killed half-way, it leaves the prefix's server
// waiting for a start-up that never ends, and every later program of the prefix blocks
// with it for minutes.
#include <string_view>
#include <sys/types.h>

namespace platform::posix {

// Whether a process's command line (/proc/PID/cmdline: NUL-separated arguments) is one of
// Wine's own programs: those of the prefix's Windows folder (C:\windows\system32\...),
// after the loaders and the emulator that may run it (wine, wine64, their preloaders,
// qemu-i386), and Wine's server (wineserver64, or the shell running the wineserver script
// that starts it).
bool IsWineOwnProgram(std::string_view cmdline);

// Sends `sig` to every process of process group `group` but Wine's own programs (and to
// `group` itself, its leader, in any case). A member caught between its fork and its
// program (still carrying its parent's or the leader's command line, or none in the
// middle of its exec) is judged once it shows its program, within half a second; members
// that have ended already are left alone. Returns how many processes were signalled.
int SignalGroupSparingWine(pid_t group, int sig);

} // namespace platform::posix
