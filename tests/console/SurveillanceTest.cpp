// `tavren --compiler --surveiller` as a user runs it: the real batch, a stand-in compiler
// script that notes each run (start, the bytes it read, end) in a log and finds out when
// two runs overlap, saves made as editors make them, then Ctrl+C.
#include "console/LanceLot.h"
#include "support/TempDrives.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::ReadAll;
using testsupport::TempDrives;

// The stand-in, its log and lock folders named in full: "debut <file> <text>" at its
// start (the source's text, its one element's tags left out), "fin <file>" at its end, "ensemble <file>" when another run of the same file
// held its lock. A source
// whose bytes say "lent" waits for "<source>.go" before it ends.
std::string Compilateur(const std::string& journal, const std::string& verrou)
{
    return "journal='" + journal + "'\nverrou='" + verrou +
           "'\n"
           "mkdir \"$verrou.$1\" 2>/dev/null || echo \"ensemble $1\" >> \"$journal\"\n"
           "contenu=$(sed 's/<[^>]*>//g' \"$1\")\n"
           "echo \"debut $1 $contenu\" >> \"$journal\"\n"
           "echo \"lu $1\"\n"
           "case \"$contenu\" in *lent*) while [ ! -e \"$1.go\" ]; do sleep 0.02; done ;; esac\n"
           "printf BGL > \"${1%.*}.bgl\"\n"
           "echo \"fin $1\" >> \"$journal\"\n"
           "rmdir \"$verrou.$1\"\n";
}

std::vector<std::string> Lignes(const std::string& texte)
{
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);)
        lignes.push_back(ligne);
    return lignes;
}

class SurveillanceTest : public ::testing::Test {
protected:
    TempDrives lecteurs{"c"};
    std::string journal, sortie, erreurs;
    pid_t pid = -1;

    void SetUp() override
    {
        journal = (lecteurs.Base() / "journal").string();
        sortie = (lecteurs.Base() / "sortie").string();
        erreurs = (lecteurs.Base() / "erreurs").string();
        testsupport::WriteScript(lecteurs.Posix("C:\\BGL\\BGLComp.exe"),
                                 Compilateur(journal, (lecteurs.Base() / "verrou").string()));
        lecteurs.MakeDir("C:\\Sortie");
    }
    void TearDown() override
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void Lance(std::vector<std::string> fichiers)
    {
        std::vector<std::string> ligne{"--compiler", "--surveiller", "--bglcomp", "C:\\BGL",
                                       "--copier",   "C:\\Sortie",   "-j",        "2"};
        ligne.insert(ligne.end(), fichiers.begin(), fichiers.end());
        pid = testsupport::LanceLot(ligne, sortie, erreurs);
        ASSERT_GT(pid, 0);
    }

    // Waits until the log holds `n` lines beginning with `debut` (up to 30 s).
    void AttendJournal(const std::string& debut, std::size_t n) const
    {
        for (int i = 0; i < 3000; ++i) {
            std::size_t vus = 0;
            for (const std::string& ligne : Lignes(ReadAll(journal)))
                vus += ligne.rfind(debut, 0) == 0;
            if (vus >= n)
                return;
            std::this_thread::sleep_for(10ms);
        }
        FAIL() << "never " << n << " lines « " << debut << " » in:\n" << ReadAll(journal);
    }

    // A save as editors make it: a new file written beside, renamed over the source.
    void Sauve(const std::string& source, const std::string& octets) const
    {
        const std::string temporaire = source + ".tmp~";
        lecteurs.WriteFile(temporaire, "<s>" + octets + "</s>");
        std::filesystem::rename(lecteurs.Posix(temporaire), lecteurs.Posix(source));
    }

    // Ctrl+C; the batch must end by it.
    void Interrompt()
    {
        ASSERT_EQ(::kill(pid, SIGINT), 0);
        int status = 0;
        for (int i = 0; i < 3000 && ::waitpid(pid, &status, WNOHANG) != pid; ++i)
            std::this_thread::sleep_for(10ms);
        const bool fini = ::waitpid(pid, &status, WNOHANG) == -1;
        ASSERT_TRUE(fini) << "the batch did not end";
        pid = -1;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
    }
};

TEST_F(SurveillanceTest, EachSaveIsBuiltOnceInOrderAndNeverTwoAtOnce)
{
    lecteurs.WriteFile("C:\\Src\\Scene.xml", "<s>v1</s>");
    Lance({"C:\\Src\\Scene.xml"});
    AttendJournal("fin", 1);
    // Its own .bgl, beside the source and copied, is no save: the next build is the save's.
    std::this_thread::sleep_for(500ms);
    Sauve("C:\\Src\\Scene.xml", "v2");
    AttendJournal("fin", 2);
    std::this_thread::sleep_for(500ms);
    // A slow build, and two saves while it runs: one more build after it, of the last bytes.
    Sauve("C:\\Src\\Scene.xml", "v3 lent");
    AttendJournal("debut Scene.xml v3 lent", 1);
    Sauve("C:\\Src\\Scene.xml", "v4");
    std::this_thread::sleep_for(400ms);
    Sauve("C:\\Src\\Scene.xml", "v5");
    std::this_thread::sleep_for(400ms);
    lecteurs.WriteFile("C:\\Src\\Scene.xml.go", "");
    AttendJournal("fin", 4);
    std::this_thread::sleep_for(500ms);
    Interrompt();

    EXPECT_EQ(
        Lignes(ReadAll(journal)),
        (std::vector<std::string>{"debut Scene.xml v1", "fin Scene.xml", "debut Scene.xml v2", "fin Scene.xml",
                                  "debut Scene.xml v3 lent", "fin Scene.xml", "debut Scene.xml v5", "fin Scene.xml"}));
    // Each build told in its block, as a batch's: the first made the .bgl, the others made it again.
    std::vector<std::string> blocs;
    for (const std::string& ligne : Lignes(ReadAll(sortie)))
        if (ligne != "lu Scene.xml")
            blocs.push_back(ligne);
    EXPECT_EQ(blocs, (std::vector<std::string>{
                         "C:\\Src\\Scene.xml : Créé et Copié", "C:\\Src\\Scene.xml : ReCompilé et Copié",
                         "C:\\Src\\Scene.xml : ReCompilé et Copié", "C:\\Src\\Scene.xml : ReCompilé et Copié"}))
        << ReadAll(sortie);
    EXPECT_EQ(lecteurs.ReadFile("C:\\Sortie\\Scene.bgl"), "BGL");
    EXPECT_EQ(ReadAll(erreurs), "");
}

TEST_F(SurveillanceTest, SavesOfTwoFilesEachRebuildTheirOwnAndCtrlCCancelsABuild)
{
    lecteurs.WriteFile("C:\\A\\Un.xml", "<s>un</s>");
    lecteurs.WriteFile("C:\\B\\Deux.xml", "<s>deux</s>");
    Lance({"C:\\A\\Un.xml", "C:\\B\\Deux.xml"});
    AttendJournal("fin", 2);
    std::this_thread::sleep_for(300ms);
    Sauve("C:\\B\\Deux.xml", "deux bis");
    AttendJournal("debut Deux.xml deux bis", 1);
    AttendJournal("fin", 3);
    Sauve("C:\\A\\Un.xml", "un lent");
    AttendJournal("debut Un.xml un lent", 1);
    Interrompt();

    const std::vector<std::string> lignes = Lignes(ReadAll(journal));
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), "debut Un.xml un"), 1);
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), "debut Deux.xml deux"), 1);
    EXPECT_EQ(std::count(lignes.begin(), lignes.end(), "debut Deux.xml deux bis"), 1);
    EXPECT_EQ(lignes.back(), "debut Un.xml un lent") << "the slow build ran to its end";
    EXPECT_EQ(lignes.size(), 7u) << ReadAll(journal);
    EXPECT_NE(ReadAll(erreurs).find("tavren : C:\\A\\Un.xml : Compilation annulée"), std::string::npos)
        << ReadAll(erreurs);
}

TEST_F(SurveillanceTest, AFileWhoseFolderCannotBeWatchedIsSaidAndTheOthersAreWatched)
{
    lecteurs.WriteFile("C:\\Src\\Scene.xml", "<s>v1</s>");
    Lance({"C:\\Absent\\Perdu.xml", "C:\\Src\\Scene.xml"});
    AttendJournal("fin", 1);
    Sauve("C:\\Src\\Scene.xml", "v2");
    AttendJournal("fin", 2);
    Interrompt();
    EXPECT_NE(ReadAll(erreurs).find("C:\\Absent\\Perdu.xml"), std::string::npos) << ReadAll(erreurs);
    EXPECT_EQ(Lignes(ReadAll(journal)).size(), 4u) << ReadAll(journal);
}

} // namespace
