#pragma once
// "Exécuter": compile the selected source with BGLComp.exe, wait for the .bgl, copy it.
#include "workspace/EtatCourant.h"
#include "workspace/InterfaceFenetre.h"

#include <string>

namespace workspace {

// Runs the chosen steps and reports through the window's status bar and error box.
//
// Compile: starts dossierComp + "\BGLComp.exe" with the bare file name of
// etat.FichierDernier as its one argument, in the source folder, then waits through
// fenetre.Attente (500 ms at a time, ended early by the compiler's end) with the window
// showing the build under way. The result is judged once the compiler has ended: a new
// target (absent before, or now with another last-write time) is success; no new
// target gives "Compilation non réussie" with the compiler's exit code. A cancelled
// wait ends the compiler and copies nothing. With no file selected nothing is started.
//
// Copy: CopieFichier into the destination folder (the .bgl after a compile, the
// selected .xml from the source folder otherwise); its failures (Echec) reach the caller.
void ActionExecuter(InterfaceFenetre& fenetre, EtatCourant& etat, const std::string& dossierComp);

// The .bgl next to the source: the extension of the file-name part replaced, or
// ".bgl" appended when it has none.
std::string CibleDe(const std::string& fichierSource);

// The error text for a shell result of 32 or less.
std::string TexteErreurLancement(int resultat);

} // namespace workspace
