#pragma once
// How each known text editor is told, on its command line, the line and column to open a
// document at. Only text: both systems build their editor's arguments from it.
#include <string>
#include <string_view>
#include <vector>

namespace platform::common {

// The editor's name as its program is known by: the last element of a path ('/' or '\'),
// without ".exe", in lower case ("C:\Npp\Notepad++.exe" gives "notepad++").
std::string EditorName(std::string_view program);

// Whether the editor named by `program` (a path or a name, as EditorName reads it) can be
// told a line on its command line.
bool KnowsLines(std::string_view program);

// The arguments, after the program's own, that open `document` in the editor `program`:
// at `line` (from 1), and at `column` (from 1) where the editor takes one. A column of 0
// or less is left out; a line of 0 or less, or an editor with no known way, gives the
// document alone; an empty document gives nothing. The document is written as given: a
// caller keeps it from reading as an option.
std::vector<std::string> EditorArgumentsAt(std::string_view program, const std::string& document, int line, int column);

} // namespace platform::common
