#pragma once
// Where a running Tavren listens for the files a later `tavren FICHIER` hands on to it:
// one local socket per user and settings file, in the user's private runtime folder (on
// Windows a named pipe, whose name holds the user's SID). Two runs on the same
// Tavren.ini meet there; a run on another settings file (another $XDG_CONFIG_HOME or
// %APPDATA%) has a channel of its own and opens its own window.
#include <string>

namespace workspace {

// "<private runtime folder>/tavren-<16 hex digits from the settings file's path>", or
// "" when the user has no private runtime folder (Tavren then runs without a socket).
std::string CheminCanalInstance();

} // namespace workspace
