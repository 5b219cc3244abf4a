#include "workspace/SortieCompilateur.h"

#include "platform/Shell.h"
#include "platform/Text.h"

namespace workspace {

namespace {

constexpr std::size_t ParLecture = 4 * 1024 * 1024;

} // namespace

bool SortieCompilateur::Lit(platform::Process& programme)
{
    std::string lus;
    const bool ouvert = programme.ReadOutput(lus, ParLecture);
    Ajoute(lus);
    return ouvert;
}

void SortieCompilateur::Ajoute(std::string_view octets)
{
    octets_.append(octets);
    recus_ += octets.size();
    // Dropped in large steps, so a long output costs a copy now and then, not each time.
    if (octets_.size() > 2 * Limite) {
        octets_.erase(0, octets_.size() - Limite);
        tronquee_ = true;
    }
}

std::string SortieCompilateur::Texte() const
{
    std::string_view reste(octets_);
    if (reste.size() > Limite)
        reste.remove_prefix(reste.size() - Limite);
    if (Tronquee()) {
        // The cut fell inside a line (perhaps inside a character): start at the next one.
        const std::size_t fin = reste.find('\n');
        reste.remove_prefix(fin == std::string_view::npos ? reste.size() : fin + 1);
    }
    std::string texte;
    texte.reserve(reste.size());
    while (!reste.empty()) {
        const std::size_t fin = reste.find('\n');
        std::string_view ligne = reste.substr(0, fin);
        reste.remove_prefix(fin == std::string_view::npos ? reste.size() : fin + 1);
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.remove_suffix(1);
        texte += platform::ReadableText(ligne);
        if (fin != std::string_view::npos)
            texte += '\n';
    }
    return texte;
}

} // namespace workspace
