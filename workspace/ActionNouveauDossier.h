#pragma once
// "Nouveau Dossier": a new folder in the destination, a scenery area when "Scenery"
// is the chosen type.
#include "platform/FileIo.h"
#include "workspace/InterfaceFenetre.h"

namespace workspace {

// Asks for a name ("Création d'un nouveau dossier" / "Nom du dossier : "); a cancel or
// an empty text changes nothing. The name is used exactly as typed, one level below
// the destination folder. When that folder cannot be created: the error box
// "Impossible de créer le nouveau dossier !!" and the destination list stays.
// "Standard": the destination list moves into the new folder N. "Scenery": the list
// moves into N, "Texture" and "Scenery" are both attempted in N, and then either the
// list moves into N\Scenery or EchecDossier is thrown with the code of the last
// creation that failed (the list left in N). Failures of the list's moves propagate.
// The folders are made through `disque`.
void ActionNouveauDossier(InterfaceFenetre& fenetre, platform::FileIo& disque = platform::SystemFileIo());

} // namespace workspace
