#pragma once
// The command line of the builds, `tavren --compiler [options] FICHIER.xml…`, and of the
// check alone, `tavren --verifier [--bglcomp DOSSIER] FICHIER.xml…`, read with
// getopt_long_only (GNU conventions: options and files in any order, "--opt=valeur" or
// "--opt valeur", "-j2", unambiguous abbreviations, "--" before names beginning with
// '-'). No Qt, so that a build from the command line loads no graphical library.
#include "console/CompilationLot.h"

#include <string>
#include <vector>

namespace console {

struct LigneCompilation {
    bool compiler = false; // --compiler is on the line
    bool verifier = false; // --verifier is on the line
    bool aide = false; // -h/--help or -v/--version: the window program answers those
    Lot lot;
    std::string erreur; // what is wrong, in French; "" when the line is right
};

// Reads the arguments, the program's name first. An unknown option, a missing or
// unexpected value, no FICHIER, or a -j that is not a whole number from 1 is an error;
// so are --compiler and --verifier together, and --copier or -j with --verifier. An
// option given twice keeps its last value.
LigneCompilation LitLigneCompilation(const std::vector<std::string>& arguments);

// A line with --compiler or --verifier and no help asked for: runs the batch (CompileLot)
// or the check (VerifieLot) and gives its exit status, or, for a wrong line, says so on
// standard error ("tavren : <erreur>" and the way to the help) and gives 2.
int CompileLigne(const LigneCompilation& ligne);

} // namespace console
