#include "console/CompilationLot.h"

#include "console/Chantier.h"
#include "console/Ordonnanceur.h"
#include "console/Surveillance.h"
#include "platform/ConsoleInterrupt.h"
#include "platform/Paths.h"
#include "failures/Echecs.h"
#include "workspace/Echecs.h"
#include "workspace/FichierDemande.h"
#include "workspace/Reglages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace console {

namespace {

struct Demande {
    std::string argument; // as given
    std::string fichier; // its full Windows path
    std::string dossier; // its folder, as a folder list gives it
};

// Standard output and error, each write flushed at once so that a closed or full output
// is known at that write. A closed one (EPIPE) stops the batch as Ctrl+C does; any other
// failure makes the exit status 1, said once on standard error when that still works.
class Sorties {
public:
    explicit Sorties(platform::ConsoleInterrupt* interruption) : interruption_(interruption) {}

    void Ecrit(std::FILE* flux, const std::string& texte)
    {
        if (std::fwrite(texte.data(), 1, texte.size(), flux) == texte.size() && std::fflush(flux) == 0)
            return;
        const int erreur = errno;
        std::clearerr(flux);
        if (erreur == EPIPE) {
            if (interruption_)
                interruption_->Notify(platform::ConsoleInterrupt::BrokenPipe);
            return;
        }
        if (echec_)
            return;
        echec_ = true;
        if (flux == stdout) {
            const std::string ligne = std::string("tavren : écriture impossible sur la sortie standard : ") +
                                      std::strerror(erreur) + "\n";
            std::fwrite(ligne.data(), 1, ligne.size(), stderr);
            std::fflush(stderr);
        }
    }
    void Signale(const std::string& texte) { Ecrit(stderr, "tavren : " + texte + "\n"); }
    // A write failed for another reason than a closed output.
    bool Echec() const { return echec_; }

private:
    platform::ConsoleInterrupt* interruption_;
    bool echec_ = false;
};

std::string SansBarreFinale(std::string dossier)
{
    while (dossier.size() > 3 && dossier.back() == '\\')
        dossier.pop_back();
    return dossier;
}

// One build's block, written at once: a built file's on standard output (what the
// compiler wrote, its findings, then "FICHIER : Créé et Copié"); a failed file's on
// standard error, headed by its name, then what the compiler wrote, then its findings,
// then "tavren : FICHIER : <why>". Findings are in the GNU form "FICHIER:LIGNE:COLONNE:
// message" that editors jump to.
void Imprime(Sorties& sorties, const Demande& demande, const Bilan& bilan)
{
    std::string bloc;
    if (!bilan.sortie.empty() || !bilan.constats.empty()) {
        if (!bilan.reussi)
            bloc = "tavren : " + demande.argument + " :\n";
        if (bilan.tronquee)
            bloc += "[début de la sortie omis : seul le dernier Mio est gardé]\n";
        bloc += bilan.sortie;
        if (!bloc.empty() && bloc.back() != '\n')
            bloc += '\n';
        for (const verification::Constat& constat : bilan.constats)
            bloc += verification::TexteGnu(demande.argument, constat) + "\n";
    }
    if (bilan.reussi) {
        sorties.Ecrit(stdout, bloc + demande.argument + " : " + bilan.issue + "\n");
    } else {
        sorties.Ecrit(stderr, bloc + "tavren : " + demande.argument + " : " + bilan.issue + "\n");
    }
}

// Why a file's folder cannot be watched.
std::string RaisonSansSurveillance(platform::WinError erreur)
{
    if (erreur == platform::err::PathNotFound)
        return "dossier introuvable";
    if (erreur == platform::err::NotEnoughMemory)
        return "le système ne permet plus de surveiller de dossier (limite atteinte)";
    return failures::MessageDossier(erreur);
}

} // namespace

int CompileLot(const Lot& lot)
{
    Sorties avant(nullptr);
    // A folder option that names no folder stops the batch before anything is built.
    auto Dossier = [&avant](const char* option, const std::string& argument) -> std::optional<std::string> {
        try {
            return workspace::DossierDemande(argument);
        } catch (const failures::Echec& e) {
            avant.Signale(std::string(option) + " : " + e.what());
            return std::nullopt;
        }
    };
    std::string dossierComp;
    if (lot.bglcomp) {
        const auto dossier = Dossier("--bglcomp", *lot.bglcomp);
        if (!dossier)
            return 2;
        dossierComp = *dossier;
    } else {
        dossierComp = workspace::DossierCompEnregistre();
    }
    std::optional<std::string> dest;
    if (lot.copier && !(dest = Dossier("--copier", *lot.copier)))
        return 2;
    if (dossierComp.empty()) {
        avant.Signale("aucun dossier de BGLComp.exe : indiquez-le par --bglcomp DOSSIER, ou choisissez-le "
                      "dans la fenêtre Options de Tavren");
        return 2;
    }

    platform::ConsoleInterrupt interruption;
    Sorties sorties(&interruption);
    // Each name is taken now, against the folder the batch was started in.
    bool toutReussi = true;
    std::vector<Demande> demandes;
    for (const std::string& argument : lot.fichiers) {
        try {
            const std::string fichier = workspace::FichierDemande(argument);
            demandes.push_back({argument, fichier, SansBarreFinale(std::string(platform::ExtractFilePath(fichier)))});
        } catch (const failures::Echec& e) {
            sorties.Signale(e.what());
            toutReussi = false;
        }
    }
    // One build at a time in each folder on disk, however it was named.
    std::vector<std::string> cles;
    for (const Demande& demande : demandes)
        cles.push_back(platform::FolderIdentity(demande.dossier));
    const std::size_t simultanes = static_cast<std::size_t>(std::max(lot.simultanes, 1));
    auto Construit = [&](std::size_t index) {
        const Demande& demande = demandes[index];
        return std::make_unique<Travail>(demande.fichier, demande.dossier, dest.value_or(demande.dossier), dossierComp,
                                         dest.has_value());
    };

    std::vector<std::size_t> nonCommences;
    if (lot.surveiller) {
        std::vector<FichierSurveille> fichiers;
        for (std::size_t i = 0; i < demandes.size(); ++i)
            fichiers.push_back({demandes[i].fichier, cles[i]});
        Rappels rappels;
        rappels.travail = Construit;
        rappels.bilan = [&](std::size_t index, const Bilan& bilan) { Imprime(sorties, demandes[index], bilan); };
        rappels.sansSurveillance = [&](std::size_t index, platform::WinError erreur) {
            sorties.Signale(demandes[index].argument +
                            " : surveillance impossible : " + RaisonSansSurveillance(erreur));
            toutReussi = false;
        };
        nonCommences = Surveille(fichiers, simultanes, rappels, interruption.Handle());
    } else {
        Ordonnanceur ordre(std::move(cles));
        Chantier chantier;
        for (;;) {
            while (interruption.Signal() == 0 && chantier.EnCours() < simultanes) {
                const auto suivant = ordre.Suivant();
                if (!suivant)
                    break;
                chantier.Lance(*suivant, Construit(*suivant));
            }
            if (chantier.EnCours() == 0)
                break;
            for (const auto& [index, bilan] : chantier.Attend(interruption.Handle())) {
                ordre.Termine(index);
                Imprime(sorties, demandes[index], bilan);
                toutReussi = toutReussi && bilan.reussi;
            }
        }
        nonCommences = ordre.NonCommences();
    }
    if (interruption.Signal() != 0) {
        for (const std::size_t index : nonCommences)
            sorties.Signale(demandes[index].argument + " : non compilé (interrompu)");
        interruption.Reraise();
    }
    return toutReussi && !sorties.Echec() ? 0 : 1;
}

} // namespace console
