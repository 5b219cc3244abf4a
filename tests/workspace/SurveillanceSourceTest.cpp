// The save logic over a real watch of real files in a temporary drive table: the ways
// editors save, and what is not a save. The changes are made one by one, each fed to the
// watch as its owner would once it is ready; the owner's clock is given by the test, so
// that a burst "within 50 ms" is that, whatever the machine's load.
#include "platform/Waits.h"
#include "support/TempDrives.h"
#include "workspace/SurveillanceSource.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using testsupport::TempDrives;
using workspace::SurveillanceSource;
using Horloge = SurveillanceSource::Horloge;

namespace {

// The watched source, in Windows form; TempDrives maps it to a real file.
constexpr const char* Source = "C:\\Src\\Scene.xml";

struct Pas {
    // quand is an offset from the start, on the clock handed to the watch, not on the real clock.
    std::chrono::microseconds quand; // on the owner's clock, from the start
    std::function<void(const TempDrives&)> change;
};

void Ecrit(const TempDrives& d, const std::string& octets) { d.WriteFile(Source, octets); }

// A new file written beside, then renamed over the source.
void Remplace(const TempDrives& d, const std::string& octets)
{
    // The temporary file sits in the same folder, so the rename replaces the source in one step.
    d.WriteFile("C:\\Src\\Scene.xml.tmp~", octets);
    std::filesystem::rename(d.Posix("C:\\Src\\Scene.xml.tmp~"), d.Posix(Source));
}

void Touche(const TempDrives& d)
{
    const auto posix = d.Posix(Source);
    // Only the modification time moves, by 2 s; the bytes stay the same.
    std::filesystem::last_write_time(posix, std::filesystem::last_write_time(posix) + 2s);
}

void Supprime(const TempDrives& d) { std::filesystem::remove(d.Posix(Source)); }

// Makes each change at its time and feeds the watch; then lets every pending deadline
// come. The number of saves to build.
int Enregistrements(const TempDrives& lecteurs, SurveillanceSource& surveillance, const std::vector<Pas>& pas)
{
    // debut anchors the test's clock. Each step's time is then debut + quand, whatever time
    // actually passes.
    const Horloge::time_point debut = Horloge::now();
    int enregistrements = 0;
    for (const Pas& p : pas) {
        const auto maintenant = debut + p.quand;
        // Before the next change, any deadline already due by this step's time is fired. This lets
        // it see the content from before that change.
        if (surveillance.Echeance() <= maintenant)
            enregistrements += surveillance.Enregistre(maintenant);
        p.change(lecteurs);
        const platform::Waitable objets[] = {surveillance.Changes()};
        // Waiting on Changes() until it signals ensures the change has reached the watch before
        // Lit is given the step's time.
        EXPECT_TRUE(platform::WaitForMultipleObjects(objets, 10s)) << "no change seen at " << p.quand.count() << " µs";
        surveillance.Lit(maintenant);
    }
    // After the last step, each pending deadline is fired at its own time until none is left. The
    // sum of what Enregistre returned is the number of saves.
    while (surveillance.Echeance() != Horloge::time_point::max())
        enregistrements += surveillance.Enregistre(surveillance.Echeance());
    return enregistrements;
}

struct Cas {
    const char* nom;
    std::vector<Pas> pas;
    int enregistrements;
};

std::vector<Pas> Rafale(int nombre, std::chrono::microseconds ecart)
{
    std::vector<Pas> pas;
    for (int i = 0; i < nombre; ++i)
        pas.push_back({ecart * i, [i](const TempDrives& d) { Ecrit(d, "<FSData v='" + std::to_string(i) + "'/>"); }});
    return pas;
}

TEST(SurveillanceSourceTest, EditorsSavesGiveOneBuildEachAndTheRestNone)
{
    const std::string avant = "<FSData v='avant'/>";
    const Cas cas[] = {
        {"written in place", {{0ms, [](const TempDrives& d) { Ecrit(d, "<FSData v='1'/>"); }}}, 1},
        {"a new file renamed over it", {{0ms, [](const TempDrives& d) { Remplace(d, "<FSData v='1'/>"); }}}, 1},
        {"the same bytes renamed over it", {{0ms, [&](const TempDrives& d) { Remplace(d, avant); }}}, 0},
        {"touched without a change", {{0ms, Touche}}, 0},
        {"the same bytes written in place", {{0ms, [&](const TempDrives& d) { Ecrit(d, avant); }}}, 0},
        {"written, renamed over, then touched, in 5 ms",
         {{0ms, [](const TempDrives& d) { d.WriteFile("C:\\Src\\Scene.xml.tmp~", "<FSData v='1'/>"); }},
          {2ms,
           [](const TempDrives& d) { std::filesystem::rename(d.Posix("C:\\Src\\Scene.xml.tmp~"), d.Posix(Source)); }},
          {5ms, Touche}},
         1},
        {"removed then written again 30 ms later",
         {{0ms, Supprime}, {30ms, [](const TempDrives& d) { Ecrit(d, "<FSData v='1'/>"); }}},
         1},
        {"removed, missing when looked at, back 500 ms later",
         {{0ms, Supprime}, {500ms, [](const TempDrives& d) { Ecrit(d, "<FSData v='1'/>"); }}},
         1},
        {"removed then back with the same bytes",
         {{0ms, Supprime}, {500ms, [&](const TempDrives& d) { Ecrit(d, avant); }}},
         0},
        {"20 writes within 50 ms", Rafale(20, 2500us), 1},
        {"two saves a second apart",
         {{0ms, [](const TempDrives& d) { Remplace(d, "<FSData v='1'/>"); }},
          {1000ms, [](const TempDrives& d) { Remplace(d, "<FSData v='2'/>"); }}},
         2},
        {"a save, then the same bytes again a second later",
         {{0ms, [](const TempDrives& d) { Remplace(d, "<FSData v='1'/>"); }},
          {1000ms, [](const TempDrives& d) { Remplace(d, "<FSData v='1'/>"); }}},
         1},
        // Looked at every AttenteMax, never later, when the writes never pause.
        {"a write every 50 ms for 2 s", Rafale(40, 50ms), 2},
        {"the .bgl written beside it, and its copy in a subfolder",
         {{0ms, [](const TempDrives& d) { d.WriteFile("C:\\Src\\Scene.bgl", "BGL"); }},
          {10ms, [](const TempDrives& d) { d.WriteFile("C:\\Src\\Sortie\\Scene.bgl", "BGL"); }}},
         0},
        {"another source of the folder saved",
         {{0ms, [](const TempDrives& d) { d.WriteFile("C:\\Src\\Autre.xml", "<FSData v='1'/>"); }}},
         0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TempDrives lecteurs{"c"};
        lecteurs.WriteFile(Source, avant);
        // A second source in the same folder is there so that a change to it can be shown to cause
        // no save.
        lecteurs.WriteFile("C:\\Src\\Autre.xml", "<FSData/>");
        SurveillanceSource surveillance(Source);
        ASSERT_EQ(surveillance.Erreur(), platform::err::Success);
        // Before any change the deadline is time_point::max(), meaning nothing is pending.
        EXPECT_EQ(surveillance.Echeance(), Horloge::time_point::max());
        EXPECT_EQ(Enregistrements(lecteurs, surveillance, c.pas), c.enregistrements);
    }
}

TEST(SurveillanceSourceTest, NothingIsLookedAtBeforeTheQuietPeriodHasPassed)
{
    TempDrives lecteurs{"c"};
    lecteurs.WriteFile(Source, "<FSData/>");
    SurveillanceSource surveillance(Source);
    Remplace(lecteurs, "<FSData v='1'/>");
    const platform::Waitable objets[] = {surveillance.Changes()};
    ASSERT_TRUE(platform::WaitForMultipleObjects(objets, 10s));
    const auto t = Horloge::now();
    surveillance.Lit(t);
    // Lit sets the deadline Calme after the time it was given.
    EXPECT_EQ(surveillance.Echeance(), t + SurveillanceSource::Calme);
    EXPECT_FALSE(surveillance.Enregistre(t + SurveillanceSource::Calme - 1ms)) << "looked at too soon";
    EXPECT_EQ(surveillance.Echeance(), t + SurveillanceSource::Calme) << "the early call dropped the deadline";
    EXPECT_TRUE(surveillance.Enregistre(t + SurveillanceSource::Calme));
    EXPECT_EQ(surveillance.Echeance(), Horloge::time_point::max());
    // Once fired, the deadline is gone, so even a much later call reports nothing.
    EXPECT_FALSE(surveillance.Enregistre(Horloge::time_point::max() - 1h)) << "one save told twice";
}

TEST(SurveillanceSourceTest, ASaveABuildAlreadyReadsGivesNoSecondBuild)
{
    TempDrives lecteurs{"c"};
    lecteurs.WriteFile(Source, "<FSData/>");
    SurveillanceSource surveillance(Source);
    const platform::Waitable objets[] = {surveillance.Changes()};
    const auto Sauve = [&](const std::string& octets, Horloge::time_point t) {
        Remplace(lecteurs, octets);
        ASSERT_TRUE(platform::WaitForMultipleObjects(objets, 10s));
        surveillance.Lit(t);
    };
    const auto t = Horloge::now();
    // Saved, and a build starts before the quiet period has passed: it reads these bytes.
    Sauve("<FSData v='1'/>", t);
    // CompilationLancee counts the current content as already read by a build. The deadline that
    // follows therefore finds nothing new.
    surveillance.CompilationLancee();
    EXPECT_FALSE(surveillance.Enregistre(t + SurveillanceSource::Calme));
    // Saved during that build, then again: the first is a save; the build that follows
    // reads the second, whose own look then finds nothing new.
    Sauve("<FSData v='2'/>", t + 1s);
    // The v=2 save came after the last CompilationLancee, so it counts.
    EXPECT_TRUE(surveillance.Enregistre(t + 1s + SurveillanceSource::Calme));
    Sauve("<FSData v='3'/>", t + 2s);
    surveillance.CompilationLancee();
    // v=3 was saved and a build started before its deadline, so the look after Calme finds nothing
    // new.
    EXPECT_FALSE(surveillance.Enregistre(t + 2s + SurveillanceSource::Calme));
    // A change after the build's start is a save as any other.
    Sauve("<FSData v='4'/>", t + 3s);
    EXPECT_TRUE(surveillance.Enregistre(t + 3s + SurveillanceSource::Calme));
}

TEST(SurveillanceSourceTest, ASourceThatDoesNotExistYetIsSavedByItsFirstContent)
{
    TempDrives lecteurs{"c"};
    lecteurs.MakeDir("C:\\Src");
    SurveillanceSource surveillance(Source);
    ASSERT_EQ(surveillance.Erreur(), platform::err::Success);
    // A source that did not exist, written with empty content, counts as one save; an empty file
    // still differs from no file.
    EXPECT_EQ(Enregistrements(lecteurs, surveillance, {{0ms, [](const TempDrives& d) { Ecrit(d, ""); }}}), 1);
}

TEST(SurveillanceSourceTest, AFolderThatCannotBeWatchedIsSaidAndNeverReady)
{
    TempDrives lecteurs{"c"};
    SurveillanceSource surveillance("C:\\Absent\\Scene.xml");
    // A missing folder cannot be watched. The error is reported, Changes() is NoWaitable, and Lit
    // sets no deadline.
    EXPECT_EQ(surveillance.Erreur(), platform::err::PathNotFound);
    EXPECT_EQ(surveillance.Changes(), platform::NoWaitable);
    surveillance.Lit(Horloge::now());
    EXPECT_EQ(surveillance.Echeance(), Horloge::time_point::max());
}

TEST(SurveillanceSourceTest, TheFingerprintTellsContentsApart)
{
    TempDrives lecteurs{"c"};
    const std::pair<std::string, std::string> paires[] = {
        {"", "\n"},
        {"a", "b"},
        {"ab", "ba"},
        {std::string(100000, 'x'), std::string(100000, 'x') + "y"},
        {std::string(70000, 'x') + "a" + std::string(70000, 'x'),
         std::string(70000, 'x') + "b" + std::string(70000, 'x')},
    };
    for (const auto& [un, deux] : paires) {
        lecteurs.WriteFile("C:\\Un", un);
        lecteurs.WriteFile("C:\\Deux", deux);
        lecteurs.WriteFile("C:\\Copie", un);
        const auto a = workspace::EmpreinteDe("C:\\Un"), b = workspace::EmpreinteDe("C:\\Deux");
        ASSERT_TRUE(a && b);
        EXPECT_NE(*a, *b) << un.size() << " bytes";
        // Files with equal bytes give equal fingerprints, and taille is the file size.
        EXPECT_EQ(workspace::EmpreinteDe("C:\\Copie"), a);
        EXPECT_EQ(a->taille, un.size());
    }
    platform::WinError erreur = platform::err::Success;
    // On a missing file, EmpreinteDe returns nullopt and stores the error through the optional
    // pointer.
    EXPECT_EQ(workspace::EmpreinteDe("C:\\Absent", &erreur), std::nullopt);
    EXPECT_EQ(erreur, platform::err::FileNotFound);
}

} // namespace
