#include "workspace/ActionExecuter.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Waits.h"
#include "verification/ConstatsSortie.h"
#include "verification/VerificationSource.h"
#include "workspace/FmxUtils.h"
#include "workspace/ServeurWine.h"

#include <atomic>
#include <thread>

namespace workspace {

namespace {

constexpr const char* Echoue = "Compilation non réussie\r";

// `nom` inside `dossier`, with one backslash between them (a drive's root has its own).
std::string DansDossier(const std::string& dossier, const std::string& nom)
{
    return !dossier.empty() && dossier.back() == '\\' ? dossier + nom : dossier + "\\" + nom;
}

} // namespace

// The check runs on a thread that may outlive the build (a build cancelled or dropped
// mid-check): it holds its own share of this.
struct ActionExecuter::Controle {
    platform::Event fin; // set once `resultat` is written
    std::atomic<bool> pret{false};
    verification::Verification resultat;
};

std::string CibleDe(const std::string& fichierSource)
{
    const std::size_t debutNom = fichierSource.size() - platform::ExtractFileName(fichierSource).size();
    const std::size_t point = fichierSource.rfind('.');
    if (point != std::string::npos && point >= debutNom)
        return fichierSource.substr(0, point) + ".bgl";
    return fichierSource + ".bgl";
}

std::string TexteErreurLancement(platform::ShellResult resultat, platform::LaunchProblem probleme,
                                 const std::string& dossier)
{
    using platform::LaunchProblem;
    switch (probleme) {
    case LaunchProblem::WineMissing:
        return "BGLComp.exe est un programme Windows et Wine n'est pas installé : installez les "
               "paquets wine, wine64 et wine32:i386 (après « dpkg --add-architecture i386 » et "
               "« apt-get update »)";
    case LaunchProblem::Wine32Missing:
        return "BGLComp.exe est un programme Windows 32 bits et Wine ne lance ici que les programmes "
               "64 bits : ajoutez l'architecture i386 (« dpkg --add-architecture i386 » puis "
               "« apt-get update ») et installez le paquet wine32:i386";
    case LaunchProblem::Wine32Refused:
        return "BGLComp.exe est un programme Windows 32 bits et ce système ne peut pas exécuter de "
               "code 32 bits (noyau sans prise en charge IA-32) : faites-le émuler par qemu-user en "
               "lançant, depuis les sources de Tavren, « sudo tools/emulation_32bits.sh --permanente » "
               "(ou « ./run »)";
    case LaunchProblem::NotAProgram:
        return "BGLComp.exe n'est ni un programme de ce système ni un programme Windows : "
               "choisissez dans Options le dossier qui contient le vrai BGLComp.exe";
    case LaunchProblem::None: break;
    }
    using platform::ShellResult;
    // 1 is no code of the shell's own, yet the program's table has always named it.
    if (resultat == ShellResult{1})
        return "Erreur inconue (1)";
    switch (resultat) {
    case ShellResult::OutOfResources: return "Mémoire PC saturée";
    case ShellResult::FileNotFound: return "BGLComp.exe non trouvé";
    case ShellResult::PathNotFound: return "Dossier introuvable (3) : " + dossier;
    case ShellResult::AccessDenied:
        return "Accès refusé (5) : vérifiez les droits de BGLComp.exe et du dossier " + dossier;
    default: return "Nouvelle erreur (" + std::to_string(static_cast<int>(resultat)) + ")";
    }
}

ActionExecuter::ActionExecuter(InterfaceFenetre& fenetre, EtatCourant& etat, std::string dossierComp,
                               JournalCompilations& journal)
    : fenetre_(fenetre), etat_(etat), dossierComp_(std::move(dossierComp)), journal_(journal)
{}

ActionExecuter::~ActionExecuter()
{
    // An owner that goes away mid-build leaves no compiler behind.
    if (etape_ == Etape::Attente && suivi_)
        compilateur_.Terminate();
}

void ActionExecuter::DelaisServeurWine(std::chrono::milliseconds silence, std::chrono::milliseconds limite)
{
    silenceWine_ = silence;
    limiteSonde_ = limite;
}

void ActionExecuter::Demarre()
{
    if (etape_ != Etape::Pret)
        return;
    // Whatever happens below, the build is over unless it reaches the check.
    etape_ = Etape::Terminee;
    etat_.TexteEtat = "Pas d'action";
    etat_.CheminSource = fenetre_.DossierSourceCourant() + "\\";
    dossierDest_ = fenetre_.DossierDestCourant();
    etat_.CheminDest = dossierDest_ + "\\";
    // What was chosen at the click is what this build does, whatever happens meanwhile.
    copier_ = etat_.FlagCopie;
    const std::string nom(platform::ExtractFileName(etat_.FichierDernier));
    cible_ = CibleDe(etat_.FichierDernier);

    if (!etat_.FlagCompile) {
        fenetre_.Panneau(1, etat_.TexteEtat);
        if (!copier_)
            return;
        CopieFichier(etat_.CheminSource + nom, etat_.CheminDest);
        fenetre_.Panneau(0, nom);
        fenetre_.Panneau(1, "Copié");
        return;
    }

    // The compiler given no name would look for ".bgl" wherever the current folder is.
    if (nom.empty()) {
        fenetre_.BoiteErreur(std::string(Echoue) + "Aucun fichier source sélectionné");
        return;
    }

    compilation_.debut = std::chrono::system_clock::now();
    compilation_.dossier = etat_.CheminSource;
    compilation_.fichier = etat_.CheminSource + nom;
    depart_ = Horloge::now();
    echeance_ = depart_ + Periode;

    auto controle = std::make_shared<Controle>();
    std::thread([controle, source = compilation_.fichier, schema = verification::SchemaDe(dossierComp_)] {
        controle->resultat = verification::VerifieSource(source, schema);
        controle->pret.store(true, std::memory_order_release);
        controle->fin.Set();
    }).detach();
    controle_ = std::move(controle);
    etape_ = Etape::Controle;
    fenetre_.Panneau(0, std::string(platform::ExtractFileName(cible_)));
    fenetre_.CompilationEnCours(true);
}

void ActionExecuter::ControleFini()
{
    // The event stays open (the owner may still watch it until this event returns), but
    // no longer ready.
    controle_->fin.Reset();
    const verification::Verification resultat = std::move(controle_->resultat);
    if (!resultat.lue) {
        // What the check cannot read, the compiler may: its own reading decides.
        for (const verification::Constat& constat : resultat.constats)
            compilation_.notes.push_back("source non vérifiée : " + constat.message);
        Lance();
        return;
    }
    compilation_.constats = resultat.constats;
    if (!resultat.note.empty())
        compilation_.notes.push_back(resultat.note);
    if (resultat.bienFormee) {
        Lance();
        return;
    }
    // The compiler would refuse it too: it is not started, and nothing is copied.
    etape_ = Etape::Terminee;
    fenetre_.CompilationEnCours(false);
    compilation_.duree = Duree();
    compilation_.cause = "XML mal formé";
    if (!resultat.constats.empty()) {
        const verification::Constat& premier = resultat.constats.front();
        if (premier.ligne > 0)
            compilation_.cause += " à la ligne " + std::to_string(premier.ligne);
        if (premier.ligne > 0 && premier.colonne > 0)
            compilation_.cause += ", colonne " + std::to_string(premier.colonne);
        compilation_.cause += " : " + premier.message;
    }
    journal_.Ajoute(compilation_);
    fenetre_.BoiteErreur(Echoue + compilation_.cause, TexteDetails(compilation_));
}

void ActionExecuter::Lance()
{
    etape_ = Etape::Terminee;
    const std::string nom(platform::ExtractFileName(etat_.FichierDernier));
    ageAvant_ = platform::FileAge(cible_);
    existait_ = ageAvant_ != -1;
    if (existait_)
        platform::GetLastWriteTime(cible_, ecritureAvant_);
    etat_.TexteEtat = existait_ ? "ReCompilé" : "Créé";

    platform::LaunchDetails lancement;
    const std::string programme = dossierComp_ + "\\BGLComp.exe";
    const platform::ShellResult resultat = platform::ShellExecuteCaptured(
        programme, nom, etat_.CheminSource, platform::show::Minimized, compilateur_, lancement);
    compilation_.commande = lancement.commandLine;
    if (!platform::IsStarted(resultat)) {
        fenetre_.CompilationEnCours(false);
        // A missing folder is named: the compiler's own, or the source's.
        const std::string dossier = resultat == platform::shell::PathNotFound &&
                                            TesteAttribut(etat_.CheminSource, platform::attr::Directory)
                                        ? dossierComp_
                                        : etat_.CheminSource;
        compilation_.cause = TexteErreurLancement(resultat, lancement.problem, dossier);
        compilation_.duree = Duree();
        journal_.Ajoute(compilation_);
        // The box's two lines say what; its details begin with where to mend it.
        const std::string remede = resultat == platform::shell::FileNotFound &&
                                           lancement.problem == platform::LaunchProblem::None
                                       ? "Choisissez dans la fenêtre Options (bouton « Options ») le dossier qui "
                                         "contient BGLComp.exe : le compilateur est cherché dans " +
                                             dossierComp_ + ".\n\n"
                                       : std::string();
        fenetre_.BoiteErreur(Echoue + compilation_.cause, remede + TexteDetails(compilation_));
        return;
    }
    suivi_ = compilateur_.IsValid();
    lecture_ = compilateur_.Output() != platform::NoWaitable;
    parWine_ = lancement.throughWine;
    dernierSigne_ = Horloge::now();
    etape_ = Etape::Attente;
}

platform::Waitable ActionExecuter::FinCompilateur() const
{
    return etape_ == Etape::Attente && suivi_ ? compilateur_.EndNotifier() : platform::NoWaitable;
}

platform::Waitable ActionExecuter::Sortie() const
{
    return etape_ == Etape::Attente && lecture_ ? compilateur_.Output() : platform::NoWaitable;
}

platform::Waitable ActionExecuter::Annexe() const
{
    if (etape_ == Etape::Controle)
        return controle_->fin.Handle();
    return etape_ == Etape::Attente ? sonde_.Notifier() : platform::NoWaitable;
}

void ActionExecuter::AnnexePrete()
{
    if (etape_ == Etape::Controle && controle_->pret.load(std::memory_order_acquire))
        ControleFini();
    else if (etape_ == Etape::Attente)
        SurveilleWine(Horloge::now());
}

void ActionExecuter::SortiePrete()
{
    if (etape_ == Etape::Attente && lecture_ && !sortie_.Lit(compilateur_))
        lecture_ = false;
}

void ActionExecuter::CompilateurTermine()
{
    if (etape_ == Etape::Attente)
        Examine();
}

void ActionExecuter::Verifie()
{
    if (etape_ == Etape::Pret || etape_ == Etape::Terminee)
        return;
    // Output read meanwhile does not move the checks: one every period from the start.
    const auto maintenant = Horloge::now();
    while (echeance_ <= maintenant)
        echeance_ += Periode;
    if (etape_ != Etape::Attente)
        return;
    Examine();
    if (etape_ == Etape::Attente)
        SurveilleWine(maintenant);
}

void ActionExecuter::Annule()
{
    if (etape_ == Etape::Controle) {
        // The check's thread ends by itself; what it finds is dropped.
        Termine(Issue::Annulee);
        return;
    }
    if (etape_ != Etape::Attente)
        return;
    if (suivi_)
        compilateur_.Terminate();
    if (lecture_)
        sortie_.Lit(compilateur_);
    Termine(Issue::Annulee);
}

void ActionExecuter::SurveilleWine(Horloge::time_point maintenant)
{
    if (!parWine_ || !suivi_)
        return;
    if (sortie_.Recus() != recusAvant_) {
        recusAvant_ = sortie_.Recus();
        dernierSigne_ = maintenant;
    }
    if (!sondee_) {
        if (maintenant - dernierSigne_ >= silenceWine_) {
            // Without Wine to probe, nothing more is looked at (verdict NotStarted).
            sonde_.Start(limiteSonde_, maintenant);
            sondee_ = true;
        }
        return;
    }
    if (sonde_.Step(maintenant) != platform::WineServerCheck::Verdict::Stuck)
        return;
    // A server that starts nothing would hold the compiler for minutes: stop it now.
    compilateur_.Terminate();
    if (lecture_)
        sortie_.Lit(compilateur_);
    Termine(Issue::ServeurBloque);
}

void ActionExecuter::Examine()
{
    if (!suivi_) {
        // Without a handle on the compiler, the target's appearance alone ends the wait.
        if (CibleNouvelle(false))
            Termine(Issue::Cible);
        return;
    }
    if (compilateur_.IsRunning())
        return;
    // All it wrote is in the pipe by now; what it started may keep the pipe open, so
    // read what is there rather than wait for the pipe's end (one read takes it all).
    if (lecture_)
        sortie_.Lit(compilateur_);
    // Judged once it has ended, so the copy never reads a file it is still writing.
    Termine(CibleNouvelle(true) ? Issue::Cible : Issue::SansCible);
}

// `exact`: the compiler has ended, so a rewrite within the same two seconds is told
// apart by the exact last-write time, and a vanished target is not taken for a new one.
bool ActionExecuter::CibleNouvelle(bool exact) const
{
    const std::int32_t age = platform::FileAge(cible_);
    if (!existait_)
        return age != -1;
    if (!exact)
        return age != ageAvant_;
    if (age == -1)
        return false;
    platform::WriteTime maintenant;
    return age != ageAvant_ || (platform::GetLastWriteTime(cible_, maintenant) && !(maintenant == ecritureAvant_));
}

std::chrono::milliseconds ActionExecuter::Duree() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Horloge::now() - depart_);
}

void ActionExecuter::Termine(Issue issue)
{
    etape_ = Etape::Terminee;
    fenetre_.CompilationEnCours(false);
    compilation_.duree = Duree();
    compilation_.sortie = sortie_.Texte();
    compilation_.sortieTronquee = sortie_.Tronquee();
    for (verification::Constat& constat : verification::ConstatsSortie(compilation_.sortie))
        compilation_.constats.push_back(std::move(constat));

    if (issue == Issue::Annulee) {
        compilation_.issue = IssueCompilation::Annulee;
        journal_.Ajoute(compilation_);
        etat_.TexteEtat = "Compilation annulée";
        fenetre_.Panneau(1, etat_.TexteEtat);
        return;
    }
    if (issue == Issue::ServeurBloque) {
        const auto silence = std::chrono::duration_cast<std::chrono::seconds>(Horloge::now() - dernierSigne_);
        compilation_.cause = TexteServeurWineBloque(platform::WinePrefixFolder(), silence.count());
        journal_.Ajoute(compilation_);
        fenetre_.BoiteErreur(Echoue + compilation_.cause, TexteDetails(compilation_));
        return;
    }
    compilation_.code = compilateur_.ExitCode();
    const std::string nomCible(platform::ExtractFileName(cible_));
    if (issue == Issue::SansCible) {
        compilation_.cause = "BGLComp.exe s'est terminé sans produire " + nomCible + " (code " +
                             std::to_string(compilation_.code) + ")";
        journal_.Ajoute(compilation_);
        fenetre_.BoiteErreur(Echoue + compilation_.cause, TexteDetails(compilation_));
        return;
    }
    compilation_.issue = existait_ ? IssueCompilation::Recompile : IssueCompilation::Cree;
    fenetre_.Panneau(1, etat_.TexteEtat);
    if (copier_) {
        try {
            CopieFichier(cible_, etat_.CheminDest);
        } catch (const std::exception& e) {
            compilation_.cause = e.what();
            journal_.Ajoute(compilation_);
            throw;
        }
        compilation_.copieVers = DansDossier(dossierDest_, nomCible);
        etat_.TexteEtat += " et Copié";
    }
    journal_.Ajoute(compilation_);
    fenetre_.Panneau(1, etat_.TexteEtat);
}

} // namespace workspace
