// The build with Windows stand-ins of the compiler (32 and 64 bit, built with mingw-w64)
// run by the real Wine, in a prefix made once per build folder. Where the kernel refuses
// 32-bit code, ./test has 32-bit programs emulated (tools/emulation_32bits.sh) before the
// prefix is made, so the 32-bit stand-in runs for real there too.
#include "platform/Paths.h"
#include "platform/Wine.h"
#include "platform/WineServerCheck.h"
#include "support/TempDrives.h"
#include "support/WineSeam.h"
#include "platform/posix/Spawn.h"
#include "workspace/ActionExecuter.h"
#include "workspace/FenetreDouble.h"
#include "workspace/JournalFichier.h"
#include "workspace/ServeurWine.h"

#include <cerrno>
#include <csignal>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdio>
#include <thread>

using namespace workspace;
using testsupport::FenetreDouble;
using testsupport::ReadAll;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteAll;
using Journal = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

class WineCompilerTest : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv prefix{"WINEPREFIX", TAVREN_WINE_PREFIX};
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
    ScopedEnv state{"XDG_STATE_HOME", (dir.Path() / "state").string()};
    ScopedEnv home{"HOME", (dir.Path() / "home").string()};
    ScopedEnv debug{"WINEDEBUG", std::nullopt};
    FenetreDouble fenetre;
    EtatCourant etat;
    JournalCompilations journal;
    const fs::path sources = dir.Path() / "Dossier é avec blancs";
    const fs::path dest = dir.Path() / "Scenery dest";

    void SetUp() override
    {
        if (!fs::exists(fs::path(TAVREN_WINE_PREFIX) / "system.reg"))
            GTEST_SKIP() << "no Wine prefix: Wine is not installed here";
        if (!fs::exists(fs::path(TAVREN_STANDINS) / "standin64.exe"))
            GTEST_SKIP() << "no stand-in: the mingw-w64 compilers are not installed here";
        fs::create_directories(sources);
        fs::create_directories(dest);
        fs::create_directories(dir.Path() / "home");
        platform::ResetCurrentDirectories();
        // A cold Wine start on a loaded machine takes several seconds (5-6 s measured with
        // two busy loops; more under emulation): 60 waits of half a second are 30 s.
        fenetre.attentesMax = 60;
        fenetre.source = Windows(sources);
        fenetre.dest = Windows(dest);
        etat.FlagCompile = true;
        etat.FlagCopie = true;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        platform::ResetCurrentDirectories();
    }

    // The prefix's drive Z: is the root of the file system.
    static std::string Windows(const fs::path& posix)
    {
        std::string out = "Z:" + posix.string();
        for (char& c : out)
            if (c == '/')
                c = '\\';
        return out;
    }

    // The stand-in of `bits` bits as BGLComp.exe; its folder (the compiler folder).
    std::string Compilateur(int bits)
    {
        const fs::path exe = fs::path(TAVREN_STANDINS) / ("standin" + std::to_string(bits) + ".exe");
        if (!fs::exists(exe))
            return {};
        const fs::path folder = dir.Path() / ("Compilateur " + std::to_string(bits));
        fs::create_directories(folder);
        fs::copy_file(exe, folder / "BGLComp.exe", fs::copy_options::overwrite_existing);
        return Windows(folder);
    }

    // A source whose first word tells the stand-in what to do.
    void Source(const std::string& nom, const std::string& contenu)
    {
        WriteAll(sources / nom, contenu);
        etat.FichierDernier = Windows(sources / nom);
    }

    void Lance(const std::string& dossierComp) { fenetre.Execute(etat, dossierComp, journal); }

    // The prefix's Wine server and every Wine program in it ended: the next program
    // starts Wine cold.
    static void StopWine()
    {
        const std::string server = platform::FindWine().server;
        ASSERT_FALSE(server.empty());
        const auto env = platform::posix::CurrentEnvironment();
        platform::posix::RunQuiet({server, {server, "-k"}, env, {}}, 30000);
        ASSERT_EQ(platform::posix::RunQuiet({server, {server, "-w"}, env, {}}, 30000), 0);
    }
};

// Whether this system runs 32-bit programs through Wine (natively or emulated).
bool Runs32Bit()
{
    const platform::WineInstall wine = platform::FindWine();
    return !wine.loader32.empty() && !wine.loader32Refused;
}

// The same builds with the 32-bit and the 64-bit stand-in.
class WineBuildTest : public WineCompilerTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        WineCompilerTest::SetUp();
        if (IsSkipped())
            return;
        comp = Compilateur(GetParam());
        if (comp.empty())
            GTEST_SKIP() << "no " << GetParam() << "-bit mingw-w64 compiler";
        if (GetParam() == 32 && !Runs32Bit())
            GTEST_SKIP() << "this system cannot run 32-bit code: tools/emulation_32bits.sh --session makes it";
    }
    std::string comp;
};

INSTANTIATE_TEST_SUITE_P(Bits, WineBuildTest, ::testing::Values(64, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// Two busy loops on the machine for as long as the object lives.
class BusyLoops {
public:
    BusyLoops()
    {
        for (auto& t : threads_)
            t = std::thread([this] {
                volatile unsigned long n = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    n = n + 1;
            });
    }
    ~BusyLoops()
    {
        stop_ = true;
        for (auto& t : threads_)
            t.join();
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread threads_[2];
};

TEST_P(WineBuildTest, TheCompilerBuildsAndTheTargetIsCopiedByteForByte)
{
    Source("Tour é 1.xml", "<ok>\n<scenery>é</scenery>\n</ok>\n");
    Lance(comp);

    EXPECT_EQ(fenetre.journal, (Journal{"P0:Tour é 1.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}));
    const std::string bgl = ReadAll(sources / "Tour é 1.bgl");
    EXPECT_EQ(bgl,
              "argc=1\nargument=Tour é 1.xml\ndossier=" + Windows(sources) + "\n<ok>\n<scenery>é</scenery>\n</ok>\n");
    EXPECT_EQ(ReadAll(dest / "Tour é 1.bgl"), bgl);

    ASSERT_EQ(journal.Entrees().size(), 1u);
    const Compilation& c = journal.Entrees().back();
    EXPECT_EQ(c.issue, IssueCompilation::Cree);
    EXPECT_EQ(c.code, 0);
    EXPECT_EQ(c.dossier, Windows(sources) + "\\");
    EXPECT_EQ(c.copieVers, Windows(dest) + "\\Tour é 1.bgl");
    EXPECT_EQ(c.sortie, "Compilation de Tour é 1.xml : OK\n");
    EXPECT_NE(c.commande.find("BGLComp.exe' 'Tour é 1.xml'"), std::string::npos) << c.commande;
}

TEST_F(WineCompilerTest, WhereThisSystemCannotRun32BitCodeTheBoxSaysWhyAndNamesTheFix)
{
    const std::string comp = Compilateur(32);
    if (comp.empty())
        GTEST_SKIP() << "no 32-bit mingw-w64 compiler";
    platform::WineInstall refuse = platform::FindWine();
    if (refuse.loader32.empty())
        GTEST_SKIP() << "no 32-bit Wine";
    refuse.loader32Refused = true;
    testsupport::ScopedWineLookup seam(refuse);
    Source("Tour.xml", "<ok/>\n");
    Lance(comp);
    const std::string texte = TexteErreurLancement(platform::shell::NoAssociation,
                                                   platform::LaunchProblem::Wine32Refused);
    EXPECT_NE(texte.find("tools/emulation_32bits.sh --permanente"), std::string::npos) << texte;
    EXPECT_EQ(fenetre.journal, (Journal{"P0:Tour.bgl", "B:1", "B:0", "E:Compilation non réussie\r" + texte}));
    EXPECT_FALSE(fs::exists(sources / "Tour.bgl"));
}

TEST_P(WineBuildTest, AFailingCompilersMessagesReachTheBoxTheJournalAndTheLog)
{
    Source("Tour.xml", "<echec/>\n");
    Lance(comp);

    // Written as UTF-8 on standard output, then as Windows-1252 on standard error, lines
    // ending in CRLF as a Windows console program writes them.
    const std::string sortie = "Ligne 3 : élément « Tour » inconnu\n"
                               "Erreur : paramètre refusé, fichier non compilé\n";
    EXPECT_EQ(fenetre.journal,
              (Journal{"P0:Tour.bgl", "B:1", "B:0",
                       "E:Compilation non réussie\rBGLComp.exe s'est terminé sans produire Tour.bgl (code 1)"}));
    ASSERT_EQ(fenetre.details.size(), 1u);
    const std::string& details = fenetre.details[0];
    EXPECT_NE(details.find(sortie), std::string::npos) << details;
    EXPECT_NE(details.find("Dossier de travail : " + Windows(sources) + "\\\n"), std::string::npos) << details;
    EXPECT_NE(details.find("Commande : "), std::string::npos) << details;

    ASSERT_EQ(journal.Entrees().size(), 1u);
    EXPECT_EQ(journal.Entrees()[0].sortie, sortie);
    EXPECT_EQ(journal.Entrees()[0].issue, IssueCompilation::Echec);
    EXPECT_EQ(journal.Entrees()[0].code, 1);
    const std::string log = ReadAll(CheminJournal());
    EXPECT_NE(log.find(sortie), std::string::npos) << log;
    EXPECT_EQ(CheminJournal(), (dir.Path() / "state" / "tavren" / "compilations.log").string());
}

TEST_F(WineCompilerTest, FiftyMegabytesOfOutputDoNotStallTheCompiler)
{
    const std::string comp = Compilateur(64);
    Source("Tour.xml", "<flot/>\n");
    Lance(comp);

    ASSERT_EQ(fenetre.journal.size(), 4u);
    EXPECT_EQ(fenetre.journal.back(),
              "E:Compilation non réussie\rBGLComp.exe s'est terminé sans produire Tour.bgl (code 2)");
    ASSERT_EQ(journal.Entrees().size(), 1u);
    const Compilation& c = journal.Entrees()[0];
    EXPECT_TRUE(c.sortieTronquee);
    EXPECT_LE(c.sortie.size(), 1024u * 1024u);
    EXPECT_GT(c.sortie.size(), 1000u * 1000u);
    ASSERT_GE(c.sortie.size(), 4u);
    EXPECT_EQ(c.sortie.substr(c.sortie.size() - 4), "FIN\n");
    EXPECT_EQ(c.sortie.substr(0, 100), std::string(99, 'x') + "\n") << "the kept part starts at a line";
}

TEST_P(WineBuildTest, CancellingStopsTheWindowsCompiler)
{
    Source("Tour.xml", "<attente/>\n");
    fenetre.annuleApres = 4;
    Lance(comp);
    EXPECT_EQ(fenetre.journal, (Journal{"P0:Tour.bgl", "B:1", "B:0", "P1:Compilation annulée"}));
    ASSERT_EQ(journal.Entrees().size(), 1u);
    EXPECT_EQ(journal.Entrees()[0].issue, IssueCompilation::Annulee);
    EXPECT_FALSE(fs::exists(dest / "Tour.bgl"));
}

TEST_F(WineCompilerTest, WithoutWineOrWithoutItsThirtyTwoBitPartTheBoxSaysWhatToInstall)
{
    const platform::WineInstall reelle = platform::FindWine();
    static const struct {
        const char* nom;
        int bits;
        bool launcher, loader32, loader64;
        platform::LaunchProblem probleme;
        const char* attendu; // part of the text that names the fix
    } cas[] = {
        {"no Wine, 64-bit program", 64, false, false, false, platform::LaunchProblem::WineMissing,
         "installez les paquets wine, wine64 et wine32:i386"},
        {"no Wine, 32-bit program", 32, false, false, false, platform::LaunchProblem::WineMissing,
         "installez les paquets wine, wine64 et wine32:i386"},
        {"64-bit Wine only", 32, true, false, true, platform::LaunchProblem::Wine32Missing,
         "« dpkg --add-architecture i386 » puis « apt-get update ») et installez le paquet wine32:i386"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string comp = Compilateur(c.bits);
        if (comp.empty())
            continue;
        platform::WineInstall semblant;
        if (c.launcher)
            semblant.launcher = reelle.launcher;
        if (c.loader64)
            semblant.loader64 = reelle.loader64;
        testsupport::ScopedWineLookup seam(semblant);
        Source("Tour.xml", "<ok/>\n");
        fenetre.journal.clear();
        fenetre.details.clear();
        Lance(comp);
        const std::string texte = TexteErreurLancement(platform::shell::NoAssociation, c.probleme);
        EXPECT_NE(texte.find(c.attendu), std::string::npos) << texte;
        EXPECT_EQ(fenetre.journal, (Journal{"P0:Tour.bgl", "B:1", "B:0", "E:Compilation non réussie\r" + texte}));
        ASSERT_EQ(fenetre.details.size(), 1u);
        EXPECT_NE(fenetre.details[0].find("BGLComp.exe' Tour.xml"), std::string::npos) << fenetre.details[0];
        EXPECT_FALSE(fs::exists(sources / "Tour.bgl"));
        EXPECT_EQ(journal.Entrees().back().cause, texte);
    }
}

TEST_P(WineBuildTest, ACancelDuringAColdWineStartLeavesWineServingTheNextBuild)
{
    // Cancelled at these waits of half a second after the click (0 to 4 s), the first
    // program of a cold Wine is stopped while Wine's own start-up programs run in its
    // process group; they must be left to finish, or the prefix's server keeps every
    // later program waiting for minutes.
    const BusyLoops charge;
    for (const int annuleApres : {1, 2, 3, 4, 6, 9}) {
        SCOPED_TRACE("cancelled at wait " + std::to_string(annuleApres));
        StopWine();
        Source("Attente.xml", "<attente/>\n");
        fenetre.journal.clear();
        fenetre.attentes = 0;
        fenetre.annuleApres = annuleApres;
        Lance(comp);
        // A build that ended before its cancel says why through what the compiler wrote.
        EXPECT_EQ(fenetre.journal.back(), "P1:Compilation annulée")
            << (journal.Entrees().empty() ? std::string() : journal.Entrees().back().sortie);

        // The next build: a warm server answers at once; a broken one would hold it until
        // the wait cap (30 s) ends the build as a failure.
        Source("Tour.xml", "<ok/>\n");
        fenetre.journal.clear();
        fenetre.attentes = 0;
        fenetre.annuleApres = 0;
        Lance(comp);
        EXPECT_EQ(fenetre.journal, (Journal{"P0:Tour.bgl", "B:1", "B:0", "P1:Créé", "P1:Créé et Copié"}));
        fs::remove(sources / "Tour.bgl");
        fs::remove(dest / "Tour.bgl");
    }
}

// The check's verdict once decided: waits on its notifier, at most until its deadline.
platform::WineServerCheck::Verdict Verdict(platform::WineServerCheck& check)
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const auto now = Clock::now();
        const auto verdict = check.Step(now);
        if (verdict != platform::WineServerCheck::Verdict::Pending)
            return verdict;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(check.Deadline() - now);
        pollfd p{check.Notifier(), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 1)));
    }
}

// The Wine server of the tests' prefix: the wineserver process working in the folder Wine
// names after the prefix's device and inode; -1 when none runs.
pid_t ServeurDuPrefixe()
{
    struct stat st {};
    if (stat(TAVREN_WINE_PREFIX, &st) != 0)
        return -1;
    char dossier[64];
    std::snprintf(dossier, sizeof dossier, "/server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code ec;
        const std::string cwd = fs::read_symlink(entry.path() / "cwd", ec).string();
        if (ec || !cwd.ends_with(dossier))
            continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (cmdline.find("wineserver") != std::string::npos)
            return std::stoi(name);
    }
    return -1;
}

TEST_F(WineCompilerTest, AStuckWineServerIsToldFromASlowProgramAndEndedWithTheCommandItNames)
{
    const platform::WineInstall wine = platform::FindWine();
    ASSERT_FALSE(wine.loader64.empty());

    // A Windows program that waits keeps the prefix's server up for the whole check.
    Source("Attente.xml", "<attente/>\n");
    const std::string exe = (fs::path(TAVREN_STANDINS) / "standin64.exe").string();
    platform::posix::Command cmd{
        wine.loader64, {wine.loader64, exe, "Attente.xml"}, platform::posix::CurrentEnvironment(), sources.string()};
    pid_t attente = -1;
    ASSERT_TRUE(platform::IsStarted(platform::posix::Launch(cmd, false, &attente)));
    struct Fin {
        pid_t pid;
        ~Fin()
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } fin{attente};

    // Serving: the probe ends by itself.
    {
        platform::WineServerCheck check;
        ASSERT_TRUE(check.Start());
        EXPECT_EQ(Verdict(check), platform::WineServerCheck::Verdict::Serving);
    }

    // Stuck: the prefix's server stopped (SIGSTOP) answers no program, as a server left
    // waiting for a start-up that never ends answers none.
    const pid_t serveur = ServeurDuPrefixe();
    ASSERT_GT(serveur, 0) << "no Wine server runs for the prefix";
    ASSERT_EQ(kill(serveur, SIGSTOP), 0);
    platform::WineServerCheck::Verdict bloque;
    {
        // A stuck server holds a program for minutes: 10 s are enough to tell it here.
        platform::WineServerCheck check;
        const bool lance = check.Start(std::chrono::seconds(10));
        bloque = lance ? Verdict(check) : platform::WineServerCheck::Verdict::NotStarted;
    }
    kill(serveur, SIGCONT);
    EXPECT_EQ(bloque, platform::WineServerCheck::Verdict::Stuck);

    // The message names the prefix and the command; that command mends the prefix.
    const std::string texte = TexteServeurWineBloque(platform::WinePrefixFolder(), 20);
    EXPECT_EQ(platform::WinePrefixFolder(), TAVREN_WINE_PREFIX);
    EXPECT_NE(texte.find("Le serveur Wine du préfixe " + std::string(TAVREN_WINE_PREFIX) + " est bloqué"),
              std::string::npos)
        << texte;
    EXPECT_NE(texte.find("depuis 20 s"), std::string::npos) << texte;
    EXPECT_NE(
        TexteServeurWineBloque("/home/p/Mon préfixe", 15).find("« WINEPREFIX='/home/p/Mon préfixe' wineserver -k »"),
        std::string::npos);
    StopWine();
    {
        platform::WineServerCheck check;
        ASSERT_TRUE(check.Start());
        EXPECT_EQ(Verdict(check), platform::WineServerCheck::Verdict::Serving);
    }
    fs::remove(sources / "Tour.bgl");
    Source("Tour.xml", "<ok/>\n");
    Lance(Compilateur(64));
    EXPECT_EQ(fenetre.journal.back(), "P1:Créé et Copié");
}

// A build whose compiler cannot start because the prefix's server answers nothing ends
// with what happened and the command that mends it, instead of waiting for minutes.
TEST_F(WineCompilerTest, ABuildOnAStuckWineServerEndsWithTheFix)
{
    Source("Tour.xml", "<ok/>\n");
    const std::string comp = Compilateur(64);
    Lance(comp); // the prefix's server is up
    ASSERT_EQ(fenetre.journal.back(), "P1:Créé et Copié");
    const pid_t serveur = ServeurDuPrefixe();
    ASSERT_GT(serveur, 0) << "no Wine server runs for the prefix";

    fs::remove(sources / "Tour.bgl");
    fs::remove(dest / "Tour.bgl");
    fenetre.journal.clear();
    fenetre.details.clear();
    // Short delays: the test's build is silent from its start, and its probe cannot start.
    fenetre.avantDemarrage = [](workspace::ActionExecuter& action) {
        action.DelaisServeurWine(std::chrono::milliseconds(300), std::chrono::seconds(3));
    };
    ASSERT_EQ(kill(serveur, SIGSTOP), 0);
    Lance(comp);
    kill(serveur, SIGCONT);
    fenetre.avantDemarrage = nullptr;

    ASSERT_FALSE(fenetre.journal.empty());
    const std::string& boite = fenetre.journal.back();
    EXPECT_EQ(boite.rfind("E:Compilation non réussie\rWine ne lance plus aucun programme", 0), 0u) << boite;
    EXPECT_NE(boite.find("wineserver -k"), std::string::npos) << boite;
    ASSERT_FALSE(journal.Entrees().empty());
    EXPECT_EQ(journal.Entrees().back().issue, workspace::IssueCompilation::Echec);
    EXPECT_NE(journal.Entrees().back().cause.find("Wine ne lance plus aucun programme"), std::string::npos);
    EXPECT_FALSE(fs::exists(dest / "Tour.bgl"));

    StopWine();
    Lance(comp);
    EXPECT_EQ(fenetre.journal.back(), "P1:Créé et Copié") << "the next build starts Wine anew";
}

} // namespace
