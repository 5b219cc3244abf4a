#pragma once
// "Recompiler à chaque enregistrement": tells a save of the selected source apart from
// everything else that happens in its folder.
//
// The owner watches Changes() and calls Lit() when it is ready; it waits until
// Echeance() and then calls Enregistre(), which says whether the source was saved: its
// bytes differ from those last seen. The quiet period between the last change and that
// look lets a save finish first: an editor's save is a write of a new file, a rename of
// it over the source, then often a change of attributes or time, all within a few
// milliseconds of each other, and a burst of writes gives one look after the last.
// The compiler's .bgl beside the source, its copy, a temporary file or a touch that
// leaves the bytes as they were is never a save.
#include "platform/FileWatch.h"
#include "platform/WinError.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace workspace {

// What the bytes of a file were, to tell two contents apart.
struct Empreinte {
    std::uint64_t taille = 0;
    std::uint64_t hachage = 0; // 64-bit FNV-1a of the bytes
    friend bool operator==(const Empreinte&, const Empreinte&) = default;
};

// The fingerprint of the file at the Windows path `fichier`, read through the platform
// layer; nothing when it cannot be read, with *erreur (when given) set to why (a file
// another program holds open for writing gives err::SharingViolation where the system
// can tell).
std::optional<Empreinte> EmpreinteDe(const std::string& fichier, platform::WinError* erreur = nullptr);

class SurveillanceSource {
public:
    using Horloge = std::chrono::steady_clock;
    // The quiet period after the last change. An editor's write, rename and touch take a
    // few milliseconds, a slow disk or a loaded machine some tens more; 120 ms holds them
    // all and still lets a rebuild start well within a third of a second of the save.
    static constexpr std::chrono::milliseconds Calme{120};
    // A file changed without pause (a program writing a log into it) is still looked at
    // this long after the first change.
    static constexpr std::chrono::milliseconds AttenteMax{1000};

    // Watches `fichier` (a full Windows path) and takes its fingerprint now. The watch's
    // failure is kept in Erreur(); a file that cannot be read yet has no fingerprint, and
    // its first content read is then a save.
    explicit SurveillanceSource(std::string fichier);
    SurveillanceSource(const SurveillanceSource&) = delete;
    SurveillanceSource& operator=(const SurveillanceSource&) = delete;

    const std::string& Fichier() const { return fichier_; }
    // err::Success while the watch runs, else why it could not start.
    platform::WinError Erreur() const { return erreur_; }

    // Ready when the folder changed (NoWaitable when the watch could not start).
    platform::Waitable Changes() const { return watch_.Changes(); }
    // When Enregistre() is due; time_point::max() when nothing is pending.
    Horloge::time_point Echeance() const { return echeance_; }

    // Changes() is ready: takes the changes; one that concerns the source (re)arms the
    // quiet period from `maintenant`.
    void Lit(Horloge::time_point maintenant);
    // Echeance() has come: true when the source's bytes differ from the last ones seen
    // (which it then keeps), false otherwise. A source that is missing (between the
    // removal and the rename of a save) or held open for writing is looked at again
    // one quiet period later, as long as changes come; before Echeance() nothing is
    // looked at and it gives false.
    bool Enregistre(Horloge::time_point maintenant);
    // Optional: a build of the source starts now. Its bytes become the last ones seen,
    // so that a save the build already reads (one whose quiet period has not passed, or
    // one made while an earlier build ran) gives no second build of the same bytes. A
    // change after this is a save as any other.
    void CompilationLancee();

private:
    const std::string fichier_;
    platform::FileWatch watch_;
    platform::WinError erreur_;
    std::optional<Empreinte> empreinte_;
    Horloge::time_point echeance_ = Horloge::time_point::max();
    Horloge::time_point premier_ = Horloge::time_point::max(); // the first change not yet looked at
};

} // namespace workspace
