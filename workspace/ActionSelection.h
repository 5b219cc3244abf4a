#pragma once
// A click on a source file: remember it at once.
#include "workspace/EtatCourant.h"
#include "workspace/InterfaceFenetre.h"

#include <string>

namespace workspace {

// etat.FichierDernier <- fichierSelectionne ("" when nothing is selected), written to
// the settings file at once (EchecReglages when refused, before the status bar
// changes); then panel 0 <- its file-name part and panel 1 <- "Sélectionné".
void ActionSelection(InterfaceFenetre& fenetre, EtatCourant& etat, const std::string& fichierSelectionne);

// Shows etat.FichierDernier as selected: panel 0 <- its file-name part, panel 1 <-
// "Sélectionné". Writes nothing.
void MontreSelection(InterfaceFenetre& fenetre, const EtatCourant& etat);

} // namespace workspace
