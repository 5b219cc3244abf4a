#pragma once
// The seven uses of the settings file. Each makes a FichierReglages, does the reads or
// writes of one event in a fixed order, and releases it. Sections, names and defaults
// come from the table in ClesReglages.h.
#include "workspace/EtatCourant.h"

#include <string>

namespace workspace {

// Start-up: Source, Destination, BglComp (into dossierComp), Dernier, Compile, Copie,
// Surveille, read in that order. Missing folders give "C:\", a missing file "", missing
// flags false.
void ChargeEtat(EtatCourant& etat, std::string& dossierComp);

// A source file was selected: [Fichiers] Dernier <- etat.FichierDernier.
void EnregistreDernier(const EtatCourant& etat);

// Closing: Destination, Source (the folder lists' folders as given), Dernier, Compile,
// Copie, Surveille, written in that order; the first refused write throws EchecReglages and the
// writes after it are not made.
void EnregistreFermeture(const std::string& dossierDest, const std::string& dossierSource, const EtatCourant& etat);

// The Options window: the compiler folder, read as "BglComp" (default "C:\") and
// written as "BGLComp" (the same entry, names being matched without regard to case).
std::string LitDossierComp();
// The source folder as stored ("C:\" when missing), alone: what the start reads ahead.
std::string LitDossierSource();
void EcritDossierComp(const std::string& dossierComp);

// The compiler folder as stored, for a caller that has no default to give it: "" when
// the key is missing or empty. Reads only.
std::string DossierCompEnregistre();

// The folder a picker is moved to for a stored folder value. A value that is present
// but empty names no drive, so it counts as the default "C:\\", like a missing one.
std::string DossierAOuvrir(const std::string& valeurStockee);

} // namespace workspace
