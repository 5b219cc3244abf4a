// How soon the build action notices that the compiler has ended: from the fake
// compiler's exit to the final status phrase, median over 20 builds.
#include "support/TempDrives.h"
#include "workspace/ActionExecuter.h"
#include "workspace/InterfaceFenetre.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <poll.h>
#include <thread>

namespace {

std::int64_t MaintenantNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The window reduced to what a build needs: a wait on the compiler's end, and the
// moment the last phrase reaches panel 1.
class Fenetre : public workspace::InterfaceFenetre {
public:
    std::int64_t dernierPanneau = 0;
    std::string DossierSourceCourant() const override { return "C:\\Src"; }
    std::string DossierDestCourant() const override { return "C:\\"; }
    void DeplaceDossierDest(const std::string&) override {}
    bool TypeScenery() const override { return true; }
    void Panneau(int index, const std::string&) override
    {
        if (index == 1)
            dernierPanneau = MaintenantNs();
    }
    void BoiteErreur(const std::string&, const std::string&) override { throw std::runtime_error("build failed"); }
    std::optional<std::string> DemandeTexte(const std::string&, const std::string&) override { return {}; }
    void BuildEnCours(bool) override {}
    workspace::FinAttente Attente(std::chrono::milliseconds duree, int fin, int sortie) override
    {
        pollfd p[2] = {{fin, POLLIN, 0}, {sortie, POLLIN, 0}};
        if (poll(p, 2, static_cast<int>(duree.count())) <= 0)
            return workspace::FinAttente::Ecoulee;
        return p[0].revents ? workspace::FinAttente::ProcessusTermine : workspace::FinAttente::Sortie;
    }
};

void BM_AvisFinCompilateur(benchmark::State& state)
{
    testsupport::TempDrives drives;
    drives.WriteFile("C:\\Src\\Tower.xml", "<xml/>");
    const std::string heure = (drives.Base() / "exit-time").string();
    // The compiler works a little, writes the target, and its very last act is to note
    // the time; it exits right after.
    testsupport::WriteScript(drives.Posix("C:\\BGL\\BGLComp.exe"),
                             "sleep 0.05\nprintf x > \"${1%.xml}.bgl\"\nexec date +%s%N > '" + heure + "'\n");
    std::vector<double> delais;
    for (auto _ : state) {
        std::filesystem::remove(drives.Posix("C:\\Src\\Tower.bgl"));
        Fenetre fenetre;
        workspace::EtatCourant etat;
        etat.FichierDernier = "C:\\Src\\Tower.xml";
        etat.FlagCompile = true;
        workspace::JournalCompilations journal;
        workspace::ActionExecuter(fenetre, etat, "C:\\BGL", journal);
        const std::int64_t sortie = std::stoll(testsupport::ReadAll(heure));
        delais.push_back(static_cast<double>(fenetre.dernierPanneau - sortie) / 1e6);
    }
    std::sort(delais.begin(), delais.end());
    const std::size_t m = delais.size() / 2;
    state.counters["median_ms"] = delais.size() % 2 ? delais[m] : (delais[m - 1] + delais[m]) / 2;
    state.counters["min_ms"] = delais.front();
    state.counters["max_ms"] = delais.back();
}

BENCHMARK(BM_AvisFinCompilateur)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
