#pragma once
// The builds of this run, newest last, each with what the compiler wrote. The main
// window shows them in its journal window; each one is also appended to the log file
// (JournalFichier), so earlier runs' errors can still be read.
#include "verification/Constat.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace workspace {

// How a build ended.
enum class IssueCompilation {
    Cree, // a new target: "Créé"
    Recompile, // the earlier target rewritten: "ReCompilé"
    Echec, // not started, or ended without a new target: "échec"
    Annulee, // stopped by the user: "annulé"
};

// The word the journal and the log show for an outcome.
const char* TexteIssue(IssueCompilation issue);

struct Compilation {
    std::chrono::system_clock::time_point debut;
    std::string commande; // the command line as run (or as it would have been)
    std::string dossier; // the working folder, as a Windows path
    std::chrono::milliseconds duree{0};
    int code = -1; // the compiler's exit code; -1 when it never ran or was stopped
    IssueCompilation issue = IssueCompilation::Echec;
    std::string cause; // for a failure: the message shown to the user
    std::string copieVers; // where the target was copied, "" when it was not
    std::string sortie; // what the compiler wrote (UTF-8, '\n' line ends)
    bool sortieTronquee = false; // earlier output was dropped to keep the last part
    std::string fichier; // the source, a full Windows path ("" when none was chosen)
    // What is known of the source, located where it can be: the check's findings (a
    // malformation, the schema's), then the lines of the compiler's output naming a line.
    std::vector<verification::Constat> constats;
    std::vector<std::string> notes; // remarks of the check that locate nothing (no schema...)
};

// "15/12/2026 08:30:12", the start in local time.
std::string TexteDebut(const Compilation& c);

// The command as the journal's list shows it: each argument as the program received
// it, plain (no quoting, paths as they are), one blank between them. The exact line is
// in TexteDetails.
std::string TexteCommande(const Compilation& c);

// The duration in seconds, French style: "1,25 s".
std::string TexteDuree(const Compilation& c);

// The findings and notes first, then the compiler's output, then the command, the working
// folder, the exit code, the cause of a failure and where the target was copied: the
// failure box's details part.
std::string TexteDetails(const Compilation& c);

// The whole entry as text: a heading line, the command, the folder, the outcome and the
// output. The log file and the journal window's copy use it.
std::string TexteComplet(const Compilation& c);

class JournalCompilations {
public:
    // Keeps the entry and appends it to the log file (a log that cannot be written is
    // ignored: it never fails a build). Observers are told afterwards.
    void Ajoute(Compilation compilation);

    const std::vector<Compilation>& Entrees() const { return entrees_; }

    // Called after each new entry (the journal window refreshes itself).
    void Observe(std::function<void()> observateur) { observateurs_.push_back(std::move(observateur)); }

private:
    std::vector<Compilation> entrees_;
    std::vector<std::function<void()>> observateurs_;
};

} // namespace workspace
