#include "console/FenetreConsole.h"

#include "platform/Files.h"
#include "platform/WinError.h"
#include "failures/Echecs.h"

#include <poll.h>

namespace console {

using workspace::FinAttente;

FenetreConsole::FenetreConsole(std::string dossierSource, std::string dossierDest, int interruption)
    : source_(std::move(dossierSource)), dest_(std::move(dossierDest)), interruption_(interruption)
{
}

void FenetreConsole::DeplaceDossierDest(const std::string& dossier)
{
    platform::WinError code = platform::err::Success;
    const std::uint32_t attributs = platform::GetFileAttributes(dossier, &code);
    if (attributs == platform::attr::Invalid)
        throw failures::EchecDossier(code);
    if (!(attributs & platform::attr::Directory))
        throw failures::EchecDossier(platform::err::Directory);
    dest_ = dossier;
}

void FenetreConsole::Panneau(int index, const std::string& texte)
{
    if (index == 1)
        etat_ = texte;
}

void FenetreConsole::BoiteErreur(const std::string& message, const std::string&)
{
    // The details are the compiler's output, which the batch prints from the journal.
    std::string ligne;
    for (const char c : message)
        ligne += c == '\r' ? std::string(" : ") : std::string(1, c);
    erreur_ = ligne;
}

std::optional<std::string> FenetreConsole::DemandeTexte(const std::string&, const std::string&)
{
    return std::nullopt;
}

FinAttente FenetreConsole::Attente(std::chrono::milliseconds duree, int finProcessus, int sortie)
{
    pollfd p[3] = {{interruption_, POLLIN, 0}, {finProcessus, POLLIN, 0}, {sortie, POLLIN, 0}};
    // A signal that lands on this thread ends poll early: the next wait sees it.
    if (::poll(p, 3, static_cast<int>(duree.count())) <= 0)
        return FinAttente::Ecoulee;
    if (p[0].revents)
        return FinAttente::Annulee;
    if (p[1].revents)
        return FinAttente::ProcessusTermine;
    return p[2].revents ? FinAttente::Sortie : FinAttente::Ecoulee;
}

} // namespace console
