#pragma once
// One file of a batch: its build, from the start to the block the batch prints for it,
// over the window's own build action and the console's window.
#include "console/FenetreConsole.h"
#include "verification/Constat.h"
#include "workspace/ActionExecuter.h"
#include "workspace/EtatCourant.h"
#include "workspace/JournalCompilations.h"

#include <optional>
#include <string>
#include <vector>

namespace console {

// How one build ended, to be printed as one block.
struct Bilan {
    bool reussi = false;
    std::string issue; // the state phrase, or why it failed
    std::string sortie; // what the compiler wrote
    bool tronquee = false;
    std::vector<verification::Constat> constats; // the check's findings, then the compiler's
};

class Travail {
public:
    // `fichier`: the source's full Windows path, `dossierSource` its folder as a folder
    // list gives it; `dest`: where the .bgl is copied when `copie`.
    Travail(const std::string& fichier, const std::string& dossierSource, const std::string& dest,
            const std::string& dossierComp, bool copie);
    Travail(const Travail&) = delete;
    Travail& operator=(const Travail&) = delete;

    // The build's steps (ActionExecuter's), a failure they throw kept for the Bilan.
    void Demarre();
    void Evenement(void (workspace::ActionExecuter::*evenement)());
    bool Termine() const { return action_.Terminee(); }
    const workspace::ActionExecuter& Action() const { return action_; }

    // Once ended: the outcome, the compiler's output.
    Bilan Resultat() const;

private:
    FenetreConsole fenetre_;
    workspace::EtatCourant etat_;
    workspace::JournalCompilations journal_;
    workspace::ActionExecuter action_;
    std::optional<std::string> echec_;
};

} // namespace console
