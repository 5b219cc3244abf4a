#pragma once
// A plain stand-in for the main window: records what the actions show, in order,
// answers the text dialog from a script, and runs a build to its end as an event loop would.
#include "platform/Paths.h"
#include "failures/Echecs.h"
#include "platform/Waits.h"
#include "workspace/ActionExecuter.h"
#include "workspace/InterfaceFenetre.h"

#include <deque>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class FenetreDouble : public workspace::InterfaceFenetre {
public:
    std::string source = "C:\\";
    std::string dest = "C:\\";
    bool scenery = true;
    std::deque<std::optional<std::string>> reponses; // DemandeTexte answers, in order
    int annuleApres = 0; // cancel at that wait (0: never)
    int attentesMax = 40; // a build waiting longer is a fault
    // Runs before each move of the destination list: another program at work meanwhile.
    std::function<void(const std::string&)> avantDeplacement;
    // Runs on the build before it starts (its delays set by a test).
    std::function<void(workspace::ActionExecuter&)> avantDemarrage;

    // "P0:...", "P1:...", "E:..." (error box), "B:1"/"B:0" (build under way), "T:title|prompt".
    std::vector<std::string> journal;
    std::vector<std::string> details; // the details part of each error box, in order
    int attentes = 0;

    std::string DossierSourceCourant() const override { return source; }
    std::string DossierDestCourant() const override { return dest; }
    void DeplaceDossierDest(const std::string& dossier) override
    {
        if (avantDeplacement)
            avantDeplacement(dossier);
        if (platform::WinError code = platform::SetCurrentDirectory(dossier); code != platform::err::Success)
            throw failures::EchecDossier(code);
        dest = dossier;
    }
    bool TypeScenery() const override { return scenery; }
    void Panneau(int index, const std::string& texte) override
    {
        journal.push_back("P" + std::to_string(index) + ":" + texte);
    }
    void BoiteErreur(const std::string& message, const std::string& detailsBoite) override
    {
        journal.push_back("E:" + message);
        details.push_back(detailsBoite);
    }
    std::optional<std::string> DemandeTexte(const std::string& titre, const std::string& invite) override
    {
        journal.push_back("T:" + titre + "|" + invite);
        if (reponses.empty())
            return std::nullopt;
        auto r = reponses.front();
        reponses.pop_front();
        return r;
    }
    void CompilationEnCours(bool enCours) override { journal.push_back(enCours ? "B:1" : "B:0"); }

    // Runs one build to its end as an event loop would: the source's check first, then
    // each wait watches the compiler's end and output until the next check; `annuleApres`
    // cancels at that wait.
    void Execute(workspace::EtatCourant& etat, const std::string& dossierComp, workspace::JournalCompilations& j)
    {
        workspace::ActionExecuter action(*this, etat, dossierComp, j);
        if (avantDemarrage)
            avantDemarrage(action);
        action.Demarre();
        while (!action.Terminee() && action.FinCompilateur() == platform::NoWaitable &&
               action.Sortie() == platform::NoWaitable && action.Annexe() != platform::NoWaitable) {
            const platform::Waitable annexe[1] = {action.Annexe()};
            if (platform::WaitForMultipleObjects(annexe, std::chrono::milliseconds(-1)))
                action.AnnexePrete();
        }
        while (!action.Terminee()) {
            ++attentes;
            if (annuleApres > 0 && attentes >= annuleApres) {
                action.Annule();
                break;
            }
            if (attentes > attentesMax) {
                ADD_FAILURE() << "the build is still waiting after " << attentesMax << " waits";
                action.Annule();
                break;
            }
            for (;;) {
                const auto reste = std::chrono::ceil<std::chrono::milliseconds>(
                    action.Echeance() - workspace::ActionExecuter::Horloge::now());
                const platform::Waitable objets[3] = {action.FinCompilateur(), action.Sortie(), action.Annexe()};
                const auto pret = platform::WaitForMultipleObjects(objets,
                                                                   std::max(reste, std::chrono::milliseconds(0)));
                if (!pret) {
                    action.Verifie();
                } else if (*pret == 0) {
                    action.CompilateurTermine();
                } else if (*pret == 2) {
                    // The probe of Wine's server: not a wait of the compiler's either.
                    action.AnnexePrete();
                    if (!action.Terminee())
                        continue;
                } else {
                    // Output does not count as a wait: a talkative compiler wakes us often.
                    action.SortiePrete();
                    if (!action.Terminee())
                        continue;
                }
                break;
            }
        }
    }
};

} // namespace testsupport
