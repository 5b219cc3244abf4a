// The compiler's output as it is kept, the entries of the build journal, and the log file.
#include "platform/Shell.h"
#include "support/FaultyIo.h"
#include "support/TempDrives.h"
#include "workspace/ResumeFin.h"
#include "workspace/JournalCompilations.h"
#include "workspace/JournalFichier.h"
#include "workspace/SortieCompilateur.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace workspace;
namespace fs = std::filesystem;

namespace {

// Each case feeds its pieces to a fresh SortieCompilateur, one Ajoute per piece, so a piece that
// ends inside a character shows whether the decoder holds the partial bytes until the next read.
// Line ends are normalised only as CRLF pairs: a lone CR is kept. None of these short outputs may
// set the truncation flag.
TEST(SortieCompilateurTest, LinesAreDecodedOneByOne)
{
    static const struct {
        const char* nom;
        std::vector<std::string> morceaux;
        std::string texte;
    } cas[] = {
        {"nothing", {}, ""},
        {"CRLF", {"un\r\ndeux\r\n"}, "un\ndeux\n"},
        {"no final line end", {"un\ndeux"}, "un\ndeux"},
        {"UTF-8 cut between two reads", {"\xc3", "\xa9t\xc3\xa9\n"}, "été\n"},
        {"Windows-1252", {"param\xe8tre refus\xe9\n"}, "paramètre refusé\n"},
        {"both, one per line", {"\xc3\xa9\n\xe9\n"}, "é\né\n"},
        {"a lone carriage return stays", {"a\rb\n"}, "a\rb\n"},
    };
    for (const auto& c : cas) {
        SortieCompilateur sortie;
        for (const std::string& m : c.morceaux)
            sortie.Ajoute(m);
        EXPECT_EQ(sortie.Texte(), c.texte) << c.nom;
        EXPECT_FALSE(sortie.Tronquee()) << c.nom;
    }
}

TEST(SortieCompilateurTest, OnlyTheLastPartIsKeptFromALineBeginning)
{
    // Two sizes are tried: one byte over Limite, and several times over it, so the kept part must
    // stay bounded however much was written.
    for (std::size_t total : {SortieCompilateur::Limite + 1, 3 * SortieCompilateur::Limite + 7}) {
        SortieCompilateur sortie;
        const std::string ligne = "\xe9tape 0123456789\n"; // Windows-1252, 17 bytes
        std::size_t ecrit = 0;
        // Whole 17-byte lines are added until at least `total` bytes have gone in, so the raw
        // input always exceeds Limite.
        while (ecrit < total) {
            sortie.Ajoute(ligne);
            ecrit += ligne.size();
        }
        // "FIN" has no line end, so the check below shows that an unfinished last line is kept
        // after truncation.
        sortie.Ajoute("FIN");
        EXPECT_TRUE(sortie.Tronquee()) << total;
        const std::string texte = sortie.Texte();
        const std::string lue = "étape 0123456789\n";
        // The kept text begins with a whole decoded line, not with the tail of a line cut at the
        // byte limit.
        EXPECT_EQ(texte.substr(0, lue.size()), lue) << total;
        // The text ends with the last full line followed by "FIN", 3 bytes, so nothing at the end
        // is lost.
        EXPECT_EQ(texte.substr(texte.size() - lue.size() - 3), lue + "FIN") << total;
        // Each 17-byte raw line decodes to 18 bytes, because its one Windows-1252 byte becomes two
        // in UTF-8. About Limite raw bytes can therefore grow by up to Limite/17, which gives this
        // bound.
        EXPECT_LE(texte.size(), SortieCompilateur::Limite + SortieCompilateur::Limite / 17) << total;
    }
}

TEST(SortieCompilateurTest, TheOutputIsReadUntilItsEnd)
{
    testsupport::TempDrives drives;
    drives.MakeDir("C:\\Bin");
    // The script prints "un", then polls every 20 ms until a file named suite exists in its
    // working folder, then prints "deux". This lets the test hold the program open with part of
    // its output already written.
    testsupport::WriteScript(drives.Posix("C:\\Bin\\Parle.exe"),
                             "echo un; while [ ! -e suite ]; do /bin/sleep 0.02; done; echo deux\n");
    platform::Process programme;
    platform::LaunchDetails details;
    ASSERT_TRUE(platform::IsStarted(platform::ShellExecuteCaptured("C:\\Bin\\Parle.exe", "", "C:\\Bin\\",
                                                                   platform::show::Hide, programme, details)));
    SortieCompilateur sortie;
    // Lit returning true means the program may still write, so reading goes on until the first
    // line arrives.
    while (sortie.Texte().empty())
        ASSERT_TRUE(sortie.Lit(programme)) << "open while the program runs: keep watching";
    // With "un" read and the script still waiting, Lit must still return true although nothing new
    // came.
    EXPECT_TRUE(sortie.Lit(programme)) << "empty but open: keep watching";
    drives.WriteFile("C:\\Bin\\suite", "");
    // Creating suite lets the script finish. Lit is then called until it returns false, which
    // happens only after the last output has been read.
    while (sortie.Lit(programme)) {}
    EXPECT_EQ(sortie.Texte(), "un\ndeux\n");
}

// Builds a failed compilation with fixed values, used as the reference entry by the text and
// journal tests below.
Compilation Exemple()
{
    Compilation c;
    std::tm t{};
    t.tm_year = 2026 - 1900;
    // tm_mon counts from zero, so 11 is month 12 in the text that TexteDebut gives.
    t.tm_mon = 11;
    t.tm_mday = 15;
    t.tm_hour = 8;
    t.tm_min = 30;
    t.tm_sec = 12;
    // A tm_isdst of -1 lets mktime decide whether daylight saving applies, so the local time reads
    // back as 08:30:12.
    t.tm_isdst = -1;
    c.debut = std::chrono::system_clock::from_time_t(std::mktime(&t));
    c.commande = "/usr/lib/wine/wine64 /scn/BGLComp.exe Tower.xml";
    c.dossier = "C:\\Scn\\Src\\";
    // 1254 ms is shown as "1,25 s" by TexteDuree: two decimals with a comma.
    c.duree = std::chrono::milliseconds(1254);
    c.code = 1;
    c.issue = IssueCompilation::Echec;
    c.cause = "BGLComp.exe s'est terminé sans produire Tower.bgl (code 1)";
    c.sortie = "Ligne 3 : erreur\n";
    return c;
}

// The list's command: the arguments as the compiler received them, without the quoting
// of the exact line.
TEST(JournalCompilationsTest, TheCommandShowsPlainPaths)
{
    const struct {
        const char* commande;
        const char* texte;
    } cas[] = {
        {"/usr/lib/wine/wine64 /scn/BGLComp.exe Tower.xml", "/usr/lib/wine/wine64 /scn/BGLComp.exe Tower.xml"},
        {"'C:\\FS9 SDK\\BGLComp.exe' Tower.xml", "C:\\FS9 SDK\\BGLComp.exe Tower.xml"},
        {"/usr/bin/wine '/home/p/.wine/drive_c/Mes Outils/BGLComp.exe' 'Tour de l'\\''Est.xml'",
         "/usr/bin/wine /home/p/.wine/drive_c/Mes Outils/BGLComp.exe Tour de l'Est.xml"},
        {"", ""},
    };
    for (const auto& c : cas) {
        Compilation compilation = Exemple();
        compilation.commande = c.commande;
        // TexteCommande gives the unquoted arguments, while TexteDetails holds the stored line
        // unchanged, even when it is empty.
        EXPECT_EQ(TexteCommande(compilation), c.texte) << c.commande;
        // The details keep the line exactly.
        EXPECT_NE(TexteDetails(compilation).find("\nCommande : " + std::string(c.commande) + "\n"), std::string::npos);
    }
}

TEST(JournalCompilationsTest, AnEntryReadsAsText)
{
    Compilation c = Exemple();
    EXPECT_EQ(TexteDebut(c), "15/12/2026 08:30:12");
    EXPECT_EQ(TexteDuree(c), "1,25 s");
    EXPECT_EQ(TexteComplet(c), "=== 15/12/2026 08:30:12 : échec (code 1), 1,25 s\n"
                               "--- Sortie du compilateur ---\n"
                               "Ligne 3 : erreur\n"
                               "--- Commande ---\n"
                               "Commande : /usr/lib/wine/wine64 /scn/BGLComp.exe Tower.xml\n"
                               "Dossier de travail : C:\\Scn\\Src\\\n"
                               "Code de sortie : 1\n"
                               "Cause : BGLComp.exe s'est terminé sans produire Tower.bgl (code 1)\n");
    // Findings come first, located ones as "Ligne L, colonne C", then the notes.
    c.constats = {{3, 0, "erreur", verification::Origine::Compilateur},
                  {7, 12, "element 'Objet' not expected", verification::Origine::Schema}};
    c.notes = {"BGLComp.xsd absent de C:\\BGL : la source n'est pas validée."};
    // rfind with position 0 can match only at the start, so this checks that the details begin
    // with the findings block. A finding with column 0 shows its line only.
    EXPECT_EQ(TexteDetails(c).rfind("--- Constats ---\n"
                                    "Ligne 3 : erreur\n"
                                    "Ligne 7, colonne 12 : element 'Objet' not expected\n"
                                    "Note : BGLComp.xsd absent de C:\\BGL : la source n'est pas validée.\n"
                                    "--- Sortie du compilateur ---\n",
                                    0),
              0u)
        << TexteDetails(c);
    c.constats.clear();
    c.notes.clear();
    c.code = -1;
    c.issue = IssueCompilation::Annulee;
    c.cause.clear();
    c.sortie.clear();
    c.sortieTronquee = true;
    // For this cancelled entry, with code -1, no cause and no output, the details hold no
    // exit-code or cause line. The truncation notice still comes before "(aucune sortie)".
    EXPECT_EQ(TexteDetails(c), "--- Sortie du compilateur ---\n"
                               "[début de la sortie omis : seul le dernier Mio est gardé]\n"
                               "(aucune sortie)\n"
                               "--- Commande ---\n"
                               "Commande : /usr/lib/wine/wine64 /scn/BGLComp.exe Tower.xml\n"
                               "Dossier de travail : C:\\Scn\\Src\\\n");
    static const std::pair<IssueCompilation, const char*> mots[] = {
        {IssueCompilation::Cree, "Créé"},
        {IssueCompilation::Recompile, "ReCompilé"},
        {IssueCompilation::Echec, "échec"},
        {IssueCompilation::Annulee, "annulé"},
    };
    for (const auto& [issue, mot] : mots)
        EXPECT_STREQ(TexteIssue(issue), mot);
}

TEST(JournalCompilationsTest, EntriesAreKeptLoggedAndAnnounced)
{
    testsupport::TempDrives drives;
    JournalCompilations journal;
    int annonces = 0;
    // The observer compares its own call count with the number of entries, so each announcement
    // must come after its entry is stored.
    journal.Observe([&] {
        ++annonces;
        EXPECT_EQ(journal.Entrees().size(), static_cast<std::size_t>(annonces)) << "told after the entry is in";
    });
    journal.Ajoute(Exemple());
    journal.Ajoute(Exemple());
    EXPECT_EQ(annonces, 2);
    // The log path is built from the state folder that TempDrives sets up, under
    // tavren/compilations.log.
    EXPECT_EQ(CheminJournal(), (drives.StateDir() / "tavren" / "compilations.log").string());
    // Each entry is written to the log as its TexteComplet followed by one extra "\n", which
    // leaves a blank line between entries.
    EXPECT_EQ(testsupport::ReadAll(CheminJournal()), TexteComplet(Exemple()) + "\n" + TexteComplet(Exemple()) + "\n");
}

TEST(JournalFichierTest, TheLogIsRotatedNearItsLimit)
{
    testsupport::TempDrives drives;
    // 25 entries of just over 100 KiB each are written, roughly 2.5 MiB, enough to force rotation.
    // The digit i % 10 marks each one, so the last entry, i = 24, ends in "4\n".
    const std::string entree(100 * 1024, 'x');
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(AjouteAuJournal(entree + std::to_string(i % 10) + "\n"));
    const auto taille = fs::file_size(CheminJournal());
    const auto ancienne = fs::file_size(CheminJournal() + ".1");
    EXPECT_LE(taille, LimiteJournal);
    EXPECT_LE(ancienne, LimiteJournal);
    // Rotation keeps one older file, .1, and never a .2. Each file stays within LimiteJournal,
    // while together they hold more than one limit's worth.
    EXPECT_GT(taille + ancienne, LimiteJournal) << "the older half is kept";
    const std::string log = testsupport::ReadAll(CheminJournal());
    EXPECT_EQ(log.substr(log.size() - 2), "4\n") << "the newest entry is in the log itself";
    EXPECT_FALSE(fs::exists(CheminJournal() + ".2"));
}

TEST(JournalFichierTest, AStateFolderThatCannotHoldTheLogIsReportedNotThrown)
{
    testsupport::TempDrives drives;
    // A file is put where the state folder should be, so the log's folder cannot be made.
    // AjouteAuJournal must return false rather than throw.
    testsupport::WriteAll(drives.StateDir(), "un fichier, pas un dossier");
    EXPECT_FALSE(AjouteAuJournal("entrée\n"));
    testsupport::ScopedEnv relatif("XDG_STATE_HOME", "relatif/etat");
    // A relative XDG_STATE_HOME is ignored, as the XDG rules require, and the path falls back to
    // .local/state under the home folder.
    EXPECT_EQ(CheminJournal(), (drives.Base() / "home" / ".local" / "state" / "tavren" / "compilations.log").string());
}

// A log on a disk that is full, read-only or failing: the entry is reported as not
// written, nothing is thrown, and what the log held stays.
TEST(JournalFichierTest, AFailingDiskIsReportedNotThrown)
{
    using testsupport::FaultyIo;
    static const struct {
        const char* nom;
        // panne sets up one FaultyIo fault on the log's folder. journal is the exact log content
        // expected after the failed append.
        void (*panne)(FaultyIo&, const fs::path&);
        const char* journal; // the log afterwards
    } cas[] = {
        {"full disk", [](FaultyIo& d, const fs::path& p) { d.Full(p); }, "avant\n"},
        {"read-only medium", [](FaultyIo& d, const fs::path& p) { d.ReadOnly(p); }, "avant\n"},
        {"failing disk", [](FaultyIo& d, const fs::path& p) { d.Fail(FaultyIo::Call::Write, EIO, p); }, "avant\n"},
        // The entry reached the file; the network disk reports its failure at the close.
        {"close on a network disk", [](FaultyIo& d, const fs::path& p) { d.Fail(FaultyIo::Call::Close, EIO, p); },
         "avant\nentrée\n"},
    };
    testsupport::TempDrives drives;
    // The log starts with "avant\n". Every case then appends "entrée\n" to that same file.
    ASSERT_TRUE(AjouteAuJournal("avant\n"));
    // The cases share one log, so order matters. The close failure, which leaves its entry in the
    // file, comes last; if it came earlier, the cases after it would expect "avant\nentrée\n".
    for (const auto& c : cas) {
        FaultyIo disque;
        c.panne(disque, fs::path(CheminJournal()).parent_path());
        // The two-argument AjouteAuJournal routes its file calls through `disque`, so only this
        // append meets the fault.
        EXPECT_FALSE(AjouteAuJournal("entrée\n", disque)) << c.nom;
        EXPECT_EQ(testsupport::ReadAll(CheminJournal()), c.journal) << c.nom;
    }
}

} // namespace

// What the desktop is told when a build ends unseen.
TEST(ResumeFinTest, TheOutcomeInOneLineAndAFailuresFirstLocatedFinding)
{
    using verification::Constat;
    using verification::Origine;
    // resume is the one-line text; nullptr means ResumeDe gives nothing. detail is the text under
    // it.
    const struct {
        const char* nom;
        IssueCompilation issue;
        const char* copieVers;
        const char* cause;
        std::vector<Constat> constats;
        const char* resume; // nullptr: nothing is said
        const char* detail;
    } cas[] = {
        {"created and copied", IssueCompilation::Cree, "D:\\Dest\\Tour.bgl", "", {}, "Tour.bgl : Créé et Copié", ""},
        {"rebuilt, no copy asked", IssueCompilation::Recompile, "", "", {}, "Tour.bgl : ReCompilé", ""},
        {"built, the copy failed",
         IssueCompilation::Cree,
         "",
         "Impossible de copier",
         {},
         "Tour.bgl : Créé, copie impossible",
         "Impossible de copier"},
        {"failed with findings",
         IssueCompilation::Echec,
         "",
         "BGLComp.exe s'est terminé sans produire Tour.bgl (code 1)",
         {{0, 0, "note sans ligne", Origine::Schema},
          {4, 9, "balise inconnue", Origine::Compilateur},
          {8, 1, "autre", Origine::Compilateur}},
         "Tour.bgl : Compilation non réussie",
         "BGLComp.exe s'est terminé sans produire Tour.bgl (code 1)\nLigne 4, colonne 9 : balise inconnue"},
        {"failed without findings",
         IssueCompilation::Echec,
         "",
         "BGLComp.exe non trouvé",
         {},
         "Tour.bgl : Compilation non réussie",
         "BGLComp.exe non trouvé"},
        {"cancelled", IssueCompilation::Annulee, "", "", {}, nullptr, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Compilation compilation;
        // The summary is prefixed with the file name only, so "C:\\Scn\\Tour.xml" becomes
        // "Tour.bgl".
        compilation.fichier = "C:\\Scn\\Tour.xml";
        compilation.issue = c.issue;
        compilation.copieVers = c.copieVers;
        compilation.cause = c.cause;
        compilation.constats = c.constats;
        const std::optional<ResumeFin> annonce = ResumeDe(compilation);
        if (!c.resume) {
            EXPECT_FALSE(annonce);
            continue;
        }
        ASSERT_TRUE(annonce);
        EXPECT_EQ(annonce->resume, c.resume);
        EXPECT_EQ(annonce->detail, c.detail);
    }
}
