#pragma once
// The user's own folders.
#include <string>

namespace platform {

// $HOME, else the password database's entry, else "/".
std::string UserHomeFolder();

// Where the program keeps what it records from run to run (its build log):
// $XDG_STATE_HOME when absolute, else ~/.local/state.
std::string UserStateFolder();

} // namespace platform
