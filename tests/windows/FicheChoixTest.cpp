// The main window, built for real on the offscreen platform: restoration at start,
// selection, the build through a real click, cancelling, closing.
#include "FenetreTest.h"
#include "support/ReponsesBoites.h"
#include "windows/TFiche_Choix.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace testsupport;
using windows::TFiche_Choix;

// Each test writes its own settings file over fresh temporary drives, opens the main window
// through OuvreFiche so the window reads the settings at start, and drives it by clicks and keys;
// Dossier and Coche read a folder list or a check box by object name.
class FicheChoixTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDrives> lecteurs;

    static std::string Dossier(TFiche_Choix* f, const char* nom)
    {
        return Controle<controls::TDirectoryListBox>(f, nom)->Directory();
    }

    static bool Coche(TFiche_Choix* f, const char* nom) { return Controle<QCheckBox>(f, nom)->isChecked(); }

    // A fake compiler in C:\Comp running `corps` (the .xml name is $1).
    void Compilateur(const char* corps)
    {
        lecteurs->MakeDir("C:\\Comp");
        WriteScript(lecteurs->Posix("C:\\Comp\\BGLComp.exe"), corps);
    }

private slots:
    void init() { lecteurs = std::make_unique<TempDrives>("cd"); }
    void cleanup() { lecteurs.reset(); }

    void premierDemarrageSansReglages()
    {
        ReponsesBoites boites;
        auto f = OuvreFiche();
        QVERIFY(boites.vues.empty());
        QCOMPARE(Dossier(f.get(), "DossierSource"), std::string("C:\\"));
        QCOMPARE(Dossier(f.get(), "DossierDest"), std::string("C:\\"));
        QCOMPARE(Controle<controls::TDriveComboBox>(f.get(), "LecteurSource")->Drive(), 'C');
        QCOMPARE(Controle<controls::TFileListBox>(f.get(), "ListFichiers")->FileName(), std::string());
        QCOMPARE(Panneau(f.get(), 0), QString());
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Sélectionné"));
        QVERIFY(!Coche(f.get(), "CheckCompil"));
        QVERIFY(!Coche(f.get(), "CheckCopy"));
        QVERIFY(Controle<QRadioButton>(f.get(), "Scn")->isChecked());
        QCOMPARE(f->DossierComp(), std::string("C:\\"));
        QCOMPARE(f->focusWidget() ? f->focusWidget()->objectName() : QString(), QStringLiteral("BoutCompile"));
    }

    // The stored file wins over the stored Source: the source list moves to C:\Scn\Src, where the
    // file is. It is stored as tower.XML; the list matches it to Tower.xml on disk and gives the
    // disk's spelling, while panel 0 keeps the stored one. Copie=0x1 counts as ticked.
    void fichierRetenuDansUnAutreDossier()
    {
        lecteurs->WriteFile("C:\\Scn\\Src\\Tower.xml", "<x/>");
        lecteurs->MakeDir("C:\\Autre");
        lecteurs->MakeDir("D:\\Out");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Autre", "Destination=D:\\Out", "[Fichiers]",
                                  "Dernier=C:\\Scn\\Src\\tower.XML", "[Execute]", "Compile=1", "Copie=0x1"});
        ReponsesBoites boites;
        auto f = OuvreFiche();
        QVERIFY(boites.vues.empty());
        QCOMPARE(Dossier(f.get(), "DossierSource"), std::string("C:\\Scn\\Src"));
        QCOMPARE(Dossier(f.get(), "DossierDest"), std::string("D:\\Out"));
        QCOMPARE(Controle<controls::TDriveComboBox>(f.get(), "LecteurDest")->Drive(), 'D');
        QCOMPARE(Controle<controls::TFileListBox>(f.get(), "ListFichiers")->FileName(),
                 std::string("C:\\Scn\\Src\\Tower.xml"));
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("tower.XML"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Sélectionné"));
        QVERIFY(Coche(f.get(), "CheckCompil"));
        QVERIFY(Coche(f.get(), "CheckCopy"));
    }

    // Failing restoration steps are each shown once, and the others still happen.
    void restaurationPartielle_data()
    {
        // Each row gives the stored Source, the stored Dernier (empty for none), the one box
        // expected, and where the source list must end.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dernier");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("dossierSourceAttendu");
        // Here the folder exists but the file does not, so the list stays on C:\Scn; in the next
        // two rows the folder cannot be used and the list falls back to C:\, the share path giving
        // Erreur E/S 123 instead of Fichier introuvable.
        QTest::newRow("fichier retenu supprimé") << "C:\\Scn"
                                                 << "C:\\Scn\\Disparu.xml"
                                                 << "Fichier introuvable."
                                                 << "C:\\Scn";
        QTest::newRow("dossier source supprimé") << "C:\\Disparu"
                                                 << ""
                                                 << "Fichier introuvable."
                                                 << "C:\\";
        QTest::newRow("dossier sur un partage réseau") << "\\\\serveur\\partage"
                                                       << ""
                                                       << "Erreur E/S 123."
                                                       << "C:\\";
    }

    void restaurationPartielle()
    {
        QFETCH(QString, source);
        QFETCH(QString, dernier);
        QFETCH(QString, message);
        QFETCH(QString, dossierSourceAttendu);
        lecteurs->MakeDir("C:\\Scn");
        lecteurs->MakeDir("D:\\Out");
        // Kept in named strings so the pointers placed in the list point into text that lives
        // through the call.
        const std::string ligneSource = "Source=" + source.toStdString();
        const std::string ligneDernier = "Dernier=" + dernier.toStdString();
        EcritReglages(*lecteurs, {"[Dossiers]", ligneSource.c_str(), "Destination=D:\\Out", "[Fichiers]",
                                  ligneDernier.c_str(), "[Execute]", "Compile=1"});
        ReponsesBoites boites;
        auto f = OuvreFiche();
        // Only one box, titled Tavren, whichever step failed; destination and Compile are still
        // restored after it.
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(boites.vues[0].titre, QStringLiteral("Tavren"));
        QCOMPARE(boites.vues[0].texte, message);
        QCOMPARE(QString::fromStdString(Dossier(f.get(), "DossierSource")), dossierSourceAttendu);
        QCOMPARE(Dossier(f.get(), "DossierDest"), std::string("D:\\Out"));
        QVERIFY(Coche(f.get(), "CheckCompil"));
        // When a file was stored but could not be chosen, the panels say so.
        if (!dernier.isEmpty()) {
            QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Fichier"));
            QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Non sélectionné"));
        }
    }

    void dossiersStockesVidesPrisCommeCRacine()
    {
        lecteurs->MakeDir("C:\\Scn");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=", "Destination=", "BGLComp="});
        ReponsesBoites boites;
        auto f = OuvreFiche();
        QVERIFY(boites.vues.empty());
        QCOMPARE(Dossier(f.get(), "DossierSource"), std::string("C:\\"));
        QCOMPARE(Dossier(f.get(), "DossierDest"), std::string("C:\\"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Sélectionné"));
    }

    // Two Down presses land on beta.xml. The choice is written to the settings at once, before any
    // close, shown in panel 0 and held in the window's state, just as a click would do.
    void selectionAuClavierEnregistreeCommeUnClic()
    {
        lecteurs->WriteFile("C:\\Scn\\Alpha.xml", "a");
        lecteurs->WriteFile("C:\\Scn\\beta.xml", "b");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn"});
        auto f = OuvreFiche();
        auto* liste = Controle<controls::TFileListBox>(f.get(), "ListFichiers");
        liste->setFocus();
        QTest::keyClick(liste, Qt::Key_Down);
        QTest::keyClick(liste, Qt::Key_Down);
        QCOMPARE(liste->FileName(), std::string("C:\\Scn\\beta.xml"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\beta.xml"));
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("beta.xml"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Sélectionné"));
        QCOMPARE(f->Etat().FichierDernier, std::string("C:\\Scn\\beta.xml"));
    }

    void buildCompletParUnClicSurExecuter()
    {
        // The 0.3 s wait keeps the build running long enough for the 50 ms probe to see it. The
        // script writes bgl: and its first argument into the .bgl, so reading D:\Out\Tower.bgl
        // shows that the compiler got the bare name Tower.xml and that the result was copied.
        Compilateur("sleep 0.3\nprintf 'bgl:%s' \"$1\" > \"${1%.xml}.bgl\"\n");
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        lecteurs->MakeDir("D:\\Out");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "Destination=D:\\Out", "BGLComp=C:\\Comp",
                                  "[Fichiers]", "Dernier=C:\\Scn\\Tower.xml", "[Execute]", "Compile=1", "Copie=1"});
        ReponsesBoites boites;
        auto f = OuvreFiche();
        auto* bouton = Controle<QPushButton>(f.get(), "BoutCompile");
        QString pendant;
        int repeints = 0;
        // Samples panel 1 only while a build runs: a count above zero shows the event loop turned
        // during the build, and pendant keeps the last text seen.
        QTimer sonde;
        QObject::connect(&sonde, &QTimer::timeout, [&] {
            if (f->EnCompilation()) {
                pendant = Panneau(f.get(), 1);
                ++repeints;
            }
        });
        sonde.start(50);
        QTest::mouseClick(bouton, Qt::LeftButton);
        QVERIFY(AttendRepos(f.get()));
        sonde.stop();
        QVERIFY2(repeints > 0, "the window kept no event loop running during the build");
        QCOMPARE(pendant, QStringLiteral("Compilation en cours…"));
        QVERIFY(boites.vues.empty());
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Tower.bgl"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Créé et Copié"));
        QCOMPARE(lecteurs->ReadFile("D:\\Out\\Tower.bgl"), std::string("bgl:Tower.xml"));
        QCOMPARE(bouton->text(), QStringLiteral("Exécuter"));
    }

    void annulationPendantLAttente()
    {
        // exec makes the script's process itself the 100-second sleep, so it ends only if the
        // build is stopped.
        Compilateur("exec sleep 100\n");
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "BGLComp=C:\\Comp", "[Fichiers]",
                                  "Dernier=C:\\Scn\\Tower.xml", "[Execute]", "Compile=1"});
        ReponsesBoites boites;
        auto f = OuvreFiche();
        auto* bouton = Controle<QPushButton>(f.get(), "BoutCompile");
        QString textePendant;
        int secondsClics = 0;
        // Fires 700 ms later from the event loop kept running during the build, reads the button's
        // text, then clicks it a second time to cancel.
        QTimer::singleShot(700, [&] {
            textePendant = bouton->text();
            ++secondsClics;
            QTest::mouseClick(bouton, Qt::LeftButton);
        });
        QTest::mouseClick(bouton, Qt::LeftButton);
        QVERIFY(AttendRepos(f.get()));
        QCOMPARE(secondsClics, 1);
        QCOMPARE(textePendant, QStringLiteral("Annuler"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Compilation annulée"));
        QCOMPARE(bouton->text(), QStringLiteral("Exécuter"));
        QVERIFY(!f->EnCompilation());
        QVERIFY(!lecteurs->Exists("C:\\Scn\\Tower.bgl"));
    }

    // The close comes 700 ms into a build that would wait 100 s. Fermee must come within 10 s, and
    // the settings are saved with the values read at start.
    void fermetureDemandeePendantLAttente()
    {
        Compilateur("exec sleep 100\n");
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "BGLComp=C:\\Comp", "[Fichiers]",
                                  "Dernier=C:\\Scn\\Tower.xml", "[Execute]", "Compile=1"});
        auto f = OuvreFiche();
        QSignalSpy fermee(f.get(), &TFiche_Choix::Fermee);
        // The window is the context, so the close is not sent if the window is already gone.
        QTimer::singleShot(700, f.get(), [&] { f->close(); });
        QTest::mouseClick(Controle<QPushButton>(f.get(), "BoutCompile"), Qt::LeftButton);
        // The compiler is stopped first, then the window saves and closes.
        QTRY_COMPARE_WITH_TIMEOUT(fermee.count(), 1, 10000);
        QVERIFY(!f->isVisible());
        QCOMPARE(Reglage("Execute", "Compile"), std::string("1"));
        QCOMPARE(Reglage("Dossiers", "Source"), std::string("C:\\Scn"));
    }

    // The compiler folder exists but holds no BGLComp.exe: one box titled Erreur appears, panel 0
    // shows the .bgl name the build would have made, and panel 1 goes back to Sélectionné.
    void compilateurAbsent()
    {
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "BGLComp=C:\\Rien", "[Fichiers]",
                                  "Dernier=C:\\Scn\\Tower.xml", "[Execute]", "Compile=1"});
        lecteurs->MakeDir("C:\\Rien");
        ReponsesBoites boites;
        auto f = OuvreFiche();
        QTest::mouseClick(Controle<QPushButton>(f.get(), "BoutCompile"), Qt::LeftButton);
        // The source is checked first, off the window's thread.
        QVERIFY(QTest::qWaitFor([&] { return !f->EnCompilation(); }, 30000));
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(boites.vues[0].titre, QStringLiteral("Erreur"));
        QCOMPARE(boites.vues[0].texte, QStringLiteral("Compilation non réussie\nBGLComp.exe non trouvé"));
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Tower.bgl"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Sélectionné"));
    }

    // PATH holds only the fake gedit's folder. The script records its working folder, its argument
    // count and its first argument, so the trace shows that the editor runs in the source folder
    // and gets My Tower.xml as one argument, its space kept.
    void editerOuvreLaSourceDansLEditeur()
    {
        // The text editor found on PATH stands in for Notepad; it records what it was given.
        const auto outils = lecteurs->Base() / "outils";
        const auto trace = lecteurs->Base() / "trace";
        WriteScript(outils / "gedit", "printf '%s\\n' \"$PWD\" \"$#\" \"$1\" > '" + trace.string() + "'\n");
        ScopedEnv chemin("PATH", outils.string());
        lecteurs->WriteFile("C:\\Scn\\My Tower.xml", "<x/>");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "[Fichiers]", "Dernier=C:\\Scn\\My Tower.xml"});
        auto f = OuvreFiche();
        QTest::mouseClick(Controle<QPushButton>(f.get(), "BoutEdit"), Qt::LeftButton);
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("En édition"));
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("My Tower.xml"));
        // The editor runs apart from the window, so the trace is waited for.
        QTRY_VERIFY(!ReadAll(trace).empty());
        QTRY_COMPARE(ReadAll(trace), lecteurs->Posix("C:\\Scn").string() + "\n1\nMy Tower.xml\n");
    }

    // Destination is changed and Copier ticked just before Quitter. The five keys hold the values
    // on screen at closing, with Compile written as 0 and Copie as 1, and Fermee is emitted before
    // the click returns.
    void fermetureEcritLesCinqCles()
    {
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        lecteurs->MakeDir("D:\\Out\\Scenery");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "Destination=D:\\Out", "[Fichiers]",
                                  "Dernier=C:\\Scn\\Tower.xml"});
        auto f = OuvreFiche();
        QSignalSpy fermee(f.get(), &TFiche_Choix::Fermee);
        Controle<controls::TDirectoryListBox>(f.get(), "DossierDest")->SetDirectory("D:\\Out\\Scenery");
        QTest::mouseClick(Controle<QCheckBox>(f.get(), "CheckCopy"), Qt::LeftButton);
        QTest::mouseClick(Controle<QPushButton>(f.get(), "BoutQuit"), Qt::LeftButton);
        QCOMPARE(fermee.count(), 1);
        QVERIFY(!f->isVisible());
        QCOMPARE(Reglage("Dossiers", "Destination"), std::string("D:\\Out\\Scenery"));
        QCOMPARE(Reglage("Dossiers", "Source"), std::string("C:\\Scn"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Tower.xml"));
        QCOMPARE(Reglage("Execute", "Compile"), std::string("0"));
        QCOMPARE(Reglage("Execute", "Copie"), std::string("1"));
    }

    void fermetureQuiEchoueLaisseLaFenetreOuverte()
    {
        auto f = OuvreFiche();
        // A folder in place of the settings file: every write is refused.
        std::filesystem::create_directories(lecteurs->SettingsFile());
        ReponsesBoites boites;
        // The box is answered with Annuler; the window then stays open and Fermee is not emitted.
        boites.boutons = {QStringLiteral("Annuler")};
        QSignalSpy fermee(f.get(), &TFiche_Choix::Fermee);
        f->close();
        QCOMPARE(fermee.count(), 0);
        QVERIFY(f->isVisible());
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(boites.vues[0].texte, QStringLiteral("Impossible d'écrire dans Tavren.ini."));
    }

    // Neither Escape nor Return on the main window closes it.
    void entreeEtEchapNeFermentPas()
    {
        auto f = OuvreFiche();
        QSignalSpy fermee(f.get(), &TFiche_Choix::Fermee);
        QTest::keyClick(f.get(), Qt::Key_Escape);
        QTest::keyClick(f.get(), Qt::Key_Return);
        QCOMPARE(fermee.count(), 0);
        QVERIFY(f->isVisible());
    }
};

// Makes the test program's main; the .moc include holds the moc output for the Q_OBJECT class
// declared here.
QTEST_MAIN(FicheChoixTest)
#include "FicheChoixTest.moc"
