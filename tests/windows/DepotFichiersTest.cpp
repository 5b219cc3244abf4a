// Drops from a file manager on the main window (the events a desktop sends, made here):
// a source file anywhere moves the source pickers and is stored as a click, a folder on
// the destination side moves the destination pickers; anything else is refused, and
// every drop while a build runs.
#include "FenetreTest.h"
#include "support/ReponsesBoites.h"
#include "windows/TFiche_Choix.h"

#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace testsupport;
using windows::TFiche_Choix;

namespace {

// The three actions a file manager offers by default; each Glisse starts with all of them, and the
// data rows pass them as an int.
constexpr Qt::DropActions ToutesActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// What the drag brought and where, as the desktop hands it to the window.
struct Glisse {
    // The drag data is owned here, while every event Depose builds holds only a pointer to it, so
    // a Glisse must outlive its drop; the unique_ptr also makes Glisse move-only.
    std::unique_ptr<QMimeData> donnees = std::make_unique<QMimeData>();
    QPoint position;
    Qt::DropActions actions = ToutesActions;
};

// The answer the window gave: to the moves over it (the cursor) and to the drop.
struct Reponse {
    // True only when the move event was accepted with an action other than IgnoreAction, since an
    // accepted event whose action is IgnoreAction still shows a refusing cursor.
    bool accepteAuSurvol = false;
    bool accepteAuDepot = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Replays a drag synchronously in the desktop's order: enter, move, then either leave or drop. The
// verdict is read from the move event, and after a refusal no drop is sent, so accepteAuDepot
// stays false and action stays IgnoreAction.
Reponse Depose(QWidget* fenetre, const Glisse& g)
{
    Reponse r;
    // The enter event is sent only so the window sees a complete drag; its own acceptance is never
    // read.
    QDragEnterEvent entree(g.position, g.actions, g.donnees.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fenetre, &entree);
    QDragMoveEvent survol(g.position, g.actions, g.donnees.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fenetre, &survol);
    r.accepteAuSurvol = survol.isAccepted() && survol.dropAction() != Qt::IgnoreAction;
    if (!r.accepteAuSurvol) {
        QDragLeaveEvent sortie;
        QApplication::sendEvent(fenetre, &sortie);
        return r;
    }
    QDropEvent depot(g.position, g.actions, g.donnees.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fenetre, &depot);
    r.accepteAuDepot = depot.isAccepted();
    r.action = depot.dropAction();
    // The drop's action runs once the drop is over.
    QCoreApplication::processEvents();
    return r;
}

// Takes the middle of the named QFrame's geometry, which Qt gives in its parent's coordinates;
// Depose hands that point to the window unchanged.
QPoint Centre(QWidget* fenetre, const char* panneau) { return Controle<QFrame>(fenetre, panneau)->geometry().center(); }

} // namespace

// Qt Test runs init before and cleanup after each slot, so every test and every data row starts
// from fresh temporary drives and settings.
class DepotFichiersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDrives> lecteurs;

    // Turns a Windows-style path on the temporary drives into its POSIX location, then into the
    // file URL a file manager would put in the drag.
    QUrl Url(const char* cheminWindows) const
    {
        return QUrl::fromLocalFile(QString::fromStdString(lecteurs->Posix(cheminWindows).string()));
    }

    static std::string Dossier(QWidget* f, const char* nom)
    {
        return Controle<controls::TDirectoryListBox>(f, nom)->Directory();
    }

private slots:
    void init()
    {
        // New temporary drives for each test, so nothing a drop changed can leak into the next
        // test.
        lecteurs = std::make_unique<TempDrives>("cd");
        lecteurs->WriteFile("C:\\Scn\\Ancien.xml", "<x/>");
        lecteurs->WriteFile("D:\\Projets\\Aeroport\\Tower.xml", "<x/>");
        // A file that is not a source, used by the "texte" refused row.
        lecteurs->WriteFile("D:\\Projets\\Aeroport\\Notes.txt", "x");
        lecteurs->MakeDir("D:\\Sorties\\Scenery");
        // Both pickers start on C:\Scn and the last file is Ancien.xml, so any change a drop makes
        // shows up against these values.
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "Destination=C:\\Scn", "[Fichiers]",
                                  "Dernier=C:\\Scn\\Ancien.xml"});
    }
    void cleanup() { lecteurs.reset(); }

    void fichierSourceDepose_data()
    {
        QTest::addColumn<QString>("panneau");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("actionAttendue");
        // The same file is accepted on either panel, and in both cases it moves only the source
        // pickers.
        QTest::newRow("côté source") << "PanelSource" << int(ToutesActions) << int(Qt::CopyAction);
        QTest::newRow("côté destination") << "PanelDest" << int(ToutesActions) << int(Qt::CopyAction);
        // Never a move: the file manager would delete its file.
        QTest::newRow("lien ou déplacement proposés")
            << "PanelSource" << int(Qt::MoveAction | Qt::LinkAction) << int(Qt::LinkAction);
    }

    // A single source file must move the source drive, folder and file list, be stored as the last
    // file, and fill both status panels, all without a message box and without touching the
    // destination.
    void fichierSourceDepose()
    {
        QFETCH(QString, panneau);
        QFETCH(int, actions);
        QFETCH(int, actionAttendue);
        ReponsesBoites boites;
        auto f = OuvreFiche();
        Glisse g;
        g.donnees->setUrls({Url("D:\\Projets\\Aeroport\\Tower.xml")});
        g.position = Centre(f.get(), panneau.toUtf8().constData());
        // Qt Test columns hold plain ints, so the flags are rebuilt here from the row's value.
        g.actions = Qt::DropActions(actions);
        const Reponse r = Depose(f.get(), g);
        QVERIFY(r.accepteAuSurvol);
        QVERIFY(r.accepteAuDepot);
        // For the third row, Move|Link is offered and Link is expected back.
        QCOMPARE(int(r.action), actionAttendue);
        QVERIFY(boites.vues.empty());
        QCOMPARE(Dossier(f.get(), "DossierSource"), std::string("D:\\Projets\\Aeroport"));
        QCOMPARE(Controle<controls::TDriveComboBox>(f.get(), "LecteurSource")->Drive(), 'D');
        QCOMPARE(Controle<controls::TFileListBox>(f.get(), "ListFichiers")->FileName(),
                 std::string("D:\\Projets\\Aeroport\\Tower.xml"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("D:\\Projets\\Aeroport\\Tower.xml"));
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Tower.xml"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Sélectionné"));
        // The destination stays on C:\Scn even when the file lands on PanelDest.
        QCOMPARE(Dossier(f.get(), "DossierDest"), std::string("C:\\Scn"));
    }

    void dossierDeposeCoteDestination()
    {
        ReponsesBoites boites;
        auto f = OuvreFiche();
        Glisse g;
        g.donnees->setUrls({Url("D:\\Sorties\\Scenery")});
        g.position = Centre(f.get(), "PanelDest");
        const Reponse r = Depose(f.get(), g);
        QVERIFY(r.accepteAuDepot);
        // A folder is also taken as a copy.
        QCOMPARE(r.action, Qt::CopyAction);
        QVERIFY(boites.vues.empty());
        QCOMPARE(Dossier(f.get(), "DossierDest"), std::string("D:\\Sorties\\Scenery"));
        QCOMPARE(Controle<controls::TDriveComboBox>(f.get(), "LecteurDest")->Drive(), 'D');
        // Neither the source side nor the stored last file changes for a folder drop.
        QCOMPARE(Dossier(f.get(), "DossierSource"), std::string("C:\\Scn"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Ancien.xml"));
    }

    // Refused: the window takes nothing, shows nothing, changes nothing.
    void depotRefuse_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("panneau");
        QTest::newRow("dossier côté source") << "dossier"
                                             << "PanelSource";
        QTest::newRow("fichier qui n'est pas une source") << "texte"
                                                          << "PanelSource";
        QTest::newRow("deux sources à la fois") << "deux"
                                                << "PanelSource";
        QTest::newRow("fichier hors de tout lecteur") << "hors"
                                                      << "PanelSource";
        QTest::newRow("adresse web") << "web"
                                     << "PanelSource";
        QTest::newRow("texte sans adresse") << "brut"
                                            << "PanelSource";
        QTest::newRow("fichier disparu") << "disparu"
                                         << "PanelDest";
        QTest::newRow("déplacement seul proposé") << "deplacement"
                                                  << "PanelSource";
    }

    void depotRefuse()
    {
        QFETCH(QString, genre);
        QFETCH(QString, panneau);
        // This file really exists and is readable, so for the "hors" row only its location can
        // cause the refusal.
        const auto hors = lecteurs->Base() / "ailleurs" / "Hors.xml";
        // It is written for every row, not only "hors", so setup is the same for all rows.
        WriteAll(hors, "<x/>");
        ReponsesBoites boites;
        auto f = OuvreFiche();
        Glisse g;
        g.position = Centre(f.get(), panneau.toUtf8().constData());
        if (genre == "dossier")
            g.donnees->setUrls({Url("D:\\Sorties\\Scenery")});
        else if (genre == "texte")
            g.donnees->setUrls({Url("D:\\Projets\\Aeroport\\Notes.txt")});
        else if (genre == "deux")
            g.donnees->setUrls({Url("D:\\Projets\\Aeroport\\Tower.xml"), Url("C:\\Scn\\Ancien.xml")});
        else if (genre == "hors")
            g.donnees->setUrls({QUrl::fromLocalFile(QString::fromStdString(hors.string()))});
        else if (genre == "web")
            g.donnees->setUrls({QUrl(QStringLiteral("https://example.org/Tower.xml"))});
        else if (genre == "brut")
            g.donnees->setText(QString::fromStdString(lecteurs->Posix("D:\\Projets\\Aeroport\\Tower.xml").string()));
        else if (genre == "disparu")
            g.donnees->setUrls({Url("D:\\Projets\\Aeroport\\Disparu.xml")});
        else if (genre == "deplacement") {
            // This file is accepted in fichierSourceDepose, so here only the move-only action set
            // can cause the refusal.
            g.donnees->setUrls({Url("D:\\Projets\\Aeroport\\Tower.xml")});
            g.actions = Qt::MoveAction;
        }
        const Reponse r = Depose(f.get(), g);
        // Only the move answer is checked, because Depose sends no drop once the move is refused.
        QVERIFY(!r.accepteAuSurvol);
        QVERIFY(boites.vues.empty());
        QCOMPARE(Dossier(f.get(), "DossierSource"), std::string("C:\\Scn"));
        QCOMPARE(Dossier(f.get(), "DossierDest"), std::string("C:\\Scn"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Ancien.xml"));
        // Panel 0 still names the last file from the settings.
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Ancien.xml"));
    }

    // The build works on what was chosen when it began: no drop changes that.
    void depotRefusePendantUnBuild()
    {
        lecteurs->MakeDir("C:\\Comp");
        // A compiler script that only sleeps keeps the build running until it is cancelled.
        WriteScript(lecteurs->Posix("C:\\Comp\\BGLComp.exe"), "exec sleep 100\n");
        // The settings are rewritten so that they name the compiler folder as well as the same
        // folders and last file as init.
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "Destination=C:\\Scn", "BGLComp=C:\\Comp",
                                  "[Fichiers]", "Dernier=C:\\Scn\\Ancien.xml", "[Execute]", "Compile=1"});
        auto f = OuvreFiche();
        auto* bouton = Controle<QPushButton>(f.get(), "BoutCompile");
        Reponse fichier, dossier;
        bool pendant = false;
        // This timer is armed before the click so that its lambda runs later from the event loop,
        // while the build is under way; pendant records that the build really was running when the
        // drops were made.
        QTimer::singleShot(500, f.get(), [&] {
            pendant = f->EnCompilation();
            Glisse g;
            g.donnees->setUrls({Url("D:\\Projets\\Aeroport\\Tower.xml")});
            g.position = Centre(f.get(), "PanelSource");
            fichier = Depose(f.get(), g);
            Glisse d;
            d.donnees->setUrls({Url("D:\\Sorties\\Scenery")});
            d.position = Centre(f.get(), "PanelDest");
            dossier = Depose(f.get(), d);
            QTest::mouseClick(bouton, Qt::LeftButton); // "Annuler"
        });
        // This click starts the build, and the click inside the lambda on the same button stops
        // it, which ends the sleeping script so AttendRepos can return.
        QTest::mouseClick(bouton, Qt::LeftButton);
        QVERIFY(AttendRepos(f.get()));
        QVERIFY(pendant);
        QVERIFY(!fichier.accepteAuSurvol);
        QVERIFY(!dossier.accepteAuSurvol);
        // The status panel shows that the build ended by cancellation rather than by finishing.
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Compilation annulée"));
        QCOMPARE(Dossier(f.get(), "DossierSource"), std::string("C:\\Scn"));
        QCOMPARE(Dossier(f.get(), "DossierDest"), std::string("C:\\Scn"));
        // The window's in-memory state, not only the settings file, still holds the last file
        // chosen before the build.
        QCOMPARE(f->Etat().FichierDernier, std::string("C:\\Scn\\Ancien.xml"));
    }
};

// Creates the application and runs every private slot of DepotFichiersTest, with each row of its
// _data slot.
QTEST_MAIN(DepotFichiersTest)
#include "DepotFichiersTest.moc"
