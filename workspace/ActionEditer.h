#pragma once
// "Editer": opens the selected source in the plain-text editor.
#include "workspace/EtatCourant.h"
#include "workspace/InterfaceFenetre.h"

#include <string>

namespace workspace {

// Starts "Notepad.exe" with the bare file name of etat.FichierDernier (one argument,
// blanks kept) in the source folder list's folder, which also becomes
// etat.CheminSource (with a trailing '\'). Panel 1 shows "En édition" whether or not
// the editor could be started; panel 0 is left alone.
void ActionEditer(InterfaceFenetre& fenetre, EtatCourant& etat);

// Opens `fichier` (a source's full path) in the same editor at `ligne` and `colonne`
// (from 1; 0 or less: not told), with its bare name in its own folder, for a finding of
// the build journal. Panel 1 shows "En édition" whether or not the editor could be
// started, as for "Editer"; the state is left alone.
void ActionEditerLigne(InterfaceFenetre& fenetre, const std::string& fichier, int ligne, int colonne);

} // namespace workspace
