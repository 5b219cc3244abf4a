#include "workspace/Reglages.h"

#include "workspace/FichierReglages.h"

namespace workspace {

namespace {
constexpr const char* Dossiers = "Dossiers";
constexpr const char* Fichiers = "Fichiers";
constexpr const char* Execute = "Execute";
constexpr const char* Racine = "C:\\";
} // namespace

void ChargeEtat(EtatCourant& etat, std::string& dossierComp)
{
    FichierReglages reglages;
    etat.CheminSource = LitDossierSource();
    etat.CheminDest = reglages.LitTexte(Dossiers, "Destination", Racine);
    dossierComp = reglages.LitTexte(Dossiers, "BglComp", Racine);
    etat.FichierDernier = reglages.LitTexte(Fichiers, "Dernier", "");
    etat.FlagCompile = reglages.LitBooleen(Execute, "Compile", false);
    etat.FlagCopie = reglages.LitBooleen(Execute, "Copie", false);
}

void EnregistreDernier(const EtatCourant& etat)
{
    FichierReglages reglages;
    reglages.EcritTexte(Fichiers, "Dernier", etat.FichierDernier);
}

void EnregistreFermeture(const std::string& dossierDest, const std::string& dossierSource,
                         const EtatCourant& etat)
{
    FichierReglages reglages;
    reglages.EcritTexte(Dossiers, "Destination", dossierDest);
    reglages.EcritTexte(Dossiers, "Source", dossierSource);
    reglages.EcritTexte(Fichiers, "Dernier", etat.FichierDernier);
    reglages.EcritBooleen(Execute, "Compile", etat.FlagCompile);
    reglages.EcritBooleen(Execute, "Copie", etat.FlagCopie);
}

std::string LitDossierSource()
{
    const FichierReglages reglages;
    return reglages.LitTexte(Dossiers, "Source", Racine);
}

std::string LitDossierComp()
{
    FichierReglages reglages;
    return reglages.LitTexte(Dossiers, "BglComp", Racine);
}

void EcritDossierComp(const std::string& dossierComp)
{
    FichierReglages reglages;
    reglages.EcritTexte(Dossiers, "BGLComp", dossierComp);
}

std::string DossierCompEnregistre()
{
    const FichierReglages reglages;
    return reglages.LitTexte(Dossiers, "BglComp", "");
}

std::string DossierAOuvrir(const std::string& valeurStockee)
{
    return valeurStockee.empty() ? std::string("C:\\") : valeurStockee;
}

} // namespace workspace
