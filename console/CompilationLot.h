#pragma once
// `tavren --compiler FICHIER.xml… [--copier DOSSIER] [--bglcomp DOSSIER] [-j N] [--surveiller]`: each
// file built by the window's own build action (ActionExecuter) through FenetreConsole,
// at most N at once and one at a time in each source folder. Tavren.ini is only read
// (for the compiler folder when --bglcomp is not given), never written.
//
// What it prints, each build's part in one block when that build is over: for a built
// file, on standard output, what the compiler wrote then "FICHIER : Créé et Copié"; for a
// failed one, on standard error, "tavren : FICHIER :" heading what the compiler wrote,
// then "tavren : FICHIER : <why>".
#include <optional>
#include <string>
#include <vector>

namespace console {

struct Lot {
    std::vector<std::string> fichiers; // as given: Linux paths or Windows paths
    std::optional<std::string> copier; // the folder the .bgl files are copied into
    std::optional<std::string> bglcomp; // the folder of BGLComp.exe
    int simultanes = 1; // compilers at once, 1 or more
    bool surveiller = false; // rebuild each file on each save, until interrupted
};

// Builds the batch and returns the exit status: 0 when every file was built (and
// copied), 1 when one was not (a file that cannot be found counts as one), 2 when the
// batch cannot start (a folder option naming no folder, no compiler folder anywhere).
// On Ctrl+C (SIGINT, also SIGTERM, SIGHUP) the compilers under way are stopped, nothing
// more is started or copied, and the process ends by that signal once all is told.
// With `surveiller` (console/Surveillance.h) the batch runs until then, each file built
// again on each save, each build told in its block; a file that cannot be watched is
// said so and makes the status 1.
int CompileLot(const Lot& lot);

} // namespace console
