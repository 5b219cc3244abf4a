// Nothing lost and no dead end in the main window: closing while the settings cannot be
// written, a build that works on what was chosen at the click, names the lists show but
// a Windows path cannot hold.
#include "FenetreTest.h"
#include "support/ReponsesBoites.h"
#include "windows/TFich_Options.h"
#include "windows/TFiche_Choix.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using namespace testsupport;
using windows::TFiche_Choix;
namespace fs = std::filesystem;

// Each test function starts on fresh temporary C: and D: drives made by init and dropped by
// cleanup, so no settings file, folder or script carries over from one test to the next.
class SansPerteTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDrives> lecteurs;

    // Writes the shell script `corps` as C:\Comp\BGLComp.exe; the window runs it only if the
    // settings' BGLComp entry names C:\Comp, as buildFigeAuClic writes before opening.
    void Compilateur(const char* corps)
    {
        lecteurs->MakeDir("C:\\Comp");
        WriteScript(lecteurs->Posix("C:\\Comp\\BGLComp.exe"), corps);
    }

    // Makes every settings write fail for as long as it stays.
    using Cause = std::function<void(const TempDrives&)>;

private slots:
    void init() { lecteurs = std::make_unique<TempDrives>("cd"); }
    void cleanup() { lecteurs.reset(); }

    void fermetureImpossible_data()
    {
        // Each row is a function applied after the window has opened, so opening reads the
        // settings normally and only the write made on closing meets the failure.
        QTest::addColumn<Cause>("cause");
        // A directory standing at the settings file's own path makes opening that path as a file
        // for writing fail.
        QTest::newRow("un dossier porte le nom Tavren.ini")
            << Cause([](const TempDrives& l) { fs::create_directories(l.SettingsFile()); });
        QTest::newRow("le dossier des réglages est un fichier") << Cause([](const TempDrives& l) {
            // With the whole settings folder replaced by a plain file, no path under it can be
            // created, whatever the file's name.
            fs::remove_all(l.ConfigDir());
            WriteAll(l.ConfigDir(), "pas un dossier");
        });
    }

    // The same box after each failure; "Annuler" stays, "Fermer sans enregistrer" closes.
    void fermetureImpossible()
    {
        QFETCH(Cause, cause);
        lecteurs->MakeDir("C:\\Scn");
        auto f = OuvreFiche();
        // Applied only after OuvreFiche, so the failure is met on closing and not while the window
        // loads its settings.
        cause(*lecteurs);
        QSignalSpy fermee(f.get(), &TFiche_Choix::Fermee);
        {
            ReponsesBoites boites;
            // The first box is answered "Réessayer", which writes again and fails again, and the
            // second is answered "Annuler"; that is why exactly two boxes are expected and their
            // texts must match.
            boites.boutons = {QStringLiteral("Réessayer"), QStringLiteral("Annuler")};
            f->close();
            QCOMPARE(boites.vues.size(), std::size_t(2));
            for (const BoiteVue& vue : boites.vues) {
                QCOMPARE(vue.titre, QStringLiteral("Tavren"));
                QCOMPARE(vue.texte, QStringLiteral("Impossible d'écrire dans Tavren.ini."));
                QVERIFY2(vue.complement.startsWith(QStringLiteral("Cause : ")), qPrintable(vue.complement));
                QVERIFY2(vue.complement.contains(QStringLiteral("fermez sans enregistrer")),
                         qPrintable(vue.complement));
            }
            // Equal details show the retry met the same cause and did not fall back to another
            // message.
            QCOMPARE(boites.vues[0].complement, boites.vues[1].complement);
            QCOMPARE(fermee.count(), 0);
            QVERIFY(f->isVisible());
        }
        ReponsesBoites boites;
        // A new responder once the first has gone: the first box of this close is answered "Fermer
        // sans enregistrer", so one box is seen and Fermee is emitted once.
        boites.boutons = {QStringLiteral("Fermer sans enregistrer")};
        f->close();
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(fermee.count(), 1);
        QVERIFY(!f->isVisible());
    }

    // "Réessayer" once the cause is gone saves everything and closes.
    void reessayerApresReparation()
    {
        lecteurs->MakeDir("C:\\Scn");
        lecteurs->MakeDir("D:\\Out");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "Destination=D:\\Out"});
        auto f = OuvreFiche();
        // Keeps the settings as they stood once the window had opened, to put back while the error
        // box is showing.
        const std::string avant = ReadAll(lecteurs->SettingsFile());
        fs::remove(lecteurs->SettingsFile());
        // The file is replaced by a directory of the same name, so the write made on closing fails
        // once.
        fs::create_directories(lecteurs->SettingsFile());
        QSignalSpy fermee(f.get(), &TFiche_Choix::Fermee);
        int boites = 0;
        QTimer reparateur;
        // Polls every 5 ms for the modal box; on the first one it removes the directory, restores
        // the file and clicks "Réessayer". If that retry succeeds no second box appears, which is
        // what `boites == 1` checks.
        QObject::connect(&reparateur, &QTimer::timeout, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite || !boite->isVisible())
                return;
            ++boites;
            fs::remove_all(lecteurs->SettingsFile());
            WriteAll(lecteurs->SettingsFile(), avant);
            for (QAbstractButton* b : boite->buttons())
                if (b->text() == QStringLiteral("Réessayer"))
                    b->click();
        });
        reparateur.start(5);
        f->close();
        QCOMPARE(boites, 1);
        QCOMPARE(fermee.count(), 1);
        QCOMPARE(Reglage("Dossiers", "Source"), std::string("C:\\Scn"));
        QCOMPARE(Reglage("Dossiers", "Destination"), std::string("D:\\Out"));
        // Compile is not among the lines written before opening; after the retry it must be
        // present, as 0.
        QCOMPARE(Reglage("Execute", "Compile"), std::string("0"));
    }

    // While the compiler runs, what would change the build waits for its end; the build
    // copies as ticked at the click, and a file handed over meanwhile is taken after.
    void buildFigeAuClic()
    {
        // The one-second sleep keeps the build running when the 400 ms timer fires.
        Compilateur("sleep 1\nprintf 'bgl' > \"${1%.xml}.bgl\"\n");
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        lecteurs->WriteFile("C:\\Scn\\Autre.xml", "<x/>");
        lecteurs->MakeDir("D:\\Out");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "Destination=D:\\Out", "BGLComp=C:\\Comp",
                                  "[Fichiers]", "Dernier=C:\\Scn\\Tower.xml", "[Execute]", "Compile=1", "Copie=1"});
        ReponsesBoites boites;
        auto f = OuvreFiche();
        windows::TFich_Options options;
        f->SetFichOptions(&options);
        options.show();
        // Every control that could change what is built or copied; each must be disabled mid-build
        // and enabled again once it has ended.
        const char* figes[] = {"LecteurSource", "DossierSource", "ListFichiers", "LecteurDest",
                               "DossierDest",   "BoutNewDir",    "Scn",          "Std",
                               "BoutEdit",      "BoutOptions",   "CheckCompil",  "CheckCopy"};
        QStringList actifsPendant;
        bool optionsActives = true;
        bool vu = false;
        auto* copie = Controle<QCheckBox>(f.get(), "CheckCopy");
        // Fires during the build: records which controls are still enabled and whether the options
        // window is, clicks the disabled copy box, and hands over Autre.xml as another instance
        // would.
        QTimer::singleShot(400, f.get(), [&] {
            vu = f->EnCompilation();
            for (const char* nom : figes)
                if (Controle<QWidget>(f.get(), nom)->isEnabled())
                    actifsPendant << QString::fromUtf8(nom);
            optionsActives = options.isEnabled();
            QTest::mouseClick(copie, Qt::LeftButton); // a disabled box: no change
            f->OuvreFichier(QString::fromStdString(lecteurs->Posix("C:\\Scn\\Autre.xml").string()));
        });
        auto* bouton = Controle<QPushButton>(f.get(), "BoutCompile");
        QTest::mouseClick(bouton, Qt::LeftButton);
        // mouseClick returns while the compiler still runs; AttendRepos waits for the build to end
        // before anything is checked.
        QVERIFY(AttendRepos(f.get()));
        QVERIFY(vu);
        QVERIFY2(actifsPendant.isEmpty(), qPrintable(actifsPendant.join(QStringLiteral(", "))));
        QVERIFY(!optionsActives);
        QVERIFY(bouton->isEnabled());
        QVERIFY(boites.vues.empty());
        // Copie=1 as ticked at the click, so Tower.bgl reaches D:\Out; Autre.xml, handed over
        // during the build, is not the file compiled.
        QCOMPARE(lecteurs->ReadFile("D:\\Out\\Tower.bgl"), std::string("bgl"));
        QVERIFY(copie->isChecked());
        // Ended: everything usable again, and the handed-over file now selected.
        for (const char* nom : figes)
            QVERIFY2(Controle<QWidget>(f.get(), nom)->isEnabled(), nom);
        QVERIFY(options.isEnabled());
        // The handed-over file is applied only after the build: status panel 0 and the settings
        // now name Autre.xml.
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Autre.xml"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Autre.xml"));
    }

    // The list shows a name no Windows path can hold; choosing it says why and keeps
    // the file chosen before.
    void nomRefuseALaSelection()
    {
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        // Created straight through std::ofstream on the POSIX path, so the backslash, the quotes
        // and the space all stay part of the file's name.
        std::ofstream(lecteurs->Posix("C:\\Scn") / "x' \\\"y.xml") << "<x/>";
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "[Fichiers]", "Dernier=C:\\Scn\\Tower.xml"});
        ReponsesBoites boites;
        auto f = OuvreFiche();
        auto* liste = Controle<controls::TFileListBox>(f.get(), "ListFichiers");
        // The row is found by its displayed name; a negative result means the list does not show
        // the file and the test stops.
        const int ligne = liste->Model().Find("x' \\\"y.xml");
        QVERIFY(ligne >= 0);
        const QRect zone = liste->visualRect(liste->model()->index(ligne, 0));
        // A plain left click selects the row; the refusal box must come from that selection alone.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zone.center());
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(boites.vues[0].titre, QStringLiteral("Tavren"));
        QVERIFY2(boites.vues[0].texte.startsWith(QStringLiteral("Le nom « x' \\\"y.xml » ne peut pas figurer")),
                 qPrintable(boites.vues[0].texte));
        // The earlier choice must survive in all four places: the list's file name, the window's
        // state, the settings and status panel 0.
        QCOMPARE(liste->FileName(), std::string("C:\\Scn\\Tower.xml"));
        QCOMPARE(f->Etat().FichierDernier, std::string("C:\\Scn\\Tower.xml"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Tower.xml"));
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Tower.xml"));
    }
};

QTEST_MAIN(SansPerteTest)
#include "SansPerteTest.moc"
