#pragma once
// The working state the main window's actions share for the whole run.
#include <string>

namespace workspace {

struct EtatCourant {
    std::string CheminSource; // source folder; after a build or an edit it ends in '\'
    std::string CheminDest; // destination folder; after a build it ends in '\'
    std::string FichierDernier; // full path of the selected source file, "" when none
    std::string TexteEtat; // the build's state phrase for panel 1
    bool FlagCompile = false; // the "Compiler" step is chosen
    bool FlagCopie = false; // the "Copier" step is chosen
    bool FlagSurveille = false; // each save of the selected source starts a build
};

} // namespace workspace
