#include "verification/LectureSource.h"

#include "platform/Files.h"

#include <climits>

namespace verification {

namespace {

// The biggest source libxml2 reads from memory in one piece.
constexpr std::size_t TailleMaximale = INT_MAX;

std::string Raison(platform::WinError code)
{
    using namespace platform;
    switch (code) {
    case err::FileNotFound: return "fichier introuvable";
    case err::PathNotFound: return "dossier introuvable";
    case err::AccessDenied: return "accès refusé";
    case err::SharingViolation: return "fichier en cours d'écriture par un autre programme";
    case err::NotReady: return "lecteur sans support";
    case err::InvalidName: return "nom de fichier invalide";
    case err::NotEnoughMemory: return "mémoire insuffisante";
    case err::ReadFault: return "le fichier a changé pendant la lecture";
    default: return "lecture impossible (erreur " + std::to_string(static_cast<int>(code)) + ")";
    }
}

} // namespace

std::string LitOctets(const std::string& chemin, std::string& octets)
{
    octets.clear();
    platform::File fichier;
    const platform::WinError ouverture = platform::OpenForSharedRead(chemin, fichier);
    if (ouverture != platform::err::Success)
        return Raison(ouverture);
    // Room for the size seen at open and one byte more: a file of that size reads in one
    // call and its end shows in the spare byte. Only a file that grows meanwhile takes
    // more, a block at a time (fresh memory costs a page fault per page: a small source
    // must not pay for a large buffer).
    constexpr std::size_t Bloc = std::size_t{1} << 20;
    const std::int64_t taille = fichier.SizeAtOpen();
    if (taille >= 0 && static_cast<std::uint64_t>(taille) < TailleMaximale)
        octets.reserve(static_cast<std::size_t>(taille) + 1);
    for (;;) {
        const std::size_t avant = octets.size();
        if (avant > TailleMaximale)
            return "fichier trop gros (plus de 2 Gio)";
        const std::size_t libre = octets.capacity() - avant;
        octets.resize(avant + (libre > 0 ? libre : Bloc));
        const long lus = fichier.Read(octets.data() + avant, octets.size() - avant);
        if (lus < 0) {
            octets.clear();
            return Raison(fichier.LastError());
        }
        octets.resize(avant + static_cast<std::size_t>(lus));
        if (lus == 0)
            break;
    }
    if (octets.size() > TailleMaximale)
        return "fichier trop gros (plus de 2 Gio)";
    return {};
}

} // namespace verification
