#include "workspace/ActionNouveauDossier.h"

#include "platform/Files.h"
#include "workspace/Echecs.h"

namespace workspace {

void ActionNouveauDossier(InterfaceFenetre& fenetre)
{
    const auto saisie = fenetre.DemandeTexte("Création d'un nouveau dossier", "Nom du dossier : ");
    if (!saisie || saisie->empty())
        return;

    const std::string dossier = fenetre.DossierDestCourant();
    std::string nom = *saisie;
    if (dossier.empty() || dossier.back() != '\\')
        nom = "\\" + nom;
    const std::string nouveau = dossier + nom;
    if (platform::CreateDirectory(nouveau) != 0) {
        fenetre.BoiteErreur("Impossible de créer le nouveau dossier !!");
        return;
    }

    if (!fenetre.TypeScenery()) {
        fenetre.DeplaceDossierDest(nouveau);
        return;
    }
    fenetre.DeplaceDossierDest(nouveau);
    // Both sub-folders are attempted; the last failure is the one reported.
    int derniereErreur = 0;
    for (const char* sous : {"\\Texture", "\\Scenery"})
        if (int code = platform::CreateDirectory(nouveau + sous); code != 0)
            derniereErreur = code;
    if (derniereErreur != 0)
        throw EchecDossier(derniereErreur);
    fenetre.DeplaceDossierDest(nouveau + "\\Scenery");
}

} // namespace workspace
