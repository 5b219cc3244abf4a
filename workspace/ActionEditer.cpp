#include "workspace/ActionEditer.h"

#include "platform/Paths.h"
#include "platform/Shell.h"
#include "workspace/FmxUtils.h"

namespace workspace {

void ActionEditer(InterfaceFenetre& fenetre, EtatCourant& etat)
{
    const std::string nom(platform::ExtractFileName(etat.FichierDernier));
    etat.CheminSource = fenetre.DossierSourceCourant() + "\\";
    LanceFichier("Notepad.exe", nom, etat.CheminSource, platform::show::Show);
    fenetre.Panneau(1, "En édition");
}

} // namespace workspace
