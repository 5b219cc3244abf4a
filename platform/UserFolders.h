#pragma once
// The user's own folders.
#include <string>

namespace platform {

// $HOME when it is an absolute path, else the password database's entry, else "/".
std::string UserHomeFolder();

// Where the program keeps what it records from run to run (its build log):
// $XDG_STATE_HOME when absolute, else ~/.local/state.
std::string UserStateFolder();

// The user's private runtime folder, for the sockets a running program listens on:
// $XDG_RUNTIME_DIR when it names a folder of the user's own that no one else may enter
// (a real folder, not a link, mode 0700); else "<$TMPDIR or /tmp>/tavren-<uid>", made
// with mode 0700 when missing and taken under the same conditions. "" when neither
// will do: the caller then runs without a socket.
std::string PrivateRuntimeFolder();

} // namespace platform
