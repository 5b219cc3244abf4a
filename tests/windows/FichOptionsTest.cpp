// The Options window with the real main window: the stored compiler folder, "OK",
// the close box, Enter in the folder list, a failing write.
#include "FenetreTest.h"
#include "support/ReponsesBoites.h"
#include "windows/TFich_Options.h"
#include "windows/TFiche_Choix.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace testsupport;
using windows::TFich_Options;
using windows::TFiche_Choix;

// Each test starts from fresh temporary drives made by init, with no settings file unless the test
// writes one, and builds its windows through Ouvre; cleanup drops the Options window, then the
// main window, then the drives.
class FichOptionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDrives> lecteurs;
    std::unique_ptr<TFiche_Choix> fiche;
    std::unique_ptr<TFich_Options> options;

    // The main window is shown, and so has read the settings, before it is handed the Options
    // window, so a folder stored under BGLComp is already known when Options first opens.
    void Ouvre()
    {
        fiche = std::make_unique<TFiche_Choix>();
        fiche->show();
        options = std::make_unique<TFich_Options>();
        fiche->SetFichOptions(options.get());
    }

    // Opens Options through a real click on the main window's button, so whatever that button's
    // handler does before showing it runs too, such as reporting a stored folder that is gone.
    void MontreOptions() { QTest::mouseClick(Controle<QPushButton>(fiche.get(), "BoutOptions"), Qt::LeftButton); }

    controls::TDirectoryListBox* CompDoss() { return Controle<controls::TDirectoryListBox>(options.get(), "CompDoss"); }
    controls::TFileListBox* Trouve() { return Controle<controls::TFileListBox>(options.get(), "Trouve"); }

    // Reads the names held in the file list's model, column 0 row by row in the model's order,
    // which the tests compare as a whole.
    QStringList EntreesTrouve()
    {
        QStringList noms;
        auto* modele = Trouve()->model();
        for (int i = 0; i < modele->rowCount(); ++i)
            noms << modele->index(i, 0).data().toString();
        return noms;
    }

private slots:
    void init() { lecteurs = std::make_unique<TempDrives>("cd"); }
    void cleanup()
    {
        options.reset();
        fiche.reset();
        lecteurs.reset();
    }

    // With nothing stored, both the stored folder and the folder list start at C:\. Of the five
    // entries made, only BGLComp.exe and bglcomp.xsd are listed, so the filter ignores case but
    // leaves out Autre.exe, the dot file and the folder bglcomp.dir. The OK button has the focus
    // on showing.
    void sansDossierRetenuLesPickersSontEnC()
    {
        lecteurs->WriteFile("C:\\BGLComp.exe", "x");
        lecteurs->WriteFile("C:\\bglcomp.xsd", "x");
        lecteurs->WriteFile("C:\\.bglcomp.cache", "x");
        lecteurs->WriteFile("C:\\Autre.exe", "x");
        lecteurs->MakeDir("C:\\bglcomp.dir");
        Ouvre();
        MontreOptions();
        QVERIFY(options->isVisible());
        QCOMPARE(options->DossierCompOpt(), std::string("C:\\"));
        QCOMPARE(CompDoss()->Directory(), std::string("C:\\"));
        QCOMPARE(EntreesTrouve(), (QStringList{"BGLComp.exe", "bglcomp.xsd"}));
        QCOMPARE(options->focusWidget()->objectName(), QStringLiteral("BoutOK"));
        QVERIFY(Controle<QLabel>(options.get(), "LabelVer")->text().startsWith("Version : "));
    }

    // The fake compiler writes ok into the .bgl named from its first argument with .xml cut off,
    // so Tower.xml gives Tower.bgl. After OK the folder is in the main window and in the file
    // under BGLComp, and it reads back under BglComp, so key lookup ignores case; the build that
    // follows uses it and shows no box.
    void okEnregistreLeDossierEtLeProchainBuildLUtilise()
    {
        lecteurs->MakeDir("D:\\SDK\\BGLComp");
        WriteScript(lecteurs->Posix("D:\\SDK\\BGLComp\\BGLComp.exe"), "printf ok > \"${1%.xml}.bgl\"\n");
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "[Fichiers]", "Dernier=C:\\Scn\\Tower.xml",
                                  "[Execute]", "Compile=1"});
        Ouvre();
        MontreOptions();
        Controle<controls::TDriveComboBox>(options.get(), "CompDrive")->SetDrive('D');
        CompDoss()->SetDirectory("D:\\SDK\\BGLComp");
        QCOMPARE(EntreesTrouve(), (QStringList{"BGLComp.exe"}));
        QTest::mouseClick(Controle<QPushButton>(options.get(), "BoutOK"), Qt::LeftButton);
        QVERIFY(!options->isVisible());
        QCOMPARE(fiche->DossierComp(), std::string("D:\\SDK\\BGLComp"));
        QVERIFY(ReadAll(lecteurs->SettingsFile()).find("BGLComp=D:\\SDK\\BGLComp") != std::string::npos);
        QCOMPARE(Reglage("Dossiers", "BglComp"), std::string("D:\\SDK\\BGLComp"));

        // Boxes are recorded only from here on, so only those of the build are counted.
        ReponsesBoites boites;
        QTest::mouseClick(Controle<QPushButton>(fiche.get(), "BoutCompile"), Qt::LeftButton);
        QVERIFY(AttendRepos(fiche.get()));
        QVERIFY(boites.vues.empty());
        QCOMPARE(Panneau(fiche.get(), 1), QStringLiteral("Créé"));
        QCOMPARE(lecteurs->ReadFile("C:\\Scn\\Tower.bgl"), std::string("ok"));
    }

    void racineEnregistreeAvecSonAntislash()
    {
        WriteScript(lecteurs->Posix("D:\\BGLComp.exe"), "printf r > \"${1%.xml}.bgl\"\n");
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "[Fichiers]", "Dernier=C:\\Scn\\Tower.xml",
                                  "[Execute]", "Compile=1"});
        Ouvre();
        MontreOptions();
        Controle<controls::TDriveComboBox>(options.get(), "CompDrive")->SetDrive('D');
        QCOMPARE(CompDoss()->Directory(), std::string("D:\\"));
        QTest::mouseClick(Controle<QPushButton>(options.get(), "BoutOK"), Qt::LeftButton);
        QCOMPARE(Reglage("Dossiers", "BGLComp"), std::string("D:\\"));
        ReponsesBoites boites;
        QTest::mouseClick(Controle<QPushButton>(fiche.get(), "BoutCompile"), Qt::LeftButton);
        QVERIFY(AttendRepos(fiche.get()));
        QVERIFY(boites.vues.empty());
        QCOMPARE(lecteurs->ReadFile("C:\\Scn\\Tower.bgl"), std::string("r"));
    }

    // Closing by the close box drops the choice of C:\Ailleurs: the main window and the file keep
    // C:\Comp, and Options opened again shows C:\Comp, not the folder left in the list.
    void caseDeFermetureAbandonneLeChoix()
    {
        lecteurs->MakeDir("C:\\Comp");
        lecteurs->MakeDir("C:\\Ailleurs");
        EcritReglages(*lecteurs, {"[Dossiers]", "BGLComp=C:\\Comp"});
        Ouvre();
        MontreOptions();
        QCOMPARE(CompDoss()->Directory(), std::string("C:\\Comp"));
        CompDoss()->SetDirectory("C:\\Ailleurs");
        options->close();
        QVERIFY(!options->isVisible());
        QCOMPARE(fiche->DossierComp(), std::string("C:\\Comp"));
        QCOMPARE(Reglage("Dossiers", "BglComp"), std::string("C:\\Comp"));
        MontreOptions();
        QCOMPARE(CompDoss()->Directory(), std::string("C:\\Comp"));
    }

    // Down moves the highlight in the folder list and Return then acts as OK and closes the
    // window, yet the stored folder stays C:\Comp, so the highlighted entry is not what gets
    // stored.
    void entreeDansLaListeDesDossiersPresseOk()
    {
        lecteurs->MakeDir("C:\\Comp\\Sous");
        EcritReglages(*lecteurs, {"[Dossiers]", "BGLComp=C:\\Comp"});
        Ouvre();
        MontreOptions();
        CompDoss()->setFocus();
        QTest::keyClick(CompDoss(), Qt::Key_Down);
        QTest::keyClick(CompDoss(), Qt::Key_Return);
        QVERIFY(!options->isVisible());
        QCOMPARE(fiche->DossierComp(), std::string("C:\\Comp"));
    }

    // Escape sent to the window itself leaves Options open.
    void echapNeFaitRien()
    {
        Ouvre();
        MontreOptions();
        QTest::keyClick(options.get(), Qt::Key_Escape);
        QVERIFY(options->isVisible());
    }

    // A folder made at the settings file's path makes the write fail: one box with that text,
    // Options stays open, and the main window keeps C:\, the folder it has with nothing stored.
    void ecritureRefuseeGardeLaFenetreOuverte()
    {
        lecteurs->MakeDir("C:\\Comp");
        Ouvre();
        MontreOptions();
        CompDoss()->SetDirectory("C:\\Comp");
        std::filesystem::create_directories(lecteurs->SettingsFile());
        ReponsesBoites boites;
        QTest::mouseClick(Controle<QPushButton>(options.get(), "BoutOK"), Qt::LeftButton);
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(boites.vues[0].texte, QStringLiteral("Impossible d'écrire dans Tavren.ini."));
        QVERIFY(options->isVisible());
        QCOMPARE(fiche->DossierComp(), std::string("C:\\"));
    }

    // Boxes are recorded only after the main window's start, so the single Fichier introuvable box
    // comes from showing Options over a stored folder that does not exist; the window is shown all
    // the same.
    void dossierRetenuIntrouvableMontreLaFenetreQuandMeme()
    {
        EcritReglages(*lecteurs, {"[Dossiers]", "BGLComp=C:\\Disparu"});
        Ouvre();
        ReponsesBoites boites;
        MontreOptions();
        QVERIFY(options->isVisible());
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(boites.vues[0].texte, QStringLiteral("Fichier introuvable."));
    }

    // The first tab is current on opening, and the version label must read Version : followed by
    // one run of text without spaces.
    void pageAPropos()
    {
        Ouvre();
        MontreOptions();
        auto* pages = Controle<QTabWidget>(options.get(), "Choix_Options");
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(pages->tabText(0), QStringLiteral("Options"));
        QCOMPARE(pages->tabText(1), QStringLiteral("A propos"));
        QCOMPARE(
            Controle<QLabel>(options.get(), "Label4")->text(),
            QStringLiteral("Interface aux modules \"BGLComp\"  pour la  compilation de scènes destinées à FS 2004."));
        const QString version = Controle<QLabel>(options.get(), "LabelVer")->text();
        QVERIFY2(version.contains(QRegularExpression("^Version : \\S+$")), qPrintable(version));
        // The label keeps the program file's date; the version number is its tool tip.
        QCOMPARE(Controle<QLabel>(options.get(), "LabelVer")->toolTip(), QStringLiteral("Tavren " TAVREN_VERSION));
    }
};

// QTEST_MAIN makes the program's main, which builds the application and runs each private slot
// with init before and cleanup after; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(FichOptionsTest)
#include "FichOptionsTest.moc"
