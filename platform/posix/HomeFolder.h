#pragma once
// The one way the user's home folder is looked up on this system.
#include <string>

namespace platform::posix {

// $HOME when it is an absolute path, else the password database's entry for the
// effective user when that is one; "" when neither names a folder.
std::string KnownHomeFolder();

} // namespace platform::posix
