// Reading a source whole: every byte at sizes around the string's own room and the 1 MiB
// block a file that grows is read by, and why a file cannot be read.
#include "contract/ContractFolder.h"
#include "verification/LectureSource.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

using verification::LitOctets;

namespace {

// Bytes of every value, NUL included, in an order that a shifted or repeated block would break.
std::string Octets(std::size_t taille)
{
    std::string octets(taille, '\0');
    unsigned etat = 2463534242u;
    for (char& c : octets) {
        etat ^= etat << 13;
        etat ^= etat >> 17;
        etat ^= etat << 5;
        c = static_cast<char>(etat & 0xff);
    }
    return octets;
}

TEST(LectureSourceTest, EveryByteWhateverTheSize)
{
    constexpr std::size_t Mio = std::size_t{1} << 20;
    contract::ContractFolder dossier;
    const std::string chemin = dossier.In("Source.xml");
    for (const std::size_t taille : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16},
                                     std::size_t{4096}, Mio - 1, Mio, Mio + 1, 3 * Mio + 7}) {
        SCOPED_TRACE(taille);
        const std::string attendus = Octets(taille);
        dossier.WriteFile(chemin, attendus);
        std::string lus = "ce qui précède";
        ASSERT_EQ(LitOctets(chemin, lus), "");
        EXPECT_EQ(lus.size(), taille);
        EXPECT_TRUE(lus == attendus);
    }
}

TEST(LectureSourceTest, WhyAFileCannotBeRead)
{
    contract::ContractFolder dossier;
    dossier.MakeDir(dossier.In("Dossier"));
    static const struct {
        const char* nom;
        const char* chemin;
        const char* raison;
    } cas[] = {
        {"missing file", "Absent.xml", "fichier introuvable"},
        {"missing folder", "Absent\\Tour.xml", "dossier introuvable"},
        {"a folder", "Dossier", "accès refusé"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::string lus = "reste";
        EXPECT_EQ(LitOctets(dossier.In(c.chemin), lus), c.raison);
    }
}

} // namespace
