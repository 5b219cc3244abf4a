// "Ouvrir avec Tavren": a file named at start (Linux or Windows path) moves the source
// pickers and is stored as a click stores it; a later `tavren FICHIER` (the real
// program) hands its file to the window already open; without a listening Tavren, or
// without a private runtime folder, each run opens its own window as before.
#include "FenetreTest.h"
#include "support/ReponsesBoites.h"
#include "windows/ServeurInstance.h"
#include "windows/TFiche_Choix.h"
#include "workspace/CanalInstance.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace testsupport;
using windows::TFiche_Choix;

// Each test gets fresh drives, a private runtime folder given through XDG_RUNTIME_DIR so the
// instance socket path lies inside it, and settings that put the source, destination and last file
// all on D:\Out. A file is then opened either by calling OuvreFichier on the window or by starting
// the real program.
class OuvrirAvecTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDrives> lecteurs;
    // Declared before dossierExecution, and cleanup resets it after that object, so the variable
    // naming this folder is dropped before the folder goes.
    std::unique_ptr<TempDir> execution; // the private runtime folder
    std::unique_ptr<ScopedEnv> dossierExecution;
    // Every process started by Lance is kept here, so cleanup can kill those still running, such
    // as a first run that keeps listening.
    std::vector<std::unique_ptr<QProcess>> programmes;

    // "linux:<Windows path>" is that file's Linux path, "hors:" a file on no drive;
    // anything else is given as written.
    QString Argument(const QString& forme) const
    {
        // mid(6) drops the six characters of "linux:", e.g. "linux:C:\Scn\Src\Tower.xml" gives
        // C:\Scn\Src\Tower.xml, turned into its path under the temporary base.
        if (forme.startsWith(QStringLiteral("linux:")))
            return QString::fromStdString(lecteurs->Posix(forme.mid(6).toStdString()).string());
        // Hors.xml is written by init under the base but outside every drive folder.
        if (forme == QStringLiteral("hors:"))
            return QString::fromStdString((lecteurs->Base() / "ailleurs" / "Hors.xml").string());
        return forme;
    }

    // The real program, started as a user would start it, in `dossier` (Windows path).
    QProcess* Lance(const QString& argument, const char* dossier = "C:\\")
    {
        // The vector owns the process, so the returned pointer stays valid until cleanup clears
        // it.
        programmes.push_back(std::make_unique<QProcess>());
        QProcess* p = programmes.back().get();
        // The working directory gives relative arguments their meaning, e.g. "Src/Tower.xml"
        // started in C:\Scn.
        p->setWorkingDirectory(QString::fromStdString(lecteurs->Posix(dossier).string()));
        // Standard error goes to the test's own output and cannot be read back here;
        // deuxiemeLancementFichierRefuse starts its own QProcess to read it.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(TAVREN_PROGRAMME), {argument});
        return p;
    }

    // Polled through QTRY so a wait ends as soon as the run exits; a process that never started is
    // NotRunning too, hence the exit status and code checks that follow.
    static bool Fini(QProcess* p) { return p->state() == QProcess::NotRunning; }

    static controls::TFileListBox* Liste(TFiche_Choix* f)
    {
        return Controle<controls::TFileListBox>(f, "ListFichiers");
    }
    static std::string Dossier(TFiche_Choix* f)
    {
        return Controle<controls::TDirectoryListBox>(f, "DossierSource")->Directory();
    }

private slots:
    void init()
    {
        lecteurs = std::make_unique<TempDrives>("cd");
        execution = std::make_unique<TempDir>();
        // The socket path follows this variable, so each test listens in its own folder and never
        // meets another instance's socket.
        dossierExecution = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", execution->Str());
        lecteurs->WriteFile("C:\\Scn\\Src\\Tower.xml", "<x/>");
        lecteurs->WriteFile("C:\\Scn\\Src\\Autre.xml", "<x/>");
        lecteurs->WriteFile("C:\\Scn\\Src\\Notes.txt", "x");
        lecteurs->WriteFile("D:\\Out\\Ancien.xml", "<x/>");
        WriteAll(lecteurs->Base() / "ailleurs" / "Hors.xml", "<x/>");
        // Source, destination and last file are all on D:\Out, so opening a file on C: visibly
        // moves the source pickers and changes Dernier.
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=D:\\Out", "Destination=D:\\Out", "[Fichiers]",
                                  "Dernier=D:\\Out\\Ancien.xml", "[Execute]", "Compile=1"});
    }

    void cleanup()
    {
        // Each run is killed and awaited so that no window or listening socket survives into the
        // next test.
        for (auto& p : programmes) {
            p->kill();
            p->waitForFinished(5000);
        }
        programmes.clear();
        dossierExecution.reset();
        execution.reset();
        lecteurs.reset();
    }

    void fichierAuDemarrage_data()
    {
        QTest::addColumn<QString>("forme");
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("fichier");
        // Columns: the argument form, then the source folder and stored file expected after
        // opening it.
        QTest::newRow("chemin Linux") << "linux:C:\\Scn\\Src\\Tower.xml"
                                      << "C:\\Scn\\Src"
                                      << "C:\\Scn\\Src\\Tower.xml";
        QTest::newRow("chemin Windows") << "C:\\Scn\\Src\\Tower.xml"
                                        << "C:\\Scn\\Src"
                                        << "C:\\Scn\\Src\\Tower.xml";
        // Folders and file as they are on disk, whatever the case typed.
        QTest::newRow("chemin Windows, autre casse et barres obliques") << "c:/scn/src/TOWER.XML"
                                                                        << "C:\\Scn\\Src"
                                                                        << "C:\\Scn\\Src\\Tower.xml";
    }

    void fichierAuDemarrage()
    {
        QFETCH(QString, forme);
        QFETCH(QString, dossier);
        QFETCH(QString, fichier);
        ReponsesBoites boites;
        auto f = OuvreFiche();
        // Baseline: the file restored from the settings, before anything is opened.
        QCOMPARE(Liste(f.get())->FileName(), std::string("D:\\Out\\Ancien.xml"));
        f->OuvreFichier(Argument(forme));
        // An accepted file shows no box at all.
        QVERIFY(boites.vues.empty());
        QCOMPARE(QString::fromStdString(Dossier(f.get())), dossier);
        QCOMPARE(Controle<controls::TDriveComboBox>(f.get(), "LecteurSource")->Drive(), 'C');
        QCOMPARE(QString::fromStdString(Liste(f.get())->FileName()), fichier);
        QCOMPARE(QString::fromStdString(f->Etat().FichierDernier), fichier);
        QCOMPARE(QString::fromStdString(Reglage("Fichiers", "Dernier")), fichier);
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Tower.xml"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Sélectionné"));
        // The rest of the window is as it was restored.
        QCOMPARE(Controle<controls::TDirectoryListBox>(f.get(), "DossierDest")->Directory(), std::string("D:\\Out"));
        // Only Dernier is written; the stored source folder keeps its old value.
        QCOMPARE(Reglage("Dossiers", "Source"), std::string("D:\\Out"));
    }

    // The settings file after "Ouvrir avec" is byte for byte the one a click leaves.
    void enregistreCommeUnClic()
    {
        // Settings that open the window in C:\Scn\Src, so the click and the opened file act on the
        // same list.
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn\\Src", "[Execute]", "Copie=1"});
        const std::string avant = ReadAll(lecteurs->SettingsFile());
        std::string apresClic;
        QString panneauxClic;
        {
            // Scoped so this window is destroyed before the second one opens on the restored
            // settings.
            auto f = OuvreFiche();
            auto* liste = Liste(f.get());
            // Find gives a negative row when the name is absent, hence the check before clicking.
            const int ligne = liste->Model().Find("Tower.xml");
            QVERIFY(ligne >= 0);
            // The click lands on the centre of that row, through the viewport, as a user's click
            // does.
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                              liste->visualRect(liste->model()->index(ligne, 0)).center());
            QCOMPARE(liste->FileName(), std::string("C:\\Scn\\Src\\Tower.xml"));
            apresClic = ReadAll(lecteurs->SettingsFile());
            panneauxClic = Panneau(f.get(), 0) + QLatin1Char('|') + Panneau(f.get(), 1);
        }
        // Without this, identical files at the end could mean that neither path stored anything.
        QVERIFY(apresClic != avant);
        // The settings are put back byte for byte, so the second window starts exactly where the
        // first did.
        WriteAll(lecteurs->SettingsFile(), avant);
        auto f = OuvreFiche();
        f->OuvreFichier(Argument(QStringLiteral("linux:C:\\Scn\\Src\\Tower.xml")));
        QCOMPARE(ReadAll(lecteurs->SettingsFile()), apresClic);
        QCOMPARE(Panneau(f.get(), 0) + QLatin1Char('|') + Panneau(f.get(), 1), panneauxClic);
    }

    void fichierRefuse_data()
    {
        QTest::addColumn<QString>("forme");
        // Each row gives a form and the message expected for it.
        QTest::addColumn<QString>("message"); // %1: the text given
        QTest::newRow("absent, chemin Linux") << "linux:C:\\Scn\\Src\\Absent.xml"
                                              << "Fichier introuvable : %1.";
        QTest::newRow("absent, chemin Windows") << "C:\\Scn\\Absent.xml"
                                                << "Fichier introuvable : %1.";
        // Q: is not one of the test's drives.
        QTest::newRow("lecteur inconnu") << "Q:\\Tower.xml"
                                         << "Fichier introuvable : %1.";
        QTest::newRow("un dossier") << "linux:C:\\Scn\\Src"
                                    << "Ce n'est pas un fichier mais un dossier : %1.";
        QTest::newRow("sur aucun lecteur") << "hors:"
                                           << "Aucun lecteur ne donne accès au fichier %1.";
        QTest::newRow("pas une source") << "C:\\Scn\\Src\\Notes.txt"
                                        << "Ce n'est pas un fichier source .xml : %1.";
        // The text is taken as a file name rather than an option, and no such file exists.
        QTest::newRow("une option n'est qu'un nom") << "--version"
                                                    << "Fichier introuvable : %1.";
    }

    void fichierRefuse()
    {
        QFETCH(QString, forme);
        QFETCH(QString, message);
        ReponsesBoites boites;
        auto f = OuvreFiche();
        const QString argument = Argument(forme);
        f->OuvreFichier(argument);
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(boites.vues[0].titre, QStringLiteral("Tavren"));
        // %1 becomes the argument as passed, after Argument has expanded "linux:" or "hors:".
        QCOMPARE(boites.vues[0].texte, message.arg(argument));
        // The window is as it opens without a file.
        QVERIFY(f->isVisible());
        // Refusal leaves folder, file, setting and status bar exactly as restored.
        QCOMPARE(Dossier(f.get()), std::string("D:\\Out"));
        QCOMPARE(Liste(f.get())->FileName(), std::string("D:\\Out\\Ancien.xml"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("D:\\Out\\Ancien.xml"));
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Ancien.xml"));
    }

    // The window listens as main() makes it; the second run is the real program.
    void deuxiemeLancement_data()
    {
        QTest::addColumn<QString>("forme");
        QTest::addColumn<QString>("dossierDuLancement");
        // The second run's working folder matters for relative forms: "Src/Tower.xml" from C:\Scn,
        // and "c:Src\Tower.xml" taken against the current folder on C:, which is C:\Scn. Absolute
        // forms are started from D:\Out to show that the folder does not matter for them.
        QTest::newRow("chemin Linux") << "linux:C:\\Scn\\Src\\Tower.xml"
                                      << "C:\\";
        QTest::newRow("chemin Linux relatif au lancement") << "Src/Tower.xml"
                                                           << "C:\\Scn";
        QTest::newRow("chemin Windows") << "C:\\Scn\\Src\\Tower.xml"
                                        << "D:\\Out";
        QTest::newRow("chemin Windows relatif au lecteur") << "c:Src\\Tower.xml"
                                                           << "C:\\Scn";
        QTest::newRow("chemin Windows, autre casse") << "c:\\SCN\\src\\tower.XML"
                                                     << "D:\\Out";
    }

    void deuxiemeLancement()
    {
        QFETCH(QString, forme);
        QFETCH(QString, dossierDuLancement);
        ReponsesBoites boites;
        // The test plays the running instance: this server listens on the socket path inside the
        // private folder.
        windows::ServeurInstance serveur;
        QVERIFY(serveur.Ecoute(QString::fromStdString(workspace::CheminCanalInstance())));
        auto f = OuvreFiche();
        // Each file received over the socket goes to OuvreFichier, as an argument given at start
        // would.
        connect(&serveur, &windows::ServeurInstance::FichierRecu, f.get(), &TFiche_Choix::OuvreFichier);
        // Minimized first, so that !isMinimized afterwards shows the window was brought back when
        // the file arrived.
        f->showMinimized();
        QProcess* second = Lance(Argument(forme), dossierDuLancement.toUtf8().constData());
        // Generous, since the real program must start, hand its file on and exit.
        QTRY_VERIFY_WITH_TIMEOUT(Fini(second), 30000);
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        // QTRY, because the file is read off the socket by the event loop, possibly after the
        // second run has already exited.
        QTRY_COMPARE(Liste(f.get())->FileName(), std::string("C:\\Scn\\Src\\Tower.xml"));
        QCOMPARE(Dossier(f.get()), std::string("C:\\Scn\\Src"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Src\\Tower.xml"));
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Tower.xml"));
        QVERIFY(!f->isMinimized());
        QVERIFY(f->isVisible());
        QVERIFY(boites.vues.empty());
    }

    // A file the running window would refuse is refused by the second run itself, on
    // its standard error with code 1; the running window is left alone.
    void deuxiemeLancementFichierRefuse()
    {
        ReponsesBoites boites;
        windows::ServeurInstance serveur;
        QVERIFY(serveur.Ecoute(QString::fromStdString(workspace::CheminCanalInstance())));
        auto f = OuvreFiche();
        // Counts files reaching the server; a refused file must stop in the second run.
        QSignalSpy recus(&serveur, &windows::ServeurInstance::FichierRecu);
        // Its own process, not one from Lance, so standard error stays captured and can be read
        // below.
        QProcess second;
        second.setWorkingDirectory(QString::fromStdString(lecteurs->Posix("C:\\").string()));
        second.start(QStringLiteral(TAVREN_PROGRAMME), {QStringLiteral("C:\\Scn\\Absent.xml")});
        QTRY_VERIFY_WITH_TIMEOUT(Fini(&second), 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        const QString erreurs = QString::fromUtf8(second.readAllStandardError());
        // endsWith, since other output may come before the message.
        QVERIFY2(erreurs.endsWith(QStringLiteral("tavren : Fichier introuvable : C:\\Scn\\Absent.xml\n")),
                 qPrintable(erreurs));
        // Gives any late delivery time to arrive before the zero count is checked.
        QTest::qWait(200);
        QCOMPARE(recus.count(), 0);
        QVERIFY(boites.vues.empty());
        QCOMPARE(Liste(f.get())->FileName(), std::string("D:\\Out\\Ancien.xml"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("D:\\Out\\Ancien.xml"));
    }

    // Two real runs: the first opens with its file and listens; the second hands its
    // file on and ends. A first run killed leaves its socket behind: the next run
    // replaces it and listens in its turn.
    void deuxProgrammesReels()
    {
        const std::string canal = workspace::CheminCanalInstance();
        // The first real run, with a relative path from C:\Scn; it opens its window and then
        // listens.
        QProcess* premier = Lance(QStringLiteral("Src/Tower.xml"), "C:\\Scn");
        // Dernier in the settings file is how the test sees what a separate process opened.
        QTRY_COMPARE_WITH_TIMEOUT(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Src\\Tower.xml"), 30000);
        QTRY_VERIFY(fs::is_socket(canal));
        QCOMPARE(premier->state(), QProcess::Running);

        QProcess* second = Lance(Argument(QStringLiteral("linux:C:\\Scn\\Src\\Autre.xml")));
        QTRY_VERIFY_WITH_TIMEOUT(Fini(second), 30000);
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Src\\Autre.xml"));
        // The first run is still there: the second opened no window of its own.
        QCOMPARE(premier->state(), QProcess::Running);

        // Killed, it cannot remove its socket, so the file stays behind, as the next line checks.
        premier->kill();
        QVERIFY(premier->waitForFinished(10000));
        QVERIFY(fs::is_socket(canal));
        // The third run finds the stale socket, replaces it and becomes the listening window.
        QProcess* troisieme = Lance(QStringLiteral("C:\\Scn\\Src\\Tower.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Src\\Tower.xml"), 30000);
        // The fourth run must reach the third and exit, proving the replaced socket works.
        QProcess* quatrieme = Lance(QStringLiteral("C:\\Scn\\Src\\Autre.xml"));
        QTRY_VERIFY_WITH_TIMEOUT(Fini(quatrieme), 30000);
        QCOMPARE(quatrieme->exitCode(), 0);
        QTRY_COMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Src\\Autre.xml"));
        QCOMPARE(troisieme->state(), QProcess::Running);
    }

    // No private runtime folder: no socket, and each run opens its own window.
    void sansDossierPriveChaqueLancementOuvreSaFenetre()
    {
        // TMPDIR will point at this plain file, so no private folder can be made there either.
        WriteAll(lecteurs->Base() / "pas-un-dossier", "x");
        ScopedEnv sansXdg("XDG_RUNTIME_DIR", std::nullopt);
        ScopedEnv tmp("TMPDIR", (lecteurs->Base() / "pas-un-dossier").string());
        // An empty path means no socket is used, so nothing listens.
        QCOMPARE(workspace::CheminCanalInstance(), std::string());
        QProcess* premier = Lance(QStringLiteral("C:\\Scn\\Src\\Tower.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Src\\Tower.xml"), 30000);
        QProcess* second = Lance(QStringLiteral("C:\\Scn\\Src\\Autre.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Src\\Autre.xml"), 30000);
        // Both runs still alive means each opened its own window and neither handed its file on.
        QCOMPARE(premier->state(), QProcess::Running);
        QCOMPARE(second->state(), QProcess::Running);
    }
};

QTEST_MAIN(OuvrirAvecTest)
#include "OuvrirAvecTest.moc"
