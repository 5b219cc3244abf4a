// The build action with a fake BGLComp.exe (a shell script) in a temporary drive table.
#include "FenetreDouble.h"
#include "platform/Files.h"
#include "support/TempDrives.h"
#include "workspace/ActionExecuter.h"
#include "failures/Echecs.h"
#include "workspace/JournalFichier.h"
#include "workspace/SortieCompilateur.h"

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

// Each test gets its own drive table holding C:\Scn\Src\Tower.xml, an empty D:\Dest and the
// compiler folder C:\BGL, with a state that names Tower.xml and has both the compile and the copy
// step on. The source and destination lists are taken from the fake window, while the compiler
// folder is passed to Lance.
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
        // The script's first line writes the shell's process id to the trace file before the given
        // body runs. ALance checks for that file, and the cancel tests read the id back from it.
        testsupport::WriteScript(drives.Posix("C:\\BGL\\BGLComp.exe"), "echo $$ > '" + Trace() + "'\n" + corps + "\n");
    }
    // The trace file lies under the drive table's base but outside any drive, so the compiler
    // cannot reach it through a Windows path.
    std::string Trace() const { return (drives.Base() / "compiler-ran").string(); }
    bool ALance() const { return std::filesystem::exists(Trace()); }
    // The journal is kept for the whole test and is never cleared between Lance calls, so its
    // entries pile up. TheCompilersOutputIsKeptWithEachBuild counts four after its four cases.
    JournalCompilations journal;
    void Lance(const std::string& dossierComp = "C:\\BGL") { fenetre.Execute(etat, dossierComp, journal); }
    // A target from an earlier build, with a given last-write time.
    void CibleAncienne(const std::string& contenu, long secondes, long nanos)
    {
        // The target is written first and only then stamped, so the writing does not overwrite the
        // given time.
        drives.WriteFile("C:\\Scn\\Src\\Tower.bgl", contenu);
        // The two entries are the access time and the modification time, and both get the same
        // value. An ASSERT failing here ends only this helper, not the test that called it.
        timespec t[2] = {{secondes, nanos}, {secondes, nanos}};
        ASSERT_EQ(utimensat(AT_FDCWD, drives.Posix("C:\\Scn\\Src\\Tower.bgl").c_str(), t, 0), 0);
    }
};

// CibleDe replaces only the last extension of the file name. "Tower.old.xml" becomes
// "Tower.old.bgl", while a dot in a folder name ("Scn.d") is left alone and ".bgl" is simply
// added.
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

    // Codes 1, 4, 31 and 32 each get a generic text, so only the named shell results get a wording
    // of their own. PathNotFound also adds the folder it was given.
    EXPECT_EQ(TexteErreurLancement(platform::shell::OutOfResources), "Mémoire PC saturée");
    EXPECT_EQ(TexteErreurLancement(platform::ShellResult{1}), "Erreur inconue (1)");
    EXPECT_EQ(TexteErreurLancement(platform::shell::FileNotFound), "BGLComp.exe non trouvé");
    EXPECT_EQ(TexteErreurLancement(platform::shell::PathNotFound, platform::LaunchProblem::None, "C:\\Scn\\"),
              "Dossier introuvable (3) : C:\\Scn\\");
    EXPECT_EQ(TexteErreurLancement(platform::ShellResult{4}), "Nouvelle erreur (4)");
    EXPECT_EQ(TexteErreurLancement(platform::shell::NoAssociation), "Nouvelle erreur (31)");
    EXPECT_EQ(TexteErreurLancement(platform::ShellResult{32}), "Nouvelle erreur (32)");
}

TEST_F(ActionExecuterTest, BothStepsOffDoNothing)
{
    // A working compiler is put in place so that ALance being false proves that no step ran, not
    // that the compiler was missing.
    Compilateur("printf x > \"${1%.xml}.bgl\"");
    etat.FlagCompile = etat.FlagCopie = false;
    fenetre.dest = "D:\\";
    Lance();
    EXPECT_EQ(fenetre.journal, (Journal{"P1:Pas d'action"}));
    EXPECT_EQ(etat.TexteEtat, "Pas d'action");
    // Even when nothing is done, both folders are recorded in the state with a trailing backslash
    // added.
    EXPECT_EQ(etat.CheminSource, "C:\\Scn\\Src\\");
    EXPECT_EQ(etat.CheminDest, "D:\\\\"); // a root keeps its own backslash
    EXPECT_FALSE(ALance());
    EXPECT_FALSE(drives.Exists("D:\\Dest\\Tower.xml"));
}

TEST_F(ActionExecuterTest, CopyOnlyCopiesTheSourceFromTheSourceListsFolder)
{
    etat.FlagCompile = false;
    drives.WriteFile("C:\\Autre\\Tower.xml", "<autre/>");
    // The file name comes from FichierDernier but the folder comes from the source list, so the
    // copied bytes are those of C:\Autre\Tower.xml.
    fenetre.source = "C:\\Autre"; // moved after the pick: the name is taken from here
    Lance();
    EXPECT_EQ(fenetre.journal, (Journal{"P1:Pas d'action", "P0:Tower.xml", "P1:Copié"}));
    EXPECT_EQ(drives.ReadFile("D:\\Dest\\Tower.xml"), "<autre/>");
}

TEST_F(ActionExecuterTest, CopyOnlyWithoutAFileFailsOnTheFolder)
{
    etat.FlagCompile = false;
    etat.FichierDernier.clear();
    // With no file chosen, the copy tries to open the source folder path itself. It throws before
    // any "Copié" status is journaled.
    try {
        Lance();
        FAIL() << "no failure";
    } catch (const failures::EchecOuverture& e) {
        EXPECT_STREQ(e.what(), "Impossible d'ouvrir le fichier C:\\Scn\\Src\\");
    }
    EXPECT_EQ(fenetre.journal, (Journal{"P1:Pas d'action"}));
}

TEST_F(ActionExecuterTest, CompileRunsWithoutAFileStartNothing)
{
    Compilateur("printf x > \"${1%.xml}.bgl\"");
    etat.FichierDernier.clear();
    Lance();
    // The only journal line is the error: no target name and no B:1/B:0 pair, because the check
    // happens before the compile step begins.
    EXPECT_EQ(fenetre.journal, (Journal{"E:Compilation non réussie\rAucun fichier source sélectionné"}));
    EXPECT_FALSE(ALance());
}

// A build journals the target name, then B:1 and B:0 around the compile, then a status after
// compiling and another after copying. It is "Créé" when no target existed before and "ReCompilé"
// when an earlier target existed.
TEST_F(ActionExecuterTest, SuccessfulBuilds)
{
    static const struct {
        const char* nom;
        bool copie;
        bool ancienne; // a target from an earlier build
        const char* corps; // the fake compiler
        const char* contenu; // what the target holds afterwards
        Journal journal;
    } cas[] = {
        {"compile only",
         false,
         false,
         "printf neuf > \"${1%.xml}.bgl\"",
         "neuf",
         {"P0:Tower.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé"}},
        {"compile and copy",
         true,
         false,
         "printf neuf > \"${1%.xml}.bgl\"",
         "neuf",
         {"P0:Tower.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}},
        {"rebuild and copy",
         true,
         true,
         "printf neuf > \"${1%.xml}.bgl\"",
         "neuf",
         {"P0:Tower.bgl", "B:1", "B:0", "P1:ReCompilé", "P1:ReCompilé et Copié"}},
        {"slow writer",
         true,
         false,
         "{ printf debut; sleep 1; printf ' et fin'; } > \"${1%.xml}.bgl\"",
         "debut et fin",
         {"P0:Tower.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}},
        {"non-zero exit with a target",
         true,
         false,
         "printf neuf > \"${1%.xml}.bgl\"; exit 4",
         "neuf",
         {"P0:Tower.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Files stay on the drive table from one case to the next, so each case first removes both
        // targets.
        std::filesystem::remove(drives.Posix("C:\\Scn\\Src\\Tower.bgl"));
        std::filesystem::remove(drives.Posix("D:\\Dest\\Tower.bgl"));
        if (c.ancienne)
            CibleAncienne("ancien", SecondePaire, 0);
        Compilateur(c.corps);
        fenetre.journal.clear();
        etat.FlagCopie = c.copie;
        Lance();
        EXPECT_EQ(fenetre.journal, c.journal);
        // The state text must equal the last journal line without its three-character "P1:"
        // prefix.
        EXPECT_EQ(etat.TexteEtat, c.journal.back().substr(3));
        EXPECT_EQ(drives.ReadFile("C:\\Scn\\Src\\Tower.bgl"), c.contenu);
        EXPECT_EQ(drives.ReadFile("D:\\Dest\\Tower.bgl"), c.copie ? c.contenu : "");
    }
}

// The old target is stamped at the even second plus 0.1 s, and the compiler restamps the new one
// at plus 0.7 s. The ASSERT shows that FileAge reads the same before and after, yet the build is
// still journaled as "ReCompilé" and the new bytes are copied.
TEST_F(ActionExecuterTest, ARebuildWithinTheSameTwoSecondsIsRecognised)
{
    CibleAncienne("ancien", SecondePaire, 100'000'000);
    const std::int32_t avant = platform::FileAge("C:\\Scn\\Src\\Tower.bgl");
    Compilateur("printf neuf > \"${1%.xml}.bgl\"; touch -d @" + std::to_string(SecondePaire) + ".7 \"${1%.xml}.bgl\"");
    Lance();
    ASSERT_EQ(platform::FileAge("C:\\Scn\\Src\\Tower.bgl"), avant) << "the fixture must keep the stamp";
    EXPECT_EQ(fenetre.journal, (Journal{"P0:Tower.bgl", "B:1", "B:0", "P1:ReCompilé", "P1:ReCompilé et Copié"}));
    EXPECT_EQ(drives.ReadFile("D:\\Dest\\Tower.bgl"), "neuf");
}

// Any end without a fresh target at the expected path is a failure, whatever the exit code. That
// covers an untouched earlier target, a removed one, and output written under another name in the
// working folder. Each failure message quotes the exit code.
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
        // A stale copy is put in the destination so that the check below can show that a failure
        // copies nothing over it.
        drives.WriteFile("D:\\Dest\\Tower.bgl", "copie ancienne");
        Compilateur(c.corps);
        fenetre.journal.clear();
        fenetre.attentes = 0;
        Lance();
        EXPECT_EQ(fenetre.journal,
                  (Journal{"P0:Tower.bgl", "B:1", "B:0",
                           std::string(
                               "E:Compilation non réussie\rBGLComp.exe s'est terminé sans produire Tower.bgl (code ") +
                               c.code + ")"}));
        EXPECT_EQ(drives.ReadFile("D:\\Dest\\Tower.bgl"), "copie ancienne");
        // The fake window counts its waits. A count of one means the compiler's end was seen on
        // the first wait, with no extra wait before reporting.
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
        // The fake window cancels on its third wait, so each case ends with exactly three waits.
        fenetre.annuleApres = 3;
        Lance();
        EXPECT_EQ(fenetre.journal, (Journal{"P0:Tower.bgl", "B:1", "B:0", "P1:Compilation annulée"}));
        EXPECT_EQ(fenetre.attentes, 3);
        EXPECT_FALSE(drives.Exists("D:\\Dest\\Tower.bgl"));
        // The body uses exec, so the recorded shell id is the id of the sleeping process itself.
        // kill with signal 0 failing with ESRCH means that process no longer exists at all, so it
        // was both ended and reaped rather than left as a zombie.
        const pid_t pid = std::stoi(testsupport::ReadAll(Trace()));
        EXPECT_NE(::kill(pid, 0), 0) << "the compiler is still running";
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST_F(ActionExecuterTest, ANameWithBlanksReachesTheCompilerAsOneArgument)
{
    drives.WriteFile("C:\\Scn\\Src\\Ma Tour.xml", "<xml/>");
    etat.FichierDernier = "C:\\Scn\\Src\\Ma Tour.xml";
    // The script records its argument count and first argument. "1|Ma Tour.xml" proves that the
    // name arrives unsplit and as a bare file name, relative to the working folder.
    Compilateur("printf '%s|%s' \"$#\" \"$1\" > \"${1%.xml}.bgl\"");
    Lance();
    EXPECT_EQ(fenetre.journal, (Journal{"P0:Ma Tour.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}));
    EXPECT_EQ(drives.ReadFile("D:\\Dest\\Ma Tour.bgl"), "1|Ma Tour.xml");
}

TEST_F(ActionExecuterTest, CompilerThatCannotBeStarted)
{
    // The bytes of /bin/true give a real program. Without the run bit it yields the access-denied
    // text, while a text file or a bare MS-DOS header with the run bit yields the not-a-program
    // text.
    const std::string elf = testsupport::ReadAll("/bin/true");
    const std::string refuse = "Accès refusé (5) : vérifiez les droits de BGLComp.exe et du dossier C:\\Scn\\Src\\";
    const std::string pasUnProgramme = TexteErreurLancement(platform::shell::NoAssociation,
                                                            platform::LaunchProblem::NotAProgram);
    static const struct {
        const char* nom;
        const char* dossierComp;
        const char* source; // the source list's folder
        std::optional<std::string> exe; // what BGLComp.exe holds (nullopt: none)
        bool executable;
        std::string texte;
    } cas[] = {
        {"no BGLComp.exe in the folder", "C:\\BGL", "C:\\Scn\\Src", std::nullopt, false, "BGLComp.exe non trouvé"},
        {"compiler folder missing", "C:\\Absent", "C:\\Scn\\Src", std::nullopt, false,
         "Dossier introuvable (3) : C:\\Absent"},
        {"source folder gone", "C:\\BGL", "C:\\Parti", "#!/bin/sh\n", true, "Dossier introuvable (3) : C:\\Parti\\"},
        {"a program without the run bit", "C:\\BGL", "C:\\Scn\\Src", elf, false, refuse},
        {"a text file", "C:\\BGL", "C:\\Scn\\Src", "<xml/>", true, pasUnProgramme},
        {"an MS-DOS program", "C:\\BGL", "C:\\Scn\\Src", std::string("MZ\x90\0\3\0", 6), true, pasUnProgramme},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(drives.Posix("C:\\BGL\\BGLComp.exe"));
        if (c.exe) {
            drives.WriteFile("C:\\BGL\\BGLComp.exe", *c.exe);
            std::filesystem::permissions(drives.Posix("C:\\BGL\\BGLComp.exe"),
                                         c.executable ? std::filesystem::perms::owner_all
                                                      : std::filesystem::perms::owner_read);
        }
        fenetre.source = c.source;
        fenetre.journal.clear();
        fenetre.details.clear();
        etat.TexteEtat.clear();
        Lance(c.dossierComp);
        // Under way from the source's check; over when the compiler could not start.
        EXPECT_EQ(fenetre.journal, (Journal{"P0:Tower.bgl", "B:1", "B:0", "E:Compilation non réussie\r" + c.texte}));
        // The state text was cleared above and no P1 line is journaled, yet it reads "Créé", the
        // status for a target that did not exist before.
        EXPECT_EQ(etat.TexteEtat, "Créé");
        // attentes is never reset in this loop, so zero at every case means no case ever waited on
        // a process.
        EXPECT_EQ(fenetre.attentes, 0);
        // Nothing ran, but the journal says what was tried, where, and why it failed.
        ASSERT_FALSE(journal.Entrees().empty());
        const Compilation& entree = journal.Entrees().back();
        EXPECT_EQ(entree.issue, IssueCompilation::Echec);
        // A compiler that never started is recorded with code -1.
        EXPECT_EQ(entree.code, -1);
        EXPECT_EQ(entree.cause, c.texte);
        ASSERT_EQ(fenetre.details.size(), 1u);
        // A compiler not found: the details begin with where to choose its folder.
        const std::string remede = c.texte == "BGLComp.exe non trouvé"
                                       ? "Choisissez dans la fenêtre Options (bouton « Options ») le dossier qui "
                                         "contient BGLComp.exe : le compilateur est cherché dans C:\\BGL.\n\n"
                                       : "";
        EXPECT_EQ(fenetre.details[0], remede + TexteDetails(entree));
        // The details name the working folder and the command even when nothing ran.
        EXPECT_NE(fenetre.details[0].find("Dossier de travail : " + std::string(c.source) + "\\\n"), std::string::npos)
            << fenetre.details[0];
        EXPECT_NE(fenetre.details[0].find("Commande : "), std::string::npos);
    }
}

TEST_F(ActionExecuterTest, TheCompilersOutputIsKeptWithEachBuild)
{
    static const struct {
        const char* nom;
        const char* corps;
        IssueCompilation issue;
        int code;
        const char* sortie;
    } cas[] = {
        {"both streams in the order written", "echo un; echo deux >&2; echo trois; exit 3", IssueCompilation::Echec, 3,
         "un\ndeux\ntrois\n"},
        {"UTF-8 and Windows-1252 lines, CRLF", "printf '\\303\\251 utf8\\r\\n\\351 cp1252\\r\\n'; exit 1",
         IssueCompilation::Echec, 1, "é utf8\né cp1252\n"},
        {"a success that speaks", "echo compilé; printf x > \"${1%.xml}.bgl\"", IssueCompilation::Cree, 0, "compilé\n"},
        {"silence", "printf x > \"${1%.xml}.bgl\"", IssueCompilation::Cree, 0, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(drives.Posix("C:\\Scn\\Src\\Tower.bgl"));
        Compilateur(c.corps);
        fenetre.details.clear();
        Lance();
        ASSERT_FALSE(journal.Entrees().empty());
        const Compilation& entree = journal.Entrees().back();
        EXPECT_EQ(entree.issue, c.issue);
        EXPECT_EQ(entree.code, c.code);
        EXPECT_EQ(entree.sortie, c.sortie);
        EXPECT_FALSE(entree.sortieTronquee);
        EXPECT_EQ(entree.dossier, "C:\\Scn\\Src\\");
        // The command is the compiler's host path followed by the bare source name, matching the
        // working folder recorded just above.
        EXPECT_EQ(entree.commande, drives.Posix("C:\\BGL\\BGLComp.exe").string() + " Tower.xml");
        if (c.issue == IssueCompilation::Echec) {
            ASSERT_EQ(fenetre.details.size(), 1u);
            EXPECT_NE(fenetre.details[0].find(std::string("--- Sortie du compilateur ---\n") + c.sortie),
                      std::string::npos)
                << fenetre.details[0];
        } else {
            // Only a successful build records where its target was copied.
            EXPECT_EQ(entree.copieVers, "D:\\Dest\\Tower.bgl");
        }
        // Each build also reaches the log file.
        EXPECT_NE(testsupport::ReadAll(CheminJournal()).find(TexteComplet(entree)), std::string::npos);
    }
    EXPECT_EQ(journal.Entrees().size(), 4u);
}

// The compiler writes 50 MB before its last line. Lance returning at all shows that the output is
// read while the compiler runs, since an unread pipe would block the writer. What is kept is the
// tail, cut to at most Limite bytes and starting at a line boundary, with FIN last.
TEST_F(ActionExecuterTest, ACompilerThatWritesWithoutEndIsNeitherStalledNorKeptWhole)
{
    // 50 MB, far beyond the pipe and what is kept.
    Compilateur("yes 'ligne de sortie du compilateur, toujours la même' | head -c 50000000; echo; echo FIN; exit 2");
    Lance();
    ASSERT_EQ(journal.Entrees().size(), 1u);
    const Compilation& entree = journal.Entrees()[0];
    EXPECT_EQ(entree.code, 2);
    EXPECT_TRUE(entree.sortieTronquee);
    EXPECT_LE(entree.sortie.size(), SortieCompilateur::Limite);
    const std::string ligne = "ligne de sortie du compilateur, toujours la même\n";
    EXPECT_EQ(entree.sortie.substr(0, ligne.size()), ligne) << "the kept part starts at a line";
    EXPECT_EQ(entree.sortie.substr(entree.sortie.size() - 4), "FIN\n");
    EXPECT_NE(fenetre.details.at(0).find("début de la sortie omis"), std::string::npos);
}

// The output written before the cancel is kept, and the cancelled entry has code -1 like a
// compiler that never started.
TEST_F(ActionExecuterTest, ACancelledBuildIsJournaledAsCancelled)
{
    Compilateur("echo commencé; exec sleep 1000");
    fenetre.annuleApres = 3;
    Lance();
    ASSERT_EQ(journal.Entrees().size(), 1u);
    EXPECT_EQ(journal.Entrees()[0].issue, IssueCompilation::Annulee);
    EXPECT_EQ(journal.Entrees()[0].code, -1);
    EXPECT_EQ(journal.Entrees()[0].sortie, "commencé\n");
}

TEST_F(ActionExecuterTest, ALogThatCannotBeWrittenNeverFailsABuild)
{
    // The state folder is a file: no log can be made under it.
    testsupport::WriteAll(drives.StateDir(), "pas un dossier");
    Compilateur("printf x > \"${1%.xml}.bgl\"");
    Lance();
    EXPECT_EQ(fenetre.journal, (Journal{"P0:Tower.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}));
    EXPECT_EQ(journal.Entrees().size(), 1u);
}

// The compile finishes and journals "Créé" before the copy to the missing folder throws. The state
// therefore stays at "Créé" with no "et Copié".
TEST_F(ActionExecuterTest, AFailedCopyReachesTheCallerAfterTheBuildHasEnded)
{
    Compilateur("printf neuf > \"${1%.xml}.bgl\"");
    fenetre.dest = "D:\\Rien";
    try {
        Lance();
        FAIL() << "no failure";
    } catch (const failures::EchecCreation& e) {
        EXPECT_STREQ(e.what(), "Impossible de créer le fichier D:\\Rien\\");
    }
    EXPECT_EQ(fenetre.journal, (Journal{"P0:Tower.bgl", "B:1", "B:0", "P1:Créé"}));
    EXPECT_EQ(etat.TexteEtat, "Créé");
}

} // namespace

// Each case uses its own journal, so exactly one entry is expected. A malformed source stops the
// build before the compiler starts, yet B:1/B:0 are still journaled. The message gives the line
// and column and then a reason.
TEST_F(ActionExecuterTest, AMalformedSourceIsNotCompiledAndSaysWhereAndWhy)
{
    static const struct {
        const char* nom;
        const char* source;
        int ligne;
        int colonne;
    } cas[] = {
        {"tags crossed", "<FSData>\n  <A>\n  </FSData>\n</A>\n", 3, 12},
        {"unclosed root", "<FSData>\n<A/>\n", 3, 1},
        {"a quote missing", "<FSData>\n<A b=\"1/>\n</FSData>\n", 3, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        drives.WriteFile("C:\\Scn\\Src\\Tower.xml", c.source);
        std::filesystem::remove(Trace());
        Compilateur("printf x > \"${1%.xml}.bgl\"");
        fenetre.journal.clear();
        fenetre.details.clear();
        JournalCompilations j;
        fenetre.Execute(etat, "C:\\BGL", j);

        EXPECT_FALSE(ALance()) << "the compiler is not started";
        EXPECT_FALSE(drives.Exists("D:\\Dest\\Tower.bgl")) << "nothing is copied";
        ASSERT_EQ(fenetre.journal.size(), 4u);
        EXPECT_EQ(fenetre.journal[1], "B:1");
        EXPECT_EQ(fenetre.journal[2], "B:0");
        const std::string attendu = "E:Compilation non réussie\rXML mal formé à la ligne " + std::to_string(c.ligne) +
                                    ", colonne " + std::to_string(c.colonne) + " : ";
        EXPECT_EQ(fenetre.journal[3].rfind(attendu, 0), 0u) << fenetre.journal[3];
        EXPECT_GT(fenetre.journal[3].size(), attendu.size()) << "the why is said";

        ASSERT_EQ(j.Entrees().size(), 1u);
        const Compilation& entree = j.Entrees().front();
        EXPECT_EQ(entree.issue, IssueCompilation::Echec);
        EXPECT_EQ(entree.fichier, "C:\\Scn\\Src\\Tower.xml");
        ASSERT_EQ(entree.constats.size(), 1u);
        EXPECT_EQ(entree.constats[0].ligne, c.ligne);
        EXPECT_EQ(entree.constats[0].colonne, c.colonne);
        ASSERT_EQ(fenetre.details.size(), 1u);
        EXPECT_EQ(fenetre.details[0].rfind("--- Constats ---\nLigne " + std::to_string(c.ligne) + ", colonne ", 0), 0u)
            << fenetre.details[0];
    }
}

TEST_F(ActionExecuterTest, TheCompilersLocatedLinesHeadTheDetailsAndTheSchemaNeverStopsIt)
{
    drives.WriteFile("C:\\Scn\\Src\\Tower.xml", "<FSData version=\"9.0\">\n<Objet/>\n</FSData>\n");
    // A schema of our own that this source does not meet (no Objet element is allowed).
    drives.WriteFile("C:\\BGL\\BGLComp.xsd",
                     "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                     " <xs:element name=\"FSData\">\n"
                     "  <xs:complexType>\n"
                     "   <xs:sequence><xs:element name=\"Scenery\" minOccurs=\"0\"/></xs:sequence>\n"
                     "   <xs:attribute name=\"version\" type=\"xs:string\"/>\n"
                     "  </xs:complexType>\n"
                     " </xs:element>\n"
                     "</xs:schema>\n");

    SCOPED_TRACE("a compiler that fails and names a line");
    Compilateur("echo 'Line 2, Column 3: unknown element Objet'; echo 'Parsing done'; exit 1");
    Lance();
    ASSERT_EQ(fenetre.details.size(), 1u);
    const std::string& details = fenetre.details[0];
    EXPECT_EQ(details.rfind("--- Constats ---\n", 0), 0u) << details;
    const std::size_t schema = details.find("Ligne 2");
    const std::size_t compilateur = details.find("Ligne 2, colonne 3 : unknown element Objet");
    const std::size_t sortie = details.find("--- Sortie du compilateur ---");
    const std::size_t commande = details.find("Commande : ");
    EXPECT_NE(schema, std::string::npos) << "the schema's finding: " << details;
    EXPECT_NE(compilateur, std::string::npos) << details;
    EXPECT_LT(compilateur, sortie);
    EXPECT_LT(sortie, commande);

    SCOPED_TRACE("a compiler that succeeds: the schema's findings are notes of the entry");
    Compilateur("printf x > \"${1%.xml}.bgl\"");
    fenetre.details.clear();
    Lance();
    EXPECT_TRUE(fenetre.details.empty());
    ASSERT_EQ(journal.Entrees().size(), 2u);
    const Compilation& reussie = journal.Entrees().back();
    EXPECT_EQ(reussie.issue, IssueCompilation::Cree);
    EXPECT_EQ(drives.ReadFile("D:\\Dest\\Tower.bgl"), "x");
    ASSERT_FALSE(reussie.constats.empty());
    EXPECT_EQ(reussie.constats[0].origine, verification::Origine::Schema);
    EXPECT_EQ(reussie.constats[0].ligne, 2);
}

// A missing schema, one that is not XML, or XML that is not a schema each leave the build
// successful with no findings and one note naming BGLComp.xsd.
TEST_F(ActionExecuterTest, ASchemaThatCannotServeIsOneNoteNeverAFailure)
{
    static const struct {
        const char* nom;
        const char* schema; // nullptr: none beside the compiler
    } cas[] = {
        {"no schema", nullptr},
        {"not XML", "this is no schema"},
        {"XML but no schema", "<FSData/>"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(drives.Posix("C:\\BGL\\BGLComp.xsd"));
        std::filesystem::remove(drives.Posix("C:\\Scn\\Src\\Tower.bgl"));
        if (c.schema)
            drives.WriteFile("C:\\BGL\\BGLComp.xsd", c.schema);
        Compilateur("printf x > \"${1%.xml}.bgl\"");
        JournalCompilations j;
        fenetre.details.clear();
        fenetre.Execute(etat, "C:\\BGL", j);
        EXPECT_TRUE(fenetre.details.empty()) << "no failure box";
        ASSERT_EQ(j.Entrees().size(), 1u);
        EXPECT_EQ(j.Entrees()[0].issue, IssueCompilation::Cree);
        EXPECT_TRUE(j.Entrees()[0].constats.empty());
        ASSERT_EQ(j.Entrees()[0].notes.size(), 1u);
        EXPECT_NE(j.Entrees()[0].notes[0].find("BGLComp.xsd"), std::string::npos) << j.Entrees()[0].notes[0];
    }
}
