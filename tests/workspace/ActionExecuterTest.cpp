// The build action with a fake BGLComp.exe (a shell script) in a temporary drive table.
#include "FenetreDouble.h"
#include "platform/Files.h"
#include "support/TempDrives.h"
#include "workspace/ActionExecuter.h"
#include "workspace/Echecs.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace workspace;
using testsupport::FenetreDouble;
using testsupport::TempDrives;
using Journal = std::vector<std::string>;

namespace {

// An even second, so that .1 and .7 after it share one two-second time stamp.
constexpr long SecondePaire = 1577872800;

class ActionExecuterTest : public ::testing::Test {
protected:
    TempDrives drives;
    FenetreDouble fenetre;
    EtatCourant etat;

    void SetUp() override
    {
        drives.WriteFile("C:\\Scn\\Src\\Tower.xml", "<xml/>");
        drives.MakeDir("D:\\Dest");
        drives.MakeDir("C:\\BGL");
        fenetre.source = "C:\\Scn\\Src";
        fenetre.dest = "D:\\Dest";
        etat.FichierDernier = "C:\\Scn\\Src\\Tower.xml";
        etat.FlagCompile = true;
        etat.FlagCopie = true;
    }
    // The fake compiler; it also leaves a trace of having run.
    void Compilateur(const std::string& corps)
    {
        testsupport::WriteScript(drives.Posix("C:\\BGL\\BGLComp.exe"),
                                 "echo $$ > '" + Trace() + "'\n" + corps + "\n");
    }
    std::string Trace() const { return (drives.Base() / "compiler-ran").string(); }
    bool ALance() const { return std::filesystem::exists(Trace()); }
    void Lance(const std::string& dossierComp = "C:\\BGL") { ActionExecuter(fenetre, etat, dossierComp); }
    // A target from an earlier build, with a given last-write time.
    void CibleAncienne(const std::string& contenu, long secondes, long nanos)
    {
        drives.WriteFile("C:\\Scn\\Src\\Tower.bgl", contenu);
        timespec t[2] = {{secondes, nanos}, {secondes, nanos}};
        ASSERT_EQ(utimensat(AT_FDCWD, drives.Posix("C:\\Scn\\Src\\Tower.bgl").c_str(), t, 0), 0);
    }
};

TEST_F(ActionExecuterTest, DerivedNamesAndTarget)
{
    static const struct {
        const char* source;
        const char* cible;
    } cas[] = {
        {"C:\\Scn\\Src\\Tower.xml", "C:\\Scn\\Src\\Tower.bgl"},
        {"C:\\Scn\\Src\\Tower.old.xml", "C:\\Scn\\Src\\Tower.old.bgl"},
        {"C:\\Scn.d\\Tower", "C:\\Scn.d\\Tower.bgl"},
        {"C:Tower", "C:Tower.bgl"},
        {"C:\\Src\\.xml", "C:\\Src\\.bgl"},
        {"", ".bgl"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(CibleDe(c.source), c.cible) << c.source;

    EXPECT_EQ(TexteErreurLancement(0), "Mémoire PC saturée");
    EXPECT_EQ(TexteErreurLancement(1), "Erreur inconue (1)");
    EXPECT_EQ(TexteErreurLancement(2), "BGLComp.exe non trouvé");
    EXPECT_EQ(TexteErreurLancement(3), "Nouvelle erreur (3)");
    EXPECT_EQ(TexteErreurLancement(32), "Nouvelle erreur (32)");
}

TEST_F(ActionExecuterTest, BothStepsOffDoNothing)
{
    Compilateur("printf x > \"${1%.xml}.bgl\"");
    etat.FlagCompile = etat.FlagCopie = false;
    fenetre.dest = "D:\\";
    Lance();
    EXPECT_EQ(fenetre.journal, (Journal{"P1:Pas d'action"}));
    EXPECT_EQ(etat.TexteEtat, "Pas d'action");
    EXPECT_EQ(etat.CheminSource, "C:\\Scn\\Src\\");
    EXPECT_EQ(etat.CheminDest, "D:\\\\");   // a root keeps its own backslash
    EXPECT_FALSE(ALance());
    EXPECT_FALSE(drives.Exists("D:\\Dest\\Tower.xml"));
}

TEST_F(ActionExecuterTest, CopyOnlyCopiesTheSourceFromTheSourceListsFolder)
{
    etat.FlagCompile = false;
    drives.WriteFile("C:\\Autre\\Tower.xml", "<autre/>");
    fenetre.source = "C:\\Autre";   // moved after the pick: the name is taken from here
    Lance();
    EXPECT_EQ(fenetre.journal, (Journal{"P1:Pas d'action", "P0:Tower.xml", "P1:Copié"}));
    EXPECT_EQ(drives.ReadFile("D:\\Dest\\Tower.xml"), "<autre/>");
}

TEST_F(ActionExecuterTest, CopyOnlyWithoutAFileFailsOnTheFolder)
{
    etat.FlagCompile = false;
    etat.FichierDernier.clear();
    try {
        Lance();
        FAIL() << "no failure";
    } catch (const EchecOuverture& e) {
        EXPECT_STREQ(e.what(), "Impossible d'ouvrir le fichier C:\\Scn\\Src\\");
    }
    EXPECT_EQ(fenetre.journal, (Journal{"P1:Pas d'action"}));
}

TEST_F(ActionExecuterTest, CompileRunsWithoutAFileStartNothing)
{
    Compilateur("printf x > \"${1%.xml}.bgl\"");
    etat.FichierDernier.clear();
    Lance();
    EXPECT_EQ(fenetre.journal, (Journal{"E:Compilation non réussie\rAucun fichier source sélectionné"}));
    EXPECT_FALSE(ALance());
}

TEST_F(ActionExecuterTest, SuccessfulBuilds)
{
    static const struct {
        const char* nom;
        bool copie;
        bool ancienne;       // a target from an earlier build
        const char* corps;   // the fake compiler
        const char* contenu; // what the target holds afterwards
        Journal journal;
    } cas[] = {
        {"compile only", false, false, "printf neuf > \"${1%.xml}.bgl\"", "neuf",
         {"P0:Tower.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé"}},
        {"compile and copy", true, false, "printf neuf > \"${1%.xml}.bgl\"", "neuf",
         {"P0:Tower.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}},
        {"rebuild and copy", true, true, "printf neuf > \"${1%.xml}.bgl\"", "neuf",
         {"P0:Tower.bgl", "B:1", "B:0", "P1:ReCompilé", "P1:ReCompilé et Copié"}},
        {"slow writer", true, false, "{ printf debut; sleep 1; printf ' et fin'; } > \"${1%.xml}.bgl\"",
         "debut et fin", {"P0:Tower.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}},
        {"non-zero exit with a target", true, false, "printf neuf > \"${1%.xml}.bgl\"; exit 4", "neuf",
         {"P0:Tower.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(drives.Posix("C:\\Scn\\Src\\Tower.bgl"));
        std::filesystem::remove(drives.Posix("D:\\Dest\\Tower.bgl"));
        if (c.ancienne)
            CibleAncienne("ancien", SecondePaire, 0);
        Compilateur(c.corps);
        fenetre.journal.clear();
        etat.FlagCopie = c.copie;
        Lance();
        EXPECT_EQ(fenetre.journal, c.journal);
        EXPECT_EQ(etat.TexteEtat, c.journal.back().substr(3));
        EXPECT_EQ(drives.ReadFile("C:\\Scn\\Src\\Tower.bgl"), c.contenu);
        EXPECT_EQ(drives.ReadFile("D:\\Dest\\Tower.bgl"), c.copie ? c.contenu : "");
    }
}

TEST_F(ActionExecuterTest, ARebuildWithinTheSameTwoSecondsIsRecognised)
{
    CibleAncienne("ancien", SecondePaire, 100'000'000);
    const std::int32_t avant = platform::FileAge("C:\\Scn\\Src\\Tower.bgl");
    Compilateur("printf neuf > \"${1%.xml}.bgl\"; touch -d @" + std::to_string(SecondePaire) +
                ".7 \"${1%.xml}.bgl\"");
    Lance();
    ASSERT_EQ(platform::FileAge("C:\\Scn\\Src\\Tower.bgl"), avant) << "the fixture must keep the stamp";
    EXPECT_EQ(fenetre.journal, (Journal{"P0:Tower.bgl", "B:1", "B:0", "P1:ReCompilé", "P1:ReCompilé et Copié"}));
    EXPECT_EQ(drives.ReadFile("D:\\Dest\\Tower.bgl"), "neuf");
}

TEST_F(ActionExecuterTest, ACompilerThatEndsWithoutANewTargetIsAFailure)
{
    static const struct {
        const char* nom;
        bool ancienne;
        const char* corps;
        const char* code;
    } cas[] = {
        {"fails without writing", false, "exit 3", "3"},
        {"leaves the earlier target alone", true, "exit 0", "0"},
        {"removes the earlier target", true, "rm \"${1%.xml}.bgl\"; exit 1", "1"},
        {"writes elsewhere", false, "printf x > elsewhere.bgl", "0"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(drives.Posix("C:\\Scn\\Src\\Tower.bgl"));
        if (c.ancienne)
            CibleAncienne("ancien", SecondePaire, 0);
        drives.WriteFile("D:\\Dest\\Tower.bgl", "copie ancienne");
        Compilateur(c.corps);
        fenetre.journal.clear();
        fenetre.attentes = 0;
        Lance();
        EXPECT_EQ(fenetre.journal,
                  (Journal{"P0:Tower.bgl", "B:1", "B:0",
                           std::string("E:Compilation non réussie\rBGLComp.exe s'est terminé sans produire Tower.bgl (code ") +
                               c.code + ")"}));
        EXPECT_EQ(drives.ReadFile("D:\\Dest\\Tower.bgl"), "copie ancienne");
        EXPECT_EQ(fenetre.attentes, 1) << "the end is noticed at once";
    }
}

TEST_F(ActionExecuterTest, CancellingEndsTheCompilerAndCopiesNothing)
{
    static const struct {
        const char* nom;
        const char* corps;
    } cas[] = {
        {"hangs", "exec sleep 1000"},
        {"writes the target and hangs", "printf partiel > \"${1%.xml}.bgl\"; exec sleep 1000"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(drives.Posix("C:\\Scn\\Src\\Tower.bgl"));
        std::filesystem::remove(Trace());
        Compilateur(c.corps);
        fenetre.journal.clear();
        fenetre.attentes = 0;
        fenetre.annuleApres = 3;
        Lance();
        EXPECT_EQ(fenetre.journal, (Journal{"P0:Tower.bgl", "B:1", "B:0", "P1:Compilation annulée"}));
        EXPECT_EQ(fenetre.attentes, 3);
        EXPECT_FALSE(drives.Exists("D:\\Dest\\Tower.bgl"));
        const pid_t pid = std::stoi(testsupport::ReadAll(Trace()));
        EXPECT_NE(::kill(pid, 0), 0) << "the compiler is still running";
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST_F(ActionExecuterTest, ANameWithBlanksReachesTheCompilerAsOneArgument)
{
    drives.WriteFile("C:\\Scn\\Src\\Ma Tour.xml", "<xml/>");
    etat.FichierDernier = "C:\\Scn\\Src\\Ma Tour.xml";
    Compilateur("printf '%s|%s' \"$#\" \"$1\" > \"${1%.xml}.bgl\"");
    Lance();
    EXPECT_EQ(fenetre.journal, (Journal{"P0:Ma Tour.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}));
    EXPECT_EQ(drives.ReadFile("D:\\Dest\\Ma Tour.bgl"), "1|Ma Tour.xml");
}

TEST_F(ActionExecuterTest, CompilerThatCannotBeStarted)
{
    static const struct {
        const char* nom;
        const char* dossierComp;
        const char* texte;
    } cas[] = {
        {"no BGLComp.exe in the folder", "C:\\BGL", "BGLComp.exe non trouvé"},
        {"folder missing", "C:\\Absent", "Nouvelle erreur (3)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        fenetre.journal.clear();
        etat.TexteEtat.clear();
        Lance(c.dossierComp);
        EXPECT_EQ(fenetre.journal, (Journal{"P0:Tower.bgl", std::string("E:Compilation non réussie\r") + c.texte}));
        EXPECT_EQ(etat.TexteEtat, "Créé");
        EXPECT_EQ(fenetre.attentes, 0);
    }
}

TEST_F(ActionExecuterTest, AFailedCopyReachesTheCallerAfterTheBuildHasEnded)
{
    Compilateur("printf neuf > \"${1%.xml}.bgl\"");
    fenetre.dest = "D:\\Rien";
    try {
        Lance();
        FAIL() << "no failure";
    } catch (const EchecCreation& e) {
        EXPECT_STREQ(e.what(), "Impossible de créer le fichier D:\\Rien\\");
    }
    EXPECT_EQ(fenetre.journal, (Journal{"P0:Tower.bgl", "B:1", "B:0", "P1:Créé"}));
    EXPECT_EQ(etat.TexteEtat, "Créé");
}

} // namespace
