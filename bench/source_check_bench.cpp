// The source check (VerifieSource) against xmllint on the same files: a source of about
// 20 MB declared ISO-8859-1, validated against the tests' schema, read warm from the page
// cache. The two take turns within each iteration, in a rotating order; xmllint runs as
// the process it is (`xmllint --noout --huge --schema BGLComp.xsd source.xml`), its start
// counted. The ratio is that of the median times; the goal for VerifieSource is 1.2 at most.
#include "support/TempDrives.h"
#include "verification/SchemaEssai.h"
#include "verification/VerificationSource.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

testsupport::TempDrives* drives = nullptr;
const std::string Source = "C:\\Scn\\Grande.xml";
const std::string Schema = "C:\\Comp\\BGLComp.xsd";

void Prepare()
{
    std::string texte = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<FSData version=\"9.0\">\n";
    const std::string ligne = "  <Airport ident=\"LF01\" name=\"A\xE9rodrome de d\xE9monstration num\xE9ro un\"/>\n";
    while (texte.size() < (std::size_t{20} << 20))
        texte += ligne;
    texte += "</FSData>\n";
    drives->WriteFile(Source, texte);
    drives->WriteFile(Schema, testverification::SchemaEssai);
}

void Xmllint()
{
    const std::string schema = drives->Posix(Schema).string();
    const std::string source = drives->Posix(Source).string();
    const char* argv[] = {"xmllint", "--noout", "--huge", "--schema", schema.c_str(), source.c_str(), nullptr};
    // Its "validates" line goes nowhere; the exit status says it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "xmllint", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("xmllint cannot start (apt-get install libxml2-utils)");
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("xmllint did not find the source valid");
}

void Verifie()
{
    const verification::Verification v = verification::VerifieSource(Source, Schema);
    if (!v.bienFormee || !v.constats.empty() || !v.note.empty())
        throw std::runtime_error("VerifieSource did not find the source valid");
}

enum Concurrent { Tavren, Reference, Concurrents };
const char* const Noms[Concurrents] = {"VerifieSource", "xmllint"};
std::array<double, Concurrents> medianes{};

double Mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void BM_Verification(benchmark::State& state)
{
    Prepare();
    Verifie(); // warm: the page cache, libxml2's tables
    Xmllint();
    std::array<std::vector<double>, Concurrents> temps;
    int tour = 0;
    for (auto _ : state) {
        double total = 0;
        for (int k = 0; k < Concurrents; ++k) {
            const int c = (tour + k) % Concurrents;
            const auto debut = std::chrono::steady_clock::now();
            c == Tavren ? Verifie() : Xmllint();
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
            temps[c].push_back(s);
            total += s;
        }
        state.SetIterationTime(total);
        ++tour;
    }
    for (int c = 0; c < Concurrents; ++c) {
        medianes[c] = Mediane(temps[c]);
        state.counters[std::string(Noms[c]) + "_ms"] = medianes[c] * 1000;
    }
    state.counters["ratio"] = medianes[Tavren] / medianes[Reference];
}

BENCHMARK(BM_Verification)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    testsupport::TempDrives table("c");
    drives = &table;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nA 20 MB source against the schema, median of each (lower is better; the goal is a ratio of 1.2 "
                "at most):\n  VerifieSource %.1f ms, xmllint %.1f ms, ratio %.2f\n",
                medianes[Tavren] * 1000, medianes[Reference] * 1000, medianes[Tavren] / medianes[Reference]);
    return 0;
}
