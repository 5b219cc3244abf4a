#pragma once
// "Exécuter": compile the selected source with BGLComp.exe, wait for the .bgl, copy it.
#include "workspace/EtatCourant.h"
#include "workspace/InterfaceFenetre.h"
#include "workspace/JournalCompilations.h"
#include "platform/Shell.h"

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
// The compiler's output (standard output and error) is read while it runs; every build
// started, whatever its outcome, goes into `journal` with it, and a failure's box
// carries it, with the command line and the working folder, in its details.
//
// The build works on what the state and the window held when it started: the ticked
// steps, the selected file and both folders are read once, at the start.
//
// Copy: CopieFichier into the destination folder (the .bgl after a compile, the
// selected .xml from the source folder otherwise); its failures (Echec) reach the caller.
void ActionExecuter(InterfaceFenetre& fenetre, EtatCourant& etat, const std::string& dossierComp,
                    JournalCompilations& journal);

// The .bgl next to the source: the extension of the file-name part replaced, or
// ".bgl" appended when it has none.
std::string CibleDe(const std::string& fichierSource);

// The error text for a shell result that is not a start (platform::IsStarted false),
// saying what to do: the launch's problem first (Wine missing...), else by code;
// `dossier` is the folder named for shell::PathNotFound or shell::AccessDenied. A code
// without a name here is shown by its number ("Nouvelle erreur (32)").
std::string TexteErreurLancement(platform::ShellResult resultat,
                                 platform::LaunchProblem probleme = platform::LaunchProblem::None,
                                 const std::string& dossier = {});

} // namespace workspace
