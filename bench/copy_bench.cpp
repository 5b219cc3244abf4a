// CopieFichier's throughput against cp on warm files, and the cost of writing the new
// content beside the destination and renaming it in place of overwriting in place.
#include "platform/Files.h"
#include "support/TempDrives.h"
#include "workspace/FmxUtils.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr std::int64_t MiB = 1 << 20;

testsupport::TempDrives* drives = nullptr;

std::string Nom(std::int64_t taille) { return "src" + std::to_string(taille / MiB) + ".bin"; }

void Prepare(std::int64_t taille)
{
    const auto chemin = drives->Posix("C:\\" + Nom(taille));
    if (std::filesystem::exists(chemin))
        return;
    std::string bloc(MiB, '\0');
    for (std::size_t i = 0; i < bloc.size(); ++i)
        bloc[i] = static_cast<char>(i * 131 + (i >> 9));
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    for (std::int64_t n = 0; n < taille; n += MiB)
        std::fwrite(bloc.data(), 1, bloc.size(), f);
    std::fclose(f);
    // Read it once so every contender starts from the page cache.
    workspace::CopieFichier("C:\\" + Nom(taille), "D:\\");
}

void Cp(const std::string& source, const std::string& destination)
{
    const char* argv[] = {"cp", source.c_str(), destination.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        throw std::runtime_error("cannot start cp");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("cp failed");
}

// The copy loop of CopieFichier writing over the destination in place.
void CopieEnPlace(const std::string& source, const std::string& destination)
{
    auto tampon = std::make_unique_for_overwrite<char[]>(workspace::TailleBloc);
    platform::File entree, sortie;
    if (platform::OpenForSharedRead(source, entree) != 0 || platform::CreateAlways(destination, sortie) != 0)
        throw std::runtime_error("cannot open");
    long lus = 0;
    do {
        lus = entree.Read(tampon.get(), workspace::TailleBloc);
        if (lus > 0 && sortie.Write(tampon.get(), static_cast<std::size_t>(lus)) != lus)
            throw std::runtime_error("write failed");
    } while (lus == static_cast<long>(workspace::TailleBloc));
}

// The same loop writing beside the destination and renaming, with no flush to the disk
// before the rename: what the replacement costs without its durability.
void CopieRenommee(const std::string& source, const std::string& destination)
{
    auto tampon = std::make_unique_for_overwrite<char[]>(workspace::TailleBloc);
    platform::File entree;
    if (platform::OpenForSharedRead(source, entree) != 0)
        throw std::runtime_error("cannot open");
    const std::string temporaire = destination + ".tmp";
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create");
    long lus = 0;
    do {
        lus = entree.Read(tampon.get(), workspace::TailleBloc);
        if (lus > 0 && ::write(fd, tampon.get(), static_cast<std::size_t>(lus)) != lus)
            throw std::runtime_error("write failed");
    } while (lus == static_cast<long>(workspace::TailleBloc));
    ::close(fd);
    if (::rename(temporaire.c_str(), destination.c_str()) != 0)
        throw std::runtime_error("rename failed");
}

void BM_CopieRenommee(benchmark::State& state)
{
    Prepare(state.range(0));
    const std::string destination = drives->Posix("D:\\" + Nom(state.range(0))).string();
    for (auto _ : state)
        CopieRenommee("C:\\" + Nom(state.range(0)), destination);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_CopieFichier(benchmark::State& state)
{
    Prepare(state.range(0));
    for (auto _ : state)
        workspace::CopieFichier("C:\\" + Nom(state.range(0)), "D:\\");
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Cp(benchmark::State& state)
{
    Prepare(state.range(0));
    const std::string source = drives->Posix("C:\\" + Nom(state.range(0))).string();
    const std::string destination = drives->Posix("D:\\" + Nom(state.range(0))).string();
    for (auto _ : state)
        Cp(source, destination);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_CopieEnPlace(benchmark::State& state)
{
    Prepare(state.range(0));
    for (auto _ : state)
        CopieEnPlace("C:\\" + Nom(state.range(0)), "D:\\" + Nom(state.range(0)));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Real time throughout: cp's work is done in a child process.
BENCHMARK(BM_CopieFichier)->Arg(MiB)->Arg(64 * MiB)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Cp)->Arg(MiB)->Arg(64 * MiB)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_CopieEnPlace)->Arg(MiB)->Arg(64 * MiB)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_CopieRenommee)->Arg(MiB)->Arg(64 * MiB)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_CopieFichier)->Arg(1024 * MiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Cp)->Arg(1024 * MiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CopieEnPlace)->Arg(1024 * MiB)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Keeps each run's time per iteration so the ratios can be printed at the end.
class Releveur : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> temps;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                temps[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    testsupport::TempDrives table;
    drives = &table;
    benchmark::Initialize(&argc, argv);
    Releveur releveur;
    benchmark::RunSpecifiedBenchmarks(&releveur);
    benchmark::Shutdown();

    auto t = [&](const std::string& nom) {
        // Names carry the run's settings after the size ("/min_time:...", "/iterations:...").
        for (const auto& [cle, valeur] : releveur.temps)
            if (cle == nom || cle.rfind(nom + "/", 0) == 0)
                return valeur;
        return 0.0;
    };
    std::printf("\nThroughput of CopieFichier relative to cp (higher is better):\n");
    for (const char* taille : {"1048576", "67108864", "1073741824"}) {
        const double nous = t(std::string("BM_CopieFichier/") + taille), cp = t(std::string("BM_Cp/") + taille);
        if (nous > 0 && cp > 0)
            std::printf("  %10s bytes: %.2f\n", taille, cp / nous);
    }
    std::printf("The same 8 KiB loop relative to cp:\n");
    for (const char* taille : {"1048576", "67108864", "1073741824"}) {
        const double cp = t(std::string("BM_Cp/") + taille);
        const double enPlace = t(std::string("BM_CopieEnPlace/") + taille);
        const double renommee = t(std::string("BM_CopieRenommee/") + taille);
        if (cp > 0 && enPlace > 0)
            std::printf("  %10s bytes: in place %.2f", taille, cp / enPlace);
        if (cp > 0 && renommee > 0)
            std::printf(", beside and renamed without flush %.2f", cp / renommee);
        std::printf("\n");
    }
    const double atomique = t("BM_CopieFichier/1048576"), enPlace = t("BM_CopieEnPlace/1048576");
    const double renommee = t("BM_CopieRenommee/1048576");
    if (atomique > 0 && enPlace > 0)
        std::printf("Cost of the atomic replace at 1 MiB (CopieFichier vs in place): %+.1f%%\n",
                    (atomique / enPlace - 1) * 100);
    if (renommee > 0 && enPlace > 0)
        std::printf("Cost of writing beside and renaming, without the flush, at 1 MiB: %+.1f%%\n",
                    (renommee / enPlace - 1) * 100);
    return 0;
}
