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
#include <algorithm>
#include <cstdio>
#include <filesystem>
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
        // The click starts the build; the window's own loop runs it to its end.
        if (!QTest::qWaitFor([&] { return !fiche.EnCompilation(); }, 120000))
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
        std::vector<double> tavren, direct;
        for (int i = 0; i < 15; ++i) {
            direct.push_back(banc.Direct());
            tavren.push_back(banc.Clic(fiche));
        }
        const double mt = Mediane(tavren), md = Mediane(direct);
        std::printf(
            "warm server, 15 interleaved rounds: click to \"Créé et Copié\" median %.1f ms "
            "(min %.1f), the loader running BGLComp.exe directly median %.1f ms (min %.1f): Tavren adds %.1f ms\n",
            mt, *std::min_element(tavren.begin(), tavren.end()), md, *std::min_element(direct.begin(), direct.end()),
            mt - md);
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
