// From a save to the rebuild, as a user of `tavren --compiler --surveiller` meets it: the
// real program, a stand-in compiler script that notes the time it starts and the bytes it
// reads, and saves made as editors make them (a new file renamed over the source).
//
//   DelaiSauvegarde: 40 saves a build apart; counter: the median, and the slowest, time
//          from the rename to the compiler's start, quiet period included (goal: 350 ms
//          or less).
//   Rafale100: 100 saves in a burst, 1 ms apart; counters: the builds they gave, whether
//          the last content was the last one built (1: yes), and the runs that overlapped
//          (goal: 0).
#include "support/TempDrives.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* Source = "C:\\Src\\Scene.xml";

// "debut <ns since the epoch> <bytes>" at its start, "fin" at its end, "ensemble" when
// another run held the lock.
std::string Compilateur(const std::string& journal, const std::string& verrou)
{
    return "t=$(date +%s%N)\njournal='" + journal + "'\nverrou='" + verrou +
           "'\n"
           "mkdir \"$verrou\" 2>/dev/null || echo ensemble >> \"$journal\"\n"
           "echo \"debut $t $(sed 's/<[^>]*>//g' \"$1\")\" >> \"$journal\"\n"
           "printf BGL > \"${1%.*}.bgl\"\n"
           "rmdir \"$verrou\"\n"
           "echo fin >> \"$journal\"\n";
}

struct Ligne {
    std::string mot;
    long long ns = 0;
    std::string contenu;
};

std::vector<Ligne> Journal(const std::string& chemin)
{
    std::vector<Ligne> lignes;
    std::ifstream flux(chemin);
    for (std::string texte; std::getline(flux, texte);) {
        std::istringstream mots(texte);
        Ligne l;
        mots >> l.mot;
        if (l.mot == "debut")
            mots >> l.ns >> l.contenu;
        lignes.push_back(l);
    }
    return lignes;
}

long long MaintenantNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The watch under way, with its drive table, stand-in and log.
class Surveillance {
public:
    Surveillance()
    {
        journal_ = (lecteurs_.Base() / "journal").string();
        testsupport::WriteScript(lecteurs_.Posix("C:\\BGL\\BGLComp.exe"),
                                 Compilateur(journal_, (lecteurs_.Base() / "verrou").string()));
        lecteurs_.WriteFile(Source, "<s>0</s>");
        std::vector<std::string> ligne{TAVREN_PROGRAMME, "--compiler", "--surveiller", "--bglcomp", "C:\\BGL", Source};
        std::vector<char*> argv;
        for (std::string& mot : ligne)
            argv.push_back(mot.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            throw std::runtime_error("tavren ne démarre pas");
        AttendFins(1);
    }
    ~Surveillance()
    {
        ::kill(pid_, SIGINT);
        ::waitpid(pid_, nullptr, 0);
    }

    // A save: a new file written beside, renamed over the source; when it was renamed.
    long long Sauve(const std::string& contenu) const
    {
        lecteurs_.WriteFile("C:\\Src\\Scene.xml.tmp~", "<s>" + contenu + "</s>");
        fs::rename(lecteurs_.Posix("C:\\Src\\Scene.xml.tmp~"), lecteurs_.Posix(Source));
        return MaintenantNs();
    }

    std::vector<Ligne> Lignes() const { return Journal(journal_); }

    // Waits until `n` builds have ended (up to 60 s).
    void AttendFins(std::size_t n) const
    {
        for (int i = 0; i < 6000; ++i) {
            const auto lignes = Lignes();
            if (std::count_if(lignes.begin(), lignes.end(), [](const Ligne& l) { return l.mot == "fin"; }) >=
                static_cast<long>(n))
                return;
            std::this_thread::sleep_for(10ms);
        }
        throw std::runtime_error("les compilations ne finissent pas");
    }

    std::size_t Fins() const
    {
        const auto lignes = Lignes();
        return static_cast<std::size_t>(
            std::count_if(lignes.begin(), lignes.end(), [](const Ligne& l) { return l.mot == "fin"; }));
    }

private:
    testsupport::TempDrives lecteurs_{"c"};
    std::string journal_;
    pid_t pid_ = -1;
};

void DelaiSauvegarde(benchmark::State& state)
{
    Surveillance surveillance;
    std::vector<double> delais;
    int n = 0;
    for (auto _ : state) {
        const std::size_t avant = surveillance.Fins();
        const std::string contenu = "v" + std::to_string(++n);
        const long long sauve = surveillance.Sauve(contenu);
        surveillance.AttendFins(avant + 1);
        for (const Ligne& l : surveillance.Lignes())
            if (l.mot == "debut" && l.contenu == contenu)
                delais.push_back(static_cast<double>(l.ns - sauve) / 1e6);
        std::this_thread::sleep_for(50ms);
    }
    std::sort(delais.begin(), delais.end());
    state.counters["mediane_ms"] = delais.empty() ? -1 : delais[delais.size() / 2];
    state.counters["max_ms"] = delais.empty() ? -1 : delais.back();
    state.counters["mesures"] = static_cast<double>(delais.size());
}

void Rafale100(benchmark::State& state)
{
    double compilations = 0, dernierConstruit = 1, ensemble = 0;
    for (auto _ : state) {
        Surveillance surveillance;
        const std::size_t avant = surveillance.Fins();
        for (int i = 1; i <= 100; ++i) {
            surveillance.Sauve("r" + std::to_string(i));
            std::this_thread::sleep_for(1ms);
        }
        // The last content built, then a pause long enough for any build still to come.
        std::string dernier;
        for (int i = 0; i < 3000 && dernier != "r100"; ++i) {
            std::this_thread::sleep_for(10ms);
            for (const Ligne& l : surveillance.Lignes())
                if (l.mot == "debut")
                    dernier = l.contenu;
        }
        std::this_thread::sleep_for(1s);
        const auto lignes = surveillance.Lignes();
        compilations += static_cast<double>(surveillance.Fins() - avant);
        dernierConstruit = std::min(dernierConstruit, lignes.back().mot == "fin" && dernier == "r100" ? 1.0 : 0.0);
        ensemble += static_cast<double>(
            std::count_if(lignes.begin(), lignes.end(), [](const Ligne& l) { return l.mot == "ensemble"; }));
    }
    state.counters["compilations"] = compilations / static_cast<double>(state.iterations());
    state.counters["dernier_construit"] = dernierConstruit;
    state.counters["chevauchements"] = ensemble;
}

} // namespace

BENCHMARK(DelaiSauvegarde)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(Rafale100)->Iterations(3)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
