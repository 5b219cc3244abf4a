#pragma once
// File copy, attribute test and program launch. No state is kept between calls and
// no string is held in a fixed-size field, so nothing is truncated.
#include "platform/FileIo.h"
#include "platform/Shell.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace workspace {

// Copies `source` into `destination`, a file path or a folder path (with or without a
// trailing '\'; a folder gets the source's file-name part). The destination is expanded
// against the current folder first. The new content is written beside the destination
// and put in place only once complete, so a failed copy leaves the earlier file whole
// and no temporary file behind. Throws:
//   EchecOuverture(source as passed)  - the source cannot be opened for shared reading
//                                       (missing, a folder, held open for writing);
//   EchecCreation(final destination)  - the destination cannot be created;
//   EchecLecture(source as passed)    - a read failed;
//   EchecEcriture(final destination)  - a write or the final replacement failed.
// The bytes go from file to file inside the system where it allows that; files are
// given back on every path. Both files are opened, read, written and put in place
// through `disque`.
void CopieFichier(const std::string& source, const std::string& destination,
                  platform::FileIo& disque = platform::SystemFileIo());

// True when every bit of `masque` (Windows attribute bits, platform::attr) is set in the
// path's attributes (taken as 0 when they cannot be read). With platform::attr::Directory
// (0x10): the path is an existing folder.
bool TesteAttribut(const std::string& chemin, std::uint16_t masque);

// Starts `programme` through the shell with `parametres` as one argument, in `dossier`.
// Returns the shell's result: platform::IsStarted tells whether the program started.
platform::ShellResult LanceFichier(const std::string& programme, const std::string& parametres,
                                   const std::string& dossier, int show);

} // namespace workspace
