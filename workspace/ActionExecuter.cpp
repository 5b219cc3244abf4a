#include "workspace/ActionExecuter.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "workspace/FmxUtils.h"

#include <chrono>

namespace workspace {

namespace {

constexpr auto Periode = std::chrono::milliseconds(500);
constexpr const char* Echoue = "Compilation non réussie\r";

// Keeps the window's "build under way" state exactly as long as the wait, also when
// the wait is left by an exception.
class BuildGarde {
public:
    explicit BuildGarde(InterfaceFenetre& fenetre) : fenetre_(fenetre) { fenetre_.BuildEnCours(true); }
    ~BuildGarde()
    {
        try {
            Fin();
        } catch (...) {
            // An exception is already on its way out; the window's own state is secondary.
        }
    }
    BuildGarde(const BuildGarde&) = delete;
    BuildGarde& operator=(const BuildGarde&) = delete;
    void Fin()
    {
        if (actif_) {
            actif_ = false;
            fenetre_.BuildEnCours(false);
        }
    }
private:
    InterfaceFenetre& fenetre_;
    bool actif_ = true;
};

// What the target looked like before the compiler started.
struct EtatCible {
    bool existait = false;
    std::int32_t age = -1;
    platform::WriteTime ecriture;
};

EtatCible Releve(const std::string& cible)
{
    EtatCible e;
    e.age = platform::FileAge(cible);
    e.existait = e.age != -1;
    if (e.existait)
        platform::GetLastWriteTime(cible, e.ecriture);
    return e;
}

// The check of each tick. `exact`: the compiler has ended, so a rewrite within the
// same two seconds is told apart by the exact last-write time, and a vanished target
// is not taken for a new one.
bool CibleNouvelle(const std::string& cible, const EtatCible& avant, bool exact)
{
    const std::int32_t age = platform::FileAge(cible);
    if (!avant.existait)
        return age != -1;
    if (!exact)
        return age != avant.age;
    if (age == -1)
        return false;
    platform::WriteTime maintenant;
    return age != avant.age ||
           (platform::GetLastWriteTime(cible, maintenant) && !(maintenant == avant.ecriture));
}

enum class Issue { Cible, SansCible, Annulee };

// Waits for the compiler. With a handle on it, the outcome is judged once it has
// ended, so the copy never reads a file the compiler is still writing. Without one,
// the target's appearance alone ends the wait.
Issue AttendCompilateur(InterfaceFenetre& fenetre, platform::Process& compilateur,
                        const std::string& cible, const EtatCible& avant)
{
    const bool suivi = compilateur.IsValid();
    for (;;) {
        const int notif = suivi ? compilateur.EndNotifier() : -1;
        if (fenetre.Attente(Periode, notif) == FinAttente::Annulee) {
            if (suivi)
                compilateur.Terminate();
            return Issue::Annulee;
        }
        if (!suivi) {
            if (CibleNouvelle(cible, avant, false))
                return Issue::Cible;
        } else if (!compilateur.IsRunning()) {
            return CibleNouvelle(cible, avant, true) ? Issue::Cible : Issue::SansCible;
        }
    }
}

} // namespace

std::string CibleDe(const std::string& fichierSource)
{
    const std::size_t debutNom = fichierSource.size() - platform::ExtractFileName(fichierSource).size();
    const std::size_t point = fichierSource.rfind('.');
    if (point != std::string::npos && point >= debutNom)
        return fichierSource.substr(0, point) + ".bgl";
    return fichierSource + ".bgl";
}

std::string TexteErreurLancement(int resultat)
{
    switch (resultat) {
    case 0: return "Mémoire PC saturée";
    case 1: return "Erreur inconue (1)";
    case 2: return "BGLComp.exe non trouvé";
    default: return "Nouvelle erreur (" + std::to_string(resultat) + ")";
    }
}

void ActionExecuter(InterfaceFenetre& fenetre, EtatCourant& etat, const std::string& dossierComp)
{
    etat.TexteEtat = "Pas d'action";
    etat.CheminSource = fenetre.DossierSourceCourant() + "\\";
    etat.CheminDest = fenetre.DossierDestCourant() + "\\";
    const std::string nom(platform::ExtractFileName(etat.FichierDernier));
    const std::string cible = CibleDe(etat.FichierDernier);
    const std::string compilateur = dossierComp + "\\BGLComp.exe";

    if (!etat.FlagCompile) {
        fenetre.Panneau(1, etat.TexteEtat);
        if (!etat.FlagCopie)
            return;
        CopieFichier(etat.CheminSource + nom, etat.CheminDest);
        fenetre.Panneau(0, nom);
        fenetre.Panneau(1, "Copié");
        return;
    }

    // The compiler given no name would look for ".bgl" wherever the current folder is.
    if (nom.empty()) {
        fenetre.BoiteErreur(std::string(Echoue) + "Aucun fichier source sélectionné");
        return;
    }

    const EtatCible avant = Releve(cible);
    etat.TexteEtat = avant.existait ? "ReCompilé" : "Créé";

    platform::Process processus;
    const int resultat = platform::ShellExecuteProcess(compilateur, nom, etat.CheminSource,
                                                       platform::show::Minimized, processus);
    const std::string nomCible(platform::ExtractFileName(cible));
    fenetre.Panneau(0, nomCible);
    if (resultat <= 32) {
        fenetre.BoiteErreur(Echoue + TexteErreurLancement(resultat));
        return;
    }

    BuildGarde garde(fenetre);
    const Issue issue = AttendCompilateur(fenetre, processus, cible, avant);
    garde.Fin();

    if (issue == Issue::Annulee) {
        etat.TexteEtat = "Compilation annulée";
        fenetre.Panneau(1, etat.TexteEtat);
        return;
    }
    if (issue == Issue::SansCible) {
        fenetre.BoiteErreur(Echoue + std::string("BGLComp.exe s'est terminé sans produire ") + nomCible +
                            " (code " + std::to_string(processus.ExitCode()) + ")");
        return;
    }
    fenetre.Panneau(1, etat.TexteEtat);
    if (etat.FlagCopie) {
        CopieFichier(cible, etat.CheminDest);
        etat.TexteEtat += " et Copié";
    }
    fenetre.Panneau(1, etat.TexteEtat);
}

} // namespace workspace
