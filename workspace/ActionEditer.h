#pragma once
// "Editer": opens the selected source in the plain-text editor.
#include "workspace/EtatCourant.h"
#include "workspace/InterfaceFenetre.h"

namespace workspace {

// Starts "Notepad.exe" with the bare file name of etat.FichierDernier (one argument,
// blanks kept) in the source folder list's folder, which also becomes
// etat.CheminSource (with a trailing '\'). Panel 1 shows "En édition" whether or not
// the editor could be started; panel 0 is left alone.
void ActionEditer(InterfaceFenetre& fenetre, EtatCourant& etat);

} // namespace workspace
