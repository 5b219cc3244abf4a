// The build through the real window with the Windows stand-in of the compiler under the
// real Wine, in a prefix of its own:
//   1. warm Wine server: the click on "Exécuter" until "Créé et Copié", against the same
//      stand-in run directly by Wine's loader in the same prefix, interleaved;
//   2. the first build 2 s after the window's start (Wine prepared in the background
//      meanwhile, from a stopped server), against the build that follows it.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build-bench/bench/wine_build_bench
// With --32 the stand-in is the 32-bit one, run by Wine's 32-bit loader (emulated by
// qemu-i386 where the kernel refuses 32-bit code: tools/emulation_32bits.sh), against the
// same loader started directly, under the same emulation.
#include "platform/Wine.h"
#include "support/TempDrives.h"
#include "windows/TFiche_Choix.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ScopedEnv;

namespace {

double Mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

std::string Windows(const fs::path& p)
{
    std::string out = "Z:" + p.string();
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

int Lance(const std::string& programme, const QStringList& arguments, const fs::path& dossier = {})
{
    QProcess p;
    if (!dossier.empty())
        p.setWorkingDirectory(QString::fromStdString(dossier.string()));
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromStdString(programme), arguments);
    p.waitForFinished(120000);
    return p.exitCode();
}

struct Banc {
    testsupport::TempDir base;
    ScopedEnv prefix{"WINEPREFIX", (base.Path() / "prefix").string()};
    ScopedEnv config{"XDG_CONFIG_HOME", (base.Path() / "config").string()};
    ScopedEnv state{"XDG_STATE_HOME", (base.Path() / "state").string()};
    ScopedEnv home{"HOME", (base.Path() / "home").string()};
    ScopedEnv debug{"WINEDEBUG", "-all"};
    ScopedEnv mono{"WINEDLLOVERRIDES", "mscoree,mshtml="};
    platform::WineInstall wine = platform::FindWine();
    fs::path src = base.Path() / "Sources";
    fs::path dest = base.Path() / "Scenery";
    fs::path comp = base.Path() / "Compilateur";
    int bits = 64;
    std::string loader; // the loader that runs the stand-in directly

    bool Prepare()
    {
        const fs::path standin = fs::path(TAVREN_STANDINS) / ("standin" + std::to_string(bits) + ".exe");
        loader = bits == 32 ? (wine.loader32Refused ? std::string() : wine.loader32) : wine.loader64;
        if (wine.loader64.empty() || loader.empty() || !fs::exists(standin)) {
            std::fprintf(stderr, "needs Wine's 64-bit loader, its %d-bit one running here, and %s\n", bits,
                         standin.c_str());
            return false;
        }
        for (const fs::path& d : {src, dest, comp, base.Path() / "config", base.Path() / "home"})
            fs::create_directories(d);
        fs::copy_file(standin, comp / "BGLComp.exe");
        testsupport::WriteAll(src / "Tour.xml", "<ok>\n<scenery/>\n</ok>\n");
        testsupport::WriteAll(base.Path() / "config" / "Tavren.ini",
                              "[Dossiers]\r\nSource=" + Windows(src) + "\r\nDestination=" + Windows(dest) +
                                  "\r\nBGLComp=" + Windows(comp) + "\r\n[Fichiers]\r\nDernier=" +
                                  Windows(src / "Tour.xml") + "\r\n[Execute]\r\nCompile=1\r\nCopie=1\r\n");
        std::printf("making the prefix...\n");
        Lance(wine.loader64, {QStringLiteral("wineboot.exe"), QStringLiteral("--init")});
        Lance(wine.server, {QStringLiteral("-w")});
        return fs::exists(base.Path() / "prefix" / "system.reg");
    }

    // Stops the bench prefix's server and waits until it is gone, as after a reboot.
    void ArreteServeur()
    {
        Lance(wine.server, {QStringLiteral("-k")});
        Lance(wine.server, {QStringLiteral("-w")});
    }

    // One click on "Exécuter" until the build has ended; milliseconds.
    double Clic(windows::TFiche_Choix& fiche)
    {
        fs::remove(src / "Tour.bgl");
        auto* bouton = fiche.findChild<QPushButton*>(QStringLiteral("BoutCompile"));
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(bouton, Qt::LeftButton);
        // The click starts the build; the window's events run it to its end, each handled
        // as soon as it comes, as the application's own loop does (QTest::qWaitFor would
        // add up to 10 ms of sleep to each step).
        QTimer garde; // wakes the loop now and then, so a build that never ends is seen
        garde.start(1000);
        while (fiche.EnCompilation() && t.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (fiche.EnCompilation())
            std::fprintf(stderr, "the build did not end\n");
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        const QString etat = fiche.findChild<QLabel*>(QStringLiteral("Panneau1"))->text();
        if (etat != QStringLiteral("Créé et Copié"))
            std::fprintf(stderr, "unexpected state: %s\n", etat.toUtf8().constData());
        return ms;
    }

    double Direct()
    {
        fs::remove(src / "Tour.bgl");
        QElapsedTimer t;
        t.start();
        Lance(loader, {QString::fromStdString((comp / "BGLComp.exe").string()), QStringLiteral("Tour.xml")}, src);
        return static_cast<double>(t.nsecsElapsed()) / 1e6;
    }
};

void Attends(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Banc banc;
    banc.bits = argc > 1 && std::string(argv[1]) == "--32" ? 32 : 64;
    std::printf("%d-bit stand-in\n", banc.bits);
    if (!banc.Prepare())
        return 1;

    {
        windows::TFiche_Choix fiche;
        fiche.show();
        Attends(2000);
        banc.Clic(fiche); // warm-up
        // A Wine program's start is bimodal under qemu-i386: some runs take about 150 ms
        // more, whoever starts them, in spells. Many rounds, a pause between runs, and
        // beside the medians the fast runs of each side compared on their own (a run is
        // fast within 80 ms of the quickest of all, half the gap between the two modes).
        constexpr int Tours = 40;
        std::vector<double> tavren, direct;
        for (int i = 0; i < Tours; ++i) {
            Attends(100);
            direct.push_back(banc.Direct());
            Attends(100);
            tavren.push_back(banc.Clic(fiche));
        }
        const double minTavren = *std::min_element(tavren.begin(), tavren.end());
        const double minDirect = *std::min_element(direct.begin(), direct.end());
        const double seuil = std::min(minTavren, minDirect) + 80;
        auto rapides = [seuil](const std::vector<double>& v) {
            std::vector<double> r;
            std::copy_if(v.begin(), v.end(), std::back_inserter(r), [seuil](double x) { return x < seuil; });
            return r;
        };
        const std::vector<double> tavrenRapides = rapides(tavren), directRapides = rapides(direct);
        std::printf("warm server, %d interleaved rounds, click to \"Créé et Copié\" against the loader running "
                    "BGLComp.exe directly:\n",
                    Tours);
        std::printf("  all runs:  median Tavren %.1f ms, direct %.1f ms: Tavren adds %.1f ms\n", Mediane(tavren),
                    Mediane(direct), Mediane(tavren) - Mediane(direct));
        if (!tavrenRapides.empty() && !directRapides.empty())
            std::printf(
                "  fast runs: median Tavren %.1f ms (%zu runs), direct %.1f ms (%zu runs): Tavren adds %.1f ms\n",
                Mediane(tavrenRapides), tavrenRapides.size(), Mediane(directRapides), directRapides.size(),
                Mediane(tavrenRapides) - Mediane(directRapides));
        std::printf("  quickest:  Tavren %.1f ms, direct %.1f ms\n", minTavren, minDirect);
    }

    std::vector<double> premiers, suivants;
    for (int i = 0; i < 5; ++i) {
        banc.ArreteServeur();
        windows::TFiche_Choix fiche;
        fiche.show();
        Attends(2000);
        premiers.push_back(banc.Clic(fiche));
        suivants.push_back(banc.Clic(fiche));
    }
    for (std::size_t i = 0; i < premiers.size(); ++i)
        std::printf("  round %zu: first build %.1f ms, next %.1f ms\n", i + 1, premiers[i], suivants[i]);
    std::printf("first build 2 s after start: median %.1f ms, the next one %.1f ms: ratio %.2fx\n", Mediane(premiers),
                Mediane(suivants), Mediane(premiers) / Mediane(suivants));
    banc.ArreteServeur();
    return 0;
}
