#pragma once
// "Notepad.exe" on this system: the desktop's plain-text editor.
#include "platform/posix/Spawn.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

// "Notepad" or "Notepad.exe" without a folder, in any letter case.
bool IsNotepad(std::string_view program);

// The graphical editors looked for on $PATH when the desktop names none, in order.
const std::vector<std::string_view>& EditorCandidates();

// The desktop's default application for text/plain as `xdg-mime` names it
// (a "*.desktop" id), or "" when there is no xdg-mime, no answer or an odd one.
std::string DesktopDefaultEditor();

// The .desktop file of that id in $XDG_DATA_HOME/applications, then in each of
// $XDG_DATA_DIRS/applications; "" when none holds it.
std::string FindDesktopFile(std::string_view id);

// The command that opens `document` (as the user passed it, may be empty) in the
// editor: the desktop default through `gio launch` (or `gtk-launch`), else the first
// editor of EditorCandidates() on $PATH, else `wine notepad`. With a `line` above 0,
// the editor is told the line (and the column, above 0, where it takes one): a desktop
// default whose entry runs an editor that knows lines (common::KnowsLines) is run
// directly, found as its entry names it, and an editor of the list with its line
// arguments; other editors open the document alone. Returns nothing, or
// shell::FileNotFound when there is none. cmd.directory is left to the caller.
std::optional<ShellResult> TextEditorCommand(std::string_view document, Command& cmd, int line = 0, int column = 0);

} // namespace platform::posix
