// "Nouveau Dossier" on a temporary drive table.
#include "FenetreDouble.h"
#include "support/FaultyIo.h"
#include "support/TempDrives.h"
#include "workspace/ActionNouveauDossier.h"
#include "workspace/Echecs.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace workspace;
using testsupport::FenetreDouble;
using testsupport::TempDrives;
using Journal = std::vector<std::string>;

namespace {

// Each prompt is journaled as "T:", its title, a bar, then the prompt text.
const std::string Demande = "T:Création d'un nouveau dossier|Nom du dossier : ";
const std::string Impossible = "E:Impossible de créer le nouveau dossier !!";

// The fixture holds D:\Addon with two entries, Existe and a, with the destination list set to
// D:\Addon.
class NouveauDossierTest : public ::testing::Test {
protected:
    TempDrives drives{"de"};
    FenetreDouble fenetre;
    void SetUp() override
    {
        drives.MakeDir("D:\\Addon\\Existe");
        drives.MakeDir("D:\\Addon\\a");
        fenetre.dest = "D:\\Addon";
    }
};

// With scenery on, the new folder gets Texture and Scenery subfolders and the list moves into
// Scenery. Without it the list moves into the new folder itself. On a root there is no doubled
// backslash.
TEST_F(NouveauDossierTest, CreatesTheFolderAndMovesTheList)
{
    static const struct {
        const char* dest;
        bool scenery;
        const char* nom;
        const char* fin; // the destination list afterwards
        std::vector<const char*> crees; // folders that exist afterwards
    } cas[] = {
        {"D:\\Addon",
         true,
         "Pont",
         "D:\\Addon\\Pont\\Scenery",
         {"D:\\Addon\\Pont", "D:\\Addon\\Pont\\Texture", "D:\\Addon\\Pont\\Scenery"}},
        {"D:\\Addon", false, "Pont", "D:\\Addon\\Pont", {"D:\\Addon\\Pont"}},
        {"E:\\", false, "Pont", "E:\\Pont", {"E:\\Pont"}},
        {"E:\\", true, "Pont", "E:\\Pont\\Scenery", {"E:\\Pont\\Texture", "E:\\Pont\\Scenery"}},
        {"D:\\Addon", false, "a\\b", "D:\\Addon\\a\\b", {"D:\\Addon\\a\\b"}},
        // The name goes to the system as typed; Windows naming drops trailing blanks.
        {"D:\\Addon", false, "  Pont ", "D:\\Addon\\  Pont ", {"D:\\Addon\\  Pont"}},
    };
    for (const auto& c : cas) {
        // Each case builds its own drive table and window, so folders made by one case are never
        // seen by the next.
        TempDrives d{"de"};
        d.MakeDir("D:\\Addon\\a");
        FenetreDouble f;
        f.dest = c.dest;
        f.scenery = c.scenery;
        f.reponses = {std::string(c.nom)};
        ActionNouveauDossier(f);
        EXPECT_EQ(f.journal, Journal{Demande}) << c.nom;
        EXPECT_EQ(f.dest, c.fin) << c.nom;
        for (const char* dossier : c.crees)
            EXPECT_TRUE(std::filesystem::is_directory(d.Posix(dossier))) << dossier;
    }
}

TEST_F(NouveauDossierTest, ANameThatCannotBeCreatedLeavesTheListWhereItWas)
{
    drives.WriteFile("D:\\Addon\\Fichier", "x");
    // An existing folder, an existing file, a missing parent and a path climbing above the drive
    // each fail the same way, with or without scenery. The list stays where it was, no Texture is
    // added inside Existe, and no missing parent is created.
    for (const char* nom : {"Existe", "Fichier", "absent\\b", "Addon\\..\\..\\.."}) {
        for (bool scenery : {true, false}) {
            fenetre.journal.clear();
            fenetre.scenery = scenery;
            fenetre.reponses = {std::string(nom)};
            ActionNouveauDossier(fenetre);
            EXPECT_EQ(fenetre.journal, (Journal{Demande, Impossible})) << nom;
            EXPECT_EQ(fenetre.dest, "D:\\Addon") << nom;
        }
    }
    EXPECT_FALSE(drives.Exists("D:\\Addon\\Existe\\Texture"));
    EXPECT_FALSE(drives.Exists("D:\\Addon\\absent"));
}

TEST_F(NouveauDossierTest, CancelOrAnEmptyNameChangesNothing)
{
    for (auto reponse : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        fenetre.journal.clear();
        fenetre.reponses = {reponse};
        ActionNouveauDossier(fenetre);
        EXPECT_EQ(fenetre.journal, Journal{Demande});
        EXPECT_EQ(fenetre.dest, "D:\\Addon");
    }
    // Cancel or an empty name must leave D:\Addon holding only its two starting entries.
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(drives.Posix("D:\\Addon"));
         it != std::filesystem::directory_iterator(); ++it)
        ++n;
    EXPECT_EQ(n, 2u);
}

TEST_F(NouveauDossierTest, ASubFolderFailureIsReportedAfterBothAttempts)
{
    static const struct {
        const char* nom;
        void (*autre)(const TempDrives&); // what another program does once the folder exists
    } cas[] = {
        {"Scenery exists", [](const TempDrives& d) { d.MakeDir("D:\\Addon\\Pont\\Scenery"); }},
        {"Texture is a file", [](const TempDrives& d) { d.WriteFile("D:\\Addon\\Pont\\Texture", "x"); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove_all(drives.Posix("D:\\Addon\\Pont"));
        fenetre.dest = "D:\\Addon";
        fenetre.reponses = {std::string("Pont")};
        bool fait = false;
        // The hook runs before the list moves. On its first call it stands for another program
        // acting once Pont exists, making one subfolder creation fail with code 183.
        fenetre.avantDeplacement = [&](const std::string&) {
            if (!fait)
                c.autre(drives);
            fait = true;
        };
        try {
            ActionNouveauDossier(fenetre);
            ADD_FAILURE() << "no failure";
        } catch (const failures::EchecDossier& e) {
            EXPECT_EQ(e.Code(), platform::err::AlreadyExists);
            EXPECT_EQ(MessageBoiteApplication(e.what()), "Erreur E/S 183.");
        }
        // Even with the failure, the list has moved to the new folder, and Scenery exists as a
        // folder in both cases.
        EXPECT_EQ(fenetre.dest, "D:\\Addon\\Pont");
        EXPECT_TRUE(std::filesystem::is_directory(drives.Posix("D:\\Addon\\Pont\\Scenery")));
    }
}

TEST_F(NouveauDossierTest, AReadOnlyMediumRefusesTheFolder)
{
    drives.MakeDir("D:\\Lecture");
    testsupport::FaultyIo disque;
    // The read-only medium is simulated through the FaultyIo layer passed to the action. The
    // refusal gives the same error line as any other folder that cannot be created.
    disque.ReadOnly(drives.Posix("D:\\Lecture"));
    fenetre.dest = "D:\\Lecture";
    fenetre.reponses = {std::string("Pont")};
    ActionNouveauDossier(fenetre, disque);
    EXPECT_EQ(fenetre.journal, (Journal{Demande, Impossible}));
    EXPECT_EQ(fenetre.dest, "D:\\Lecture");
}

} // namespace
