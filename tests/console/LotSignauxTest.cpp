// A batch that is asked to stop, by a signal or by its output closing, stops as Ctrl+C
// stops it: compilers ended, nothing copied half-done, the process ending by that signal.
// A batch whose output cannot be written says so in its exit status.
#include "console/LanceLot.h"
#include "support/TempDrives.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ReadAll;
using testsupport::TempDrives;

// The stand-in: "Pendu" notes its pid and hangs; "Attend" waits for a file "<source>.go";
// the others write their .bgl at once.
constexpr const char* Compilateur = "echo \"lu $1\"\n"
                                    "case \"$1\" in\n"
                                    "  *Pendu*) echo $$ > \"$1.pid\"; exec sleep 60 ;;\n"
                                    "  *Attend*) while [ ! -e \"$1.go\" ]; do sleep 0.05; done ;;\n"
                                    "esac\n"
                                    "printf BGL > \"${1%.*}.bgl\"\n";

struct Fin {
    bool termine = false; // it ended within the time given
    int status = 0; // as waitpid gives it
};

// Starts the batch with standard output on `sortie` and standard error on `erreurs`.
pid_t Lance(const std::vector<std::string>& fichiers, int sortie, int erreurs)
{
    std::vector<std::string> ligne{"--compiler", "-j", "2", "--bglcomp", "C:\\BGL", "--copier", "C:\\Sortie"};
    ligne.insert(ligne.end(), fichiers.begin(), fichiers.end());
    return testsupport::LanceLot(ligne, sortie, erreurs);
}

Fin AttendFin(pid_t pid, std::chrono::seconds limite = std::chrono::seconds(20))
{
    const auto fin = std::chrono::steady_clock::now() + limite;
    Fin f;
    while (std::chrono::steady_clock::now() < fin) {
        if (::waitpid(pid, &f.status, WNOHANG) == pid) {
            f.termine = true;
            return f;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &f.status, 0);
    return f;
}

bool EnVie(const std::string& fichierPid)
{
    const pid_t pid = static_cast<pid_t>(std::stol(ReadAll(fichierPid)));
    return !(::kill(pid, 0) == -1 && errno == ESRCH);
}

class LotSignauxTest : public ::testing::Test {
protected:
    TempDrives lecteurs{"c"};
    std::string erreurs;
    void SetUp() override
    {
        testsupport::WriteScript(lecteurs.Posix("C:\\BGL\\BGLComp.exe"), Compilateur);
        lecteurs.MakeDir("C:\\Sortie");
        for (const char* source :
             {"C:\\A\\Pendu1.xml", "C:\\B\\Pendu2.xml", "C:\\C\\Tour.xml", "C:\\D\\Autre.xml", "C:\\E\\Attend.xml"})
            lecteurs.WriteFile(source, "<FSData/>");
        erreurs = (lecteurs.Base() / "erreurs").string();
    }
    int Erreurs() const { return ::open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }
    // Waits until both hanging compilers run.
    void AttendPendus() const
    {
        for (int i = 0; i < 2000; ++i) {
            if (!ReadAll(lecteurs.Posix("C:\\A\\Pendu1.xml.pid")).empty() &&
                !ReadAll(lecteurs.Posix("C:\\B\\Pendu2.xml.pid")).empty())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the compilers did not start";
    }
    void CompilateursFinis() const
    {
        for (const char* pid : {"C:\\A\\Pendu1.xml.pid", "C:\\B\\Pendu2.xml.pid"})
            EXPECT_FALSE(EnVie(lecteurs.Posix(pid).string())) << pid << ": the compiler still runs";
    }
};

TEST_F(LotSignauxTest, EachStopSignalEndsTheBatchCleanlyAndByThatSignal)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        SetUp();
        const int sortie = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        const int err = Erreurs();
        const pid_t pid = Lance({"C:\\A\\Pendu1.xml", "C:\\B\\Pendu2.xml", "C:\\C\\Tour.xml"}, sortie, err);
        ::close(sortie);
        ::close(err);
        ASSERT_GT(pid, 0);
        AttendPendus();
        ASSERT_EQ(::kill(pid, signal), 0);
        const Fin fin = AttendFin(pid);
        ASSERT_TRUE(fin.termine) << "the batch did not end";
        EXPECT_TRUE(WIFSIGNALED(fin.status) && WTERMSIG(fin.status) == signal) << "status " << fin.status;
        CompilateursFinis();
        EXPECT_FALSE(lecteurs.Exists("C:\\C\\Tour.bgl")) << "the third build started after the signal";
        const std::string texte = ReadAll(erreurs);
        EXPECT_NE(texte.find("tavren : C:\\A\\Pendu1.xml : Compilation annulée"), std::string::npos) << texte;
        EXPECT_NE(texte.find("tavren : C:\\C\\Tour.xml : non compilé (interrompu)"), std::string::npos) << texte;
        for (const char* pid : {"C:\\A\\Pendu1.xml.pid", "C:\\B\\Pendu2.xml.pid"})
            std::filesystem::remove(lecteurs.Posix(pid));
    }
}

// `tavren --compiler … | head -1`: once the reader has gone, the next write stops the
// batch; the compilers still running are ended and the process ends by SIGPIPE.
TEST_F(LotSignauxTest, AClosedOutputStopsTheBatchLikeCtrlC)
{
    int tube[2];
    ASSERT_EQ(::pipe2(tube, O_CLOEXEC), 0);
    const int err = Erreurs();
    // Pendu1 hangs beside Autre, then beside Attend, which ends once the reader has gone.
    const pid_t pid = Lance({"C:\\A\\Pendu1.xml", "C:\\D\\Autre.xml", "C:\\E\\Attend.xml"}, tube[1], err);
    ::close(tube[1]);
    ::close(err);
    ASSERT_GT(pid, 0);
    // The reader takes the first line (Autre.xml's output) and goes.
    char octet = 0;
    std::string ligne;
    while (::read(tube[0], &octet, 1) == 1 && octet != '\n')
        ligne += octet;
    EXPECT_EQ(ligne, "lu Autre.xml");
    const std::string pendu = lecteurs.Posix("C:\\A\\Pendu1.xml.pid").string();
    for (int i = 0; i < 2000 && ReadAll(pendu).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(tube[0]);
    // Attend's block is the next write to standard output.
    testsupport::WriteAll(lecteurs.Posix("C:\\E\\Attend.xml.go"), "");
    const Fin fin = AttendFin(pid);
    ASSERT_TRUE(fin.termine) << "the batch did not end";
    EXPECT_TRUE(WIFSIGNALED(fin.status) && WTERMSIG(fin.status) == SIGPIPE) << "status " << fin.status;
    EXPECT_FALSE(EnVie(pendu)) << "the hanging compiler still runs";
    EXPECT_FALSE(lecteurs.Exists("C:\\Sortie\\Pendu1.bgl"));
}

TEST_F(LotSignauxTest, AnOutputThatCannotBeWrittenFailsTheBatch)
{
    const int plein = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(plein, 0);
    const int err = Erreurs();
    const pid_t pid = Lance({"C:\\C\\Tour.xml"}, plein, err);
    ::close(plein);
    ::close(err);
    ASSERT_GT(pid, 0);
    const Fin fin = AttendFin(pid);
    ASSERT_TRUE(fin.termine);
    ASSERT_TRUE(WIFEXITED(fin.status)) << "status " << fin.status;
    EXPECT_EQ(WEXITSTATUS(fin.status), 1);
    EXPECT_EQ(lecteurs.ReadFile("C:\\Sortie\\Tour.bgl"), "BGL") << "the build itself went through";
    EXPECT_NE(ReadAll(erreurs).find("tavren : écriture impossible sur la sortie standard"), std::string::npos)
        << ReadAll(erreurs);
}

} // namespace
