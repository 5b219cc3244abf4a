#pragma once
// `tavren --compiler --surveiller FICHIER.xml…`: each file built, then built again each
// time it is saved, until the batch is interrupted. The watches start before the first
// builds, so that a save during a build is never lost: it gives one more build after it.
// As in a batch, at most N compilers run at once and one at a time in each folder.
#include "console/Chantier.h"
#include "console/Travail.h"
#include "platform/Waitable.h"
#include "platform/WinError.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace console {

struct FichierSurveille {
    std::string fichier; // the source's full Windows path
    std::string cleDossier; // its folder's identity (platform::FolderIdentity)
};

struct Rappels {
    // Makes the build of file `index`.
    std::function<std::unique_ptr<Travail>(std::size_t index)> travail;
    // A build of file `index` has ended.
    std::function<void(std::size_t index, const Bilan&)> bilan;
    // The watch of file `index` could not start: it is built once, not again.
    std::function<void(std::size_t index, platform::WinError)> sansSurveillance;
};

// Runs until `interruption` is ready (the builds under way then cancelled and told), or
// until no watch runs and every build is over. Returns the files whose build was due
// but not started when it ended.
std::vector<std::size_t> Surveille(const std::vector<FichierSurveille>& fichiers, std::size_t simultanes,
                                   const Rappels& rappels, platform::Waitable interruption);

} // namespace console
