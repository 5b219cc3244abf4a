// The main window's lists follow what others do on disk in the folders they show: files
// and folders made, renamed and deleted appear or go, the selection stays when its entry
// is still there, and no such change passes for the user's click. F5 reads them again
// at once.
#include "FenetreTest.h"
#include "windows/TFiche_Choix.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace testsupport;
using windows::TFiche_Choix;

namespace {

// Generous: the lists follow within a second; a loaded machine must not fail the test.
constexpr int Delai = 5000;

QStringList Lignes(const QAbstractItemView* vue)
{
    QStringList lignes;
    for (int i = 0; i < vue->model()->rowCount(); ++i)
        lignes << vue->model()->index(i, 0).data().toString();
    return lignes;
}

struct Changement {
    const char* nom;
    std::function<void(const TempDrives&)> fait;
    const char* liste; // the list that shows it
    QStringList attendu; // what it shows then
};

const Changement Changements[] = {
    {"fichier créé",
     [](const TempDrives& l) { l.WriteFile("C:\\Scn\\Gamma.xml", "<x/>"); },
     "ListFichiers",
     {"Alpha.xml", "Beta.xml", "Gamma.xml"}},
    {"fichier renommé",
     [](const TempDrives& l) { fs::rename(l.Posix("C:\\Scn\\Beta.xml"), l.Posix("C:\\Scn\\Delta.xml")); },
     "ListFichiers",
     {"Alpha.xml", "Delta.xml"}},
    {"fichier supprimé",
     [](const TempDrives& l) { fs::remove(l.Posix("C:\\Scn\\Beta.xml")); },
     "ListFichiers",
     {"Alpha.xml"}},
    {"dossier créé",
     [](const TempDrives& l) { l.MakeDir("C:\\Scn\\Textures"); },
     "DossierSource",
     {"C:\\", "Scn", "Models", "Textures"}},
    {"dossier renommé",
     [](const TempDrives& l) { fs::rename(l.Posix("C:\\Scn\\Models"), l.Posix("C:\\Scn\\Modeles")); },
     "DossierSource",
     {"C:\\", "Scn", "Modeles"}},
    {"dossier supprimé",
     [](const TempDrives& l) { fs::remove(l.Posix("C:\\Scn\\Models")); },
     "DossierSource",
     {"C:\\", "Scn"}},
    {"dossier créé côté destination",
     [](const TempDrives& l) { l.MakeDir("D:\\Out\\Scenery"); },
     "DossierDest",
     {"D:\\", "Out", "Ancien", "Scenery"}},
    {"dossier supprimé côté destination",
     [](const TempDrives& l) { fs::remove(l.Posix("D:\\Out\\Ancien")); },
     "DossierDest",
     {"D:\\", "Out"}},
};

} // namespace

class ListesDisqueTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDrives> lecteurs;

    static controls::TFileListBox* Fichiers(QWidget* f) { return Controle<controls::TFileListBox>(f, "ListFichiers"); }
    static controls::TDirectoryListBox* Dossiers(QWidget* f, const char* nom)
    {
        return Controle<controls::TDirectoryListBox>(f, nom);
    }

private slots:
    void init()
    {
        lecteurs = std::make_unique<TempDrives>("cd");
        lecteurs->WriteFile("C:\\Scn\\Alpha.xml", "<x/>");
        lecteurs->WriteFile("C:\\Scn\\Beta.xml", "<x/>");
        lecteurs->WriteFile("C:\\Scn\\Notes.txt", "x");
        lecteurs->MakeDir("C:\\Scn\\Models");
        lecteurs->MakeDir("D:\\Out\\Ancien");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "Destination=D:\\Out", "[Fichiers]",
                                  "Dernier=C:\\Scn\\Alpha.xml"});
    }
    void cleanup() { lecteurs.reset(); }

    void changementsFaitsAilleurs_data()
    {
        QTest::addColumn<int>("cas");
        for (int i = 0; i < int(std::size(Changements)); ++i)
            QTest::newRow(Changements[i].nom) << i;
    }

    void changementsFaitsAilleurs()
    {
        QFETCH(int, cas);
        const Changement& c = Changements[cas];
        auto f = OuvreFiche();
        auto* liste = Controle<QAbstractItemView>(f.get(), c.liste);
        QSignalSpy clics(Fichiers(f.get()), &controls::TFileListBox::OnClick);
        QSignalSpy deplacements(Dossiers(f.get(), "DossierSource"), &controls::TDirectoryListBox::DirectoryChanged);
        c.fait(*lecteurs);
        QTRY_COMPARE_WITH_TIMEOUT(Lignes(liste), c.attendu, Delai);
        // The selection, the folders and the stored file are as they were; no click.
        QCOMPARE(Fichiers(f.get())->FileName(), std::string("C:\\Scn\\Alpha.xml"));
        QCOMPARE(Fichiers(f.get())->selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(Fichiers(f.get())->selectionModel()->selectedIndexes().front().data().toString(),
                 QStringLiteral("Alpha.xml"));
        QCOMPARE(clics.count(), 0);
        QCOMPARE(deplacements.count(), 0);
        QCOMPARE(Dossiers(f.get(), "DossierSource")->Directory(), std::string("C:\\Scn"));
        QCOMPARE(Dossiers(f.get(), "DossierDest")->Directory(), std::string("D:\\Out"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Alpha.xml"));
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Alpha.xml"));
    }

    void fichierSelectionneSupprime()
    {
        auto f = OuvreFiche();
        QSignalSpy clics(Fichiers(f.get()), &controls::TFileListBox::OnClick);
        fs::remove(lecteurs->Posix("C:\\Scn\\Alpha.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(Lignes(Fichiers(f.get())), QStringList{"Beta.xml"}, Delai);
        QCOMPARE(Fichiers(f.get())->FileName(), std::string());
        QVERIFY(Fichiers(f.get())->selectionModel()->selectedIndexes().isEmpty());
        // Nothing the user did: nothing stored, the status bar as it was.
        QCOMPARE(clics.count(), 0);
        QCOMPARE(f->Etat().FichierDernier, std::string("C:\\Scn\\Alpha.xml"));
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Alpha.xml"));
        QCOMPARE(Panneau(f.get(), 0), QStringLiteral("Alpha.xml"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Sélectionné"));
    }

    // The folder shown goes (this process standing in it, as its current folder): the
    // list moves to the nearest folder still there, and follows that one.
    void dossierMontreQuiDisparait_data()
    {
        QTest::addColumn<QString>("facon");
        QTest::newRow("supprimé") << "supprime";
        QTest::newRow("renommé") << "renomme";
        QTest::newRow("supprimé avec son parent") << "parent";
    }

    void dossierMontreQuiDisparait()
    {
        QFETCH(QString, facon);
        lecteurs->MakeDir("D:\\Out\\Ancien\\Vieux");
        auto f = OuvreFiche();
        f->DeplaceDossierDest("D:\\Out\\Ancien\\Vieux");
        const auto vieux = lecteurs->Posix("D:\\Out\\Ancien\\Vieux");
        if (facon == "supprime")
            fs::remove(vieux);
        else if (facon == "renomme")
            fs::rename(vieux, lecteurs->Posix("D:\\Out\\Ancien\\Neuf"));
        else
            fs::remove_all(lecteurs->Posix("D:\\Out\\Ancien"));
        const std::string attendu = facon == "parent" ? "D:\\Out" : "D:\\Out\\Ancien";
        QTRY_COMPARE_WITH_TIMEOUT(Dossiers(f.get(), "DossierDest")->Directory(), attendu, Delai);
        QCOMPARE(Dossiers(f.get(), "DossierSource")->Directory(), std::string("C:\\Scn"));
        lecteurs->MakeDir(attendu + "\\Fait");
        QTRY_VERIFY_WITH_TIMEOUT(Lignes(Dossiers(f.get(), "DossierDest")).contains("Fait"), Delai);
    }

    // A build works on the folders chosen when it began: the destination shown stays
    // while it runs, and moves up once it is over.
    void dossierMontreSupprimePendantUnBuild()
    {
        lecteurs->MakeDir("C:\\Comp");
        WriteScript(lecteurs->Posix("C:\\Comp\\BGLComp.exe"), "exec sleep 100\n");
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "Destination=D:\\Out\\Ancien", "BGLComp=C:\\Comp",
                                  "[Fichiers]", "Dernier=C:\\Scn\\Alpha.xml", "[Execute]", "Compile=1"});
        auto f = OuvreFiche();
        auto* dest = Dossiers(f.get(), "DossierDest");
        auto* bouton = Controle<QPushButton>(f.get(), "BoutCompile");
        std::string pendant;
        QTimer::singleShot(300, f.get(), [&] { fs::remove(lecteurs->Posix("D:\\Out\\Ancien")); });
        // Long enough for the change to be seen and read.
        QTimer::singleShot(2000, f.get(), [&] {
            pendant = dest->Directory();
            QTest::mouseClick(bouton, Qt::LeftButton); // "Annuler"
        });
        QTest::mouseClick(bouton, Qt::LeftButton);
        QVERIFY(AttendRepos(f.get()));
        QCOMPARE(pendant, std::string("D:\\Out\\Ancien"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Compilation annulée"));
        QCOMPARE(dest->Directory(), std::string("D:\\Out"));
    }

    void f5RelitToutDeSuite()
    {
        auto f = OuvreFiche();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QSignalSpy clics(Fichiers(f.get()), &controls::TFileListBox::OnClick);
        lecteurs->WriteFile("C:\\Scn\\Gamma.xml", "<x/>");
        lecteurs->MakeDir("C:\\Scn\\Textures");
        lecteurs->MakeDir("D:\\Out\\Scenery");
        // No event loop between the change and the key: only F5 can have read them.
        QTest::keyClick(f.get(), Qt::Key_F5);
        QCOMPARE(Lignes(Fichiers(f.get())), (QStringList{"Alpha.xml", "Beta.xml", "Gamma.xml"}));
        QCOMPARE(Lignes(Dossiers(f.get(), "DossierSource")), (QStringList{"C:\\", "Scn", "Models", "Textures"}));
        QCOMPARE(Lignes(Dossiers(f.get(), "DossierDest")), (QStringList{"D:\\", "Out", "Ancien", "Scenery"}));
        QCOMPARE(Fichiers(f.get())->FileName(), std::string("C:\\Scn\\Alpha.xml"));
        QCOMPARE(clics.count(), 0);
    }
};

QTEST_MAIN(ListesDisqueTest)
#include "ListesDisqueTest.moc"
