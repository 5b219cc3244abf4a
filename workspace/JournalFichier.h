#pragma once
// The build log kept from run to run: tavren/compilations.log in the user's state
// folder, kept near LimiteJournal by rotation (the older half goes to
// compilations.log.1, replacing the one before).
#include "platform/FileIo.h"

#include <cstdint>
#include <string>

namespace workspace {

inline constexpr std::uintmax_t LimiteJournal = 1024 * 1024;

// The log file's POSIX path.
std::string CheminJournal();

// Appends `texte` in one write, rotating first when the log has grown past
// LimiteJournal. Returns false when it could not be written; nothing is thrown. The
// entry is appended through `disque`.
bool AjouteAuJournal(const std::string& texte, platform::FileIo& disque = platform::SystemFileIo());

} // namespace workspace
