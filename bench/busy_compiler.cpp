// The batch benchmark's stand-in for BGLComp.exe: spends $TAVREN_CHARGE_MS milliseconds
// of processor time (500 by default) in a busy loop, then writes NAME.bgl beside the
// NAME.xml it was given, in its working folder, as the real compiler does.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

double ProcesseurMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 2;
    const char* charge = std::getenv("TAVREN_CHARGE_MS");
    const double ms = charge ? std::atof(charge) : 500.0;
    volatile unsigned long somme = 0;
    while (ProcesseurMs() < ms)
        for (unsigned long i = 0; i < 100000; ++i)
            somme = somme + i;
    const std::string source = argv[1];
    const std::size_t point = source.rfind('.');
    const std::string cible = (point == std::string::npos ? source : source.substr(0, point)) + ".bgl";
    std::FILE* f = std::fopen(cible.c_str(), "wb");
    if (!f)
        return 1;
    std::fputs("BGL", f);
    return std::fclose(f) == 0 ? 0 : 1;
}
