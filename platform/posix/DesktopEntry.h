#pragma once
// What a desktop entry (a ".desktop" file) runs.
#include <string>

namespace platform::posix {

// The program of the entry's Exec key in its [Desktop Entry] group: the first word of the
// command, its quotes and escapes undone ("/usr/share/code/code" for
// `Exec="/usr/share/code/code" --new-window %F`). "" when the file cannot be read, has
// no such key, or the word is empty or a field code.
std::string DesktopExecProgram(const std::string& desktopFile);

} // namespace platform::posix
