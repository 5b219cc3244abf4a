#pragma once
// "Exécuter": compile the selected source with BGLComp.exe, wait for the .bgl, copy it.
//
// One build, as an object that steps on events: started with what the state
// and the window held at the click, then fed by whoever owns an event loop (the main
// window through Qt's notifiers and a timer, the console through WaitForMultipleObjects)
// until it ends. It reports through the window interface, never waits itself, and
// never runs an event loop of its own.
//
// Compile: starts dossierComp + "\BGLComp.exe" with the bare file name of
// etat.FichierDernier as its one argument, in the source folder, and checks it every
// Periode (sooner when it ends). The result is judged once the compiler has ended: a new
// target (absent before, or now with another last-write time) is success; no new target
// gives "Compilation non réussie" with the compiler's exit code. Without a handle on the
// compiler, the target's appearance alone ends the wait. A cancelled build ends the
// compiler and copies nothing. With no file selected nothing is started. The compiler's
// output (standard output and error) is read as it comes; every build started, whatever
// its outcome, goes into `journal` with it, and a failure's box carries it, with the
// command line and the working folder, in its details.
//
// Check: before the compiler starts, the source is read as XML on a thread of its own
// (verification::VerifieSource), against BGLComp.xsd when the compiler's folder has it. A
// source that is not well-formed is not compiled: "Compilation non réussie" says where and
// why. The schema's findings never stop the compiler, whose own reading decides: they head
// the details of a failure and stay in the journal either way.
//
// A compiler run through Wine that shows no sign of life for a while has Wine's server
// probed (platform::WineServerCheck): a stuck server ends the build with what to do.
//
// Copy: CopieFichier into the destination folder (the .bgl after a compile, the selected
// .xml from the source folder otherwise); its failures (Echec) reach the caller.
#include "platform/Files.h"
#include "platform/Shell.h"
#include "platform/WineServerCheck.h"
#include "workspace/EtatCourant.h"
#include "workspace/InterfaceFenetre.h"
#include "workspace/JournalCompilations.h"
#include "workspace/SortieCompilateur.h"

#include <chrono>
#include <memory>
#include <string>

namespace workspace {

class ActionExecuter {
public:
    using Horloge = std::chrono::steady_clock;
    // The compiler is checked this often, the first check one period after its start.
    static constexpr std::chrono::milliseconds Periode{500};

    // Takes what the build will work on; nothing runs yet. The three must outlive it.
    ActionExecuter(InterfaceFenetre& fenetre, EtatCourant& etat, std::string dossierComp, JournalCompilations& journal);
    ~ActionExecuter();
    ActionExecuter(const ActionExecuter&) = delete;
    ActionExecuter& operator=(const ActionExecuter&) = delete;

    // How long a compiler run through Wine may stay silent before Wine's server is probed,
    // and how long the probe may take (platform::WineServerCheck). Before Demarre.
    void DelaisServeurWine(std::chrono::milliseconds silence, std::chrono::milliseconds limite);

    // Runs the chosen steps up to the check of the source: a copy-only run and a run with
    // nothing to do end here. Throws what the copy throws (failures::Echec), the build
    // then ended.
    void Demarre();
    bool Terminee() const { return etape_ == Etape::Terminee; }

    // What the owner watches while the build waits (NoWaitable: nothing): ready when the
    // compiler ends, when its output has something to read, and when the work beside the
    // compiler ends (the source's check before the start, the probe of Wine's server).
    // Each may change after any event.
    platform::Waitable FinCompilateur() const;
    platform::Waitable Sortie() const;
    platform::Waitable Annexe() const;
    // When the next check is due.
    Horloge::time_point Echeance() const { return echeance_; }

    // The events. Each may end the build and then throws what the copy throws.
    void SortiePrete(); // Sortie() is ready
    void CompilateurTermine(); // FinCompilateur() is ready
    void AnnexePrete(); // Annexe() is ready
    void Verifie(); // Echeance() has come: the check of every period
    void Annule(); // the user asked to stop: the compiler is ended, nothing is copied

private:
    enum class Etape { Pret, Controle, Attente, Terminee };
    enum class Issue { Cible, SansCible, Annulee, ServeurBloque };
    struct Controle; // the source's check, shared with its thread

    // The check is over: starts the compiler, or ends the build on a malformed source.
    void ControleFini();
    void Lance();
    // Probes Wine's server when a compiler run through it has been silent for long.
    void SurveilleWine(Horloge::time_point maintenant);
    // Looks at the compiler and the target: ends the build when they say it is over.
    void Examine();
    void Termine(Issue issue);
    bool CibleNouvelle(bool exact) const;
    std::chrono::milliseconds Duree() const;

    InterfaceFenetre& fenetre_;
    EtatCourant& etat_;
    const std::string dossierComp_;
    JournalCompilations& journal_;

    Etape etape_ = Etape::Pret;
    // Fixed at the start.
    bool copier_ = false;
    std::string dossierDest_;
    std::string cible_;
    bool existait_ = false;
    std::int32_t ageAvant_ = -1;
    platform::WriteTime ecritureAvant_;
    Horloge::time_point depart_;
    Horloge::time_point echeance_;

    std::shared_ptr<Controle> controle_;
    platform::Process compilateur_;
    bool suivi_ = false; // a handle on the compiler: its end is known
    bool lecture_ = false; // its output is still watched
    bool parWine_ = false; // run through Wine: its server may be probed
    SortieCompilateur sortie_;
    Compilation compilation_;

    std::chrono::milliseconds silenceWine_ = platform::WineSilenceBeforeCheck;
    std::chrono::milliseconds limiteSonde_ = platform::WineCheckDeadline;
    Horloge::time_point dernierSigne_; // the compiler's start, or its last output
    std::size_t recusAvant_ = 0;
    bool sondee_ = false; // one probe per build at most
    platform::WineServerCheck sonde_;
};

// The .bgl next to the source: the extension of the file-name part replaced, or
// ".bgl" appended when it has none.
std::string CibleDe(const std::string& fichierSource);

// The error text for a shell result that is not a start (platform::IsStarted false),
// saying what to do: the launch's problem first (Wine missing...), else by code;
// `dossier` is the folder named for shell::PathNotFound or shell::AccessDenied. A code
// without a name here is shown by its number ("Nouvelle erreur (32)").
std::string TexteErreurLancement(platform::ShellResult resultat,
                                 platform::LaunchProblem probleme = platform::LaunchProblem::None,
                                 const std::string& dossier = {});

} // namespace workspace
