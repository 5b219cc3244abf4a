// The main window's keys and context menus: Ctrl+B and F9 press "Exécuter" (and
// "Annuler" during a build), the button's hint names them; the folder lists' menu opens
// a folder in the desktop's file manager, the file list's menu offers "Editer" and
// "Exécuter".
#include "FenetreTest.h"
#include "support/ReponsesBoites.h"
#include "controls/widgets/TFileListBox.h"
#include "windows/TFiche_Choix.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace testsupport;
using windows::TFiche_Choix;

namespace {

// Answers the next context menu as a user would: notes its entries, then picks the
// one of that text with the keyboard (an empty text closes it with Escape).
class ReponseMenu {
public:
    explicit ReponseMenu(QString choix) : choix_(std::move(choix))
    {
        minuterie_.setInterval(5);
        QObject::connect(&minuterie_, &QTimer::timeout, [this] { Repond(); });
        minuterie_.start();
    }
    QStringList entrees;
    QList<bool> actives;

private:
    void Repond()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        minuterie_.stop();
        QAction* choisie = nullptr;
        for (QAction* action : menu->actions()) {
            entrees << action->text();
            actives << action->isEnabled();
            if (!action->isSeparator() && action->text() == choix_)
                choisie = action;
        }
        if (!choisie) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        menu->setActiveAction(choisie);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    QString choix_;
    QTimer minuterie_;
};

// Takes the URLs the program asks the desktop to open.
class Bureau : public QObject {
    Q_OBJECT
public:
    Bureau() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Ouvre"); }
    ~Bureau() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> ouvertes;
public slots:
    void Ouvre(const QUrl& url) { ouvertes << url; }
};

QPoint CentreLigne(QAbstractItemView* vue, const QString& texte)
{
    const QModelIndexList trouvees = vue->model()->match(vue->model()->index(0, 0), Qt::DisplayRole, texte, 1,
                                                         Qt::MatchExactly);
    return trouvees.isEmpty() ? QPoint(-1, -1) : vue->visualRect(trouvees.front()).center();
}

// The menu a right click there asks for, as the desktop sends it.
void DemandeMenu(QAbstractItemView* vue, QPoint position)
{
    QContextMenuEvent menu(QContextMenuEvent::Mouse, position, vue->viewport()->mapToGlobal(position));
    QApplication::sendEvent(vue->viewport(), &menu);
}

} // namespace

class RaccourcisMenusTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDrives> lecteurs;

    // A fake compiler in C:\Comp running `corps` (the .xml name is $1), and the window
    // on C:\Scn\Tower.xml, active so that its keys reach it.
    std::unique_ptr<TFiche_Choix> FicheAvecCompilateur(const char* corps)
    {
        lecteurs->MakeDir("C:\\Comp");
        WriteScript(lecteurs->Posix("C:\\Comp\\BGLComp.exe"), corps);
        EcritReglages(*lecteurs, {"[Dossiers]", "Source=C:\\Scn", "Destination=D:\\Out", "BGLComp=C:\\Comp",
                                  "[Fichiers]", "Dernier=C:\\Scn\\Tower.xml", "[Execute]", "Compile=1"});
        auto f = OuvreFiche();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            qWarning("the window did not become active");
        return f;
    }

private slots:
    void init()
    {
        lecteurs = std::make_unique<TempDrives>("cd");
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        lecteurs->WriteFile("C:\\Scn\\Apron.xml", "<x/>");
        lecteurs->MakeDir("C:\\Scn\\Models");
        lecteurs->MakeDir("D:\\Out\\Scenery");
    }
    void cleanup() { lecteurs.reset(); }

    void touches_data()
    {
        QTest::addColumn<QKeySequence>("touche");
        QTest::newRow("Ctrl+B") << QKeySequence(Qt::CTRL | Qt::Key_B);
        QTest::newRow("F9") << QKeySequence(Qt::Key_F9);
    }

    void touches()
    {
        QFETCH(QKeySequence, touche);
        ReponsesBoites boites;
        auto f = FicheAvecCompilateur("printf 'bgl' > \"${1%.xml}.bgl\"\n");
        QTest::keySequence(f.get(), touche);
        QVERIFY(AttendRepos(f.get()));
        QVERIFY(boites.vues.empty());
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Créé"));
        QCOMPARE(lecteurs->ReadFile("C:\\Scn\\Tower.bgl"), std::string("bgl"));
    }

    void touchesPendantUnBuild_data() { touches_data(); }

    void touchesPendantUnBuild()
    {
        QFETCH(QKeySequence, touche);
        auto f = FicheAvecCompilateur("exec sleep 100\n");
        auto* bouton = Controle<QPushButton>(f.get(), "BoutCompile");
        QString bullePendant;
        bool pendant = false;
        QTimer::singleShot(500, f.get(), [&] {
            pendant = f->EnCompilation();
            bullePendant = bouton->toolTip();
            QTest::keySequence(f.get(), touche);
        });
        QTest::keySequence(f.get(), touche);
        QVERIFY(AttendRepos(f.get()));
        QVERIFY(pendant);
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Compilation annulée"));
        QVERIFY(!f->EnCompilation());
        QCOMPARE(bullePendant, QStringLiteral("Arrêter la compilation en cours (Ctrl+B, F9 ou Échap)"));
        QCOMPARE(bouton->toolTip(), QStringLiteral("Exécution des modules choisis (Ctrl+B ou F9)"));
    }

    void menuDesFichiers_data()
    {
        QTest::addColumn<QString>("choix");
        QTest::newRow("Editer") << "Editer";
        QTest::newRow("Exécuter") << "Exécuter";
        QTest::newRow("aucun") << "";
    }

    void menuDesFichiers()
    {
        QFETCH(QString, choix);
        // The text editor found on PATH stands in for Notepad; it records its file.
        EditeurEnregistreur editeur(lecteurs->Base());
        ReponsesBoites boites;
        auto f = FicheAvecCompilateur("printf 'bgl' > \"${1%.xml}.bgl\"\n");
        auto* liste = Controle<controls::TFileListBox>(f.get(), "ListFichiers");
        // A right click on an entry selects it, as a click does; its menu follows.
        const QPoint apron = CentreLigne(liste, QStringLiteral("Apron.xml"));
        QTest::mouseClick(liste->viewport(), Qt::RightButton, {}, apron);
        QCOMPARE(Reglage("Fichiers", "Dernier"), std::string("C:\\Scn\\Apron.xml"));
        ReponseMenu menu(choix);
        DemandeMenu(liste, apron);
        QCOMPARE(menu.entrees, (QStringList{"Editer", "Exécuter", "", "Recompiler à chaque enregistrement"}));
        QCOMPARE(menu.actives, (QList<bool>{true, true, true, true}));
        QVERIFY(boites.vues.empty());
        if (choix == "Editer") {
            QCOMPARE(Panneau(f.get(), 1), QStringLiteral("En édition"));
            QTRY_COMPARE(ReadAll(editeur.trace), lecteurs->Posix("C:\\Scn").string() + "\nApron.xml\n");
        } else if (choix == "Exécuter") {
            QVERIFY(AttendRepos(f.get()));
            QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Créé"));
            QCOMPARE(lecteurs->ReadFile("C:\\Scn\\Apron.bgl"), std::string("bgl"));
        } else {
            QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Sélectionné"));
            QVERIFY(!lecteurs->Exists("C:\\Scn\\Apron.bgl"));
        }
    }

    // "Recompiler à chaque enregistrement": turned on from the file list's menu, shown in
    // the title; each save of the selected source made as editors make it builds once,
    // a touch does not, saves during a build give one more build after it; Ctrl+R turns
    // it off; the choice is in Tavren.ini after closing.
    void recompilationAChaqueEnregistrement()
    {
        const std::string passages = (lecteurs->Base() / "passages").string();
        // Each run reads the source once and leaves a line of it; a source whose text says
        // "lent" waits for "go" in its folder.
        ReponsesBoites boites;
        auto f = FicheAvecCompilateur(("lu=$(cat \"$1\")\necho \"$lu\" >> '" + passages +
                                       "'\n"
                                       "case \"$lu\" in *lent*) while [ ! -e go ]; do sleep 0.02; done ;; esac\n"
                                       "printf 'bgl' > \"${1%.xml}.bgl\"\n")
                                          .c_str());
        auto passes = [&] {
            std::vector<std::string> lignes;
            std::istringstream flux(ReadAll(passages));
            for (std::string ligne; std::getline(flux, ligne);)
                lignes.push_back(ligne);
            return lignes;
        };
        auto sauve = [&](const std::string& texte) {
            lecteurs->WriteFile("C:\\Scn\\Tower.xml.tmp~", texte);
            std::filesystem::rename(lecteurs->Posix("C:\\Scn\\Tower.xml.tmp~"), lecteurs->Posix("C:\\Scn\\Tower.xml"));
        };
        QCOMPARE(f->windowTitle(), QStringLiteral("Tavren"));
        auto* liste = Controle<controls::TFileListBox>(f.get(), "ListFichiers");
        {
            ReponseMenu menu(QStringLiteral("Recompiler à chaque enregistrement"));
            DemandeMenu(liste, CentreLigne(liste, QStringLiteral("Tower.xml")));
        }
        QTRY_COMPARE(f->windowTitle(), QStringLiteral("Tavren — recompilation à chaque enregistrement"));

        sauve("<a/>");
        QTRY_COMPARE(passes(), (std::vector<std::string>{"<a/>"}));
        QVERIFY(AttendRepos(f.get()));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Créé"));
        // The same bytes written again, and a touch: no build.
        sauve("<a/>");
        std::filesystem::last_write_time(lecteurs->Posix("C:\\Scn\\Tower.xml"),
                                         std::filesystem::file_time_type::clock::now());
        QTest::qWait(600);
        QCOMPARE(passes().size(), std::size_t(1));

        // Three saves during a slow build: one more build after it, of the last bytes.
        sauve("<lent/>");
        QTRY_COMPARE(passes().size(), std::size_t(2));
        sauve("<b/>");
        QTest::qWait(300);
        sauve("<c/>");
        QTest::qWait(300);
        QVERIFY(f->EnCompilation());
        lecteurs->WriteFile("C:\\Scn\\go", "");
        QTRY_COMPARE(passes(), (std::vector<std::string>{"<a/>", "<lent/>", "<c/>"}));
        QVERIFY(AttendRepos(f.get()));
        QTest::qWait(600);
        QCOMPARE(passes().size(), std::size_t(3));
        QVERIFY(boites.vues.empty());

        // Ctrl+R turns it off: a save builds nothing. (A window's shortcut needs it active.)
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QTest::keyClick(f.get(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f->windowTitle(), QStringLiteral("Tavren"));
        sauve("<d/>");
        QTest::qWait(600);
        QCOMPARE(passes().size(), std::size_t(3));
        QTest::keyClick(f.get(), Qt::Key_R, Qt::ControlModifier);
        f->close();
        QCOMPARE(Reglage("Execute", "Surveille"), std::string("1"));
    }

    void menuDesDossiers_data()
    {
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QString>("ligne"); // "" for the blank below the rows
        QTest::addColumn<QString>("dossier"); // Windows path expected open
        QTest::newRow("sous-dossier de la source") << "DossierSource"
                                                   << "Models"
                                                   << "C:\\Scn\\Models";
        QTest::newRow("parent de la source") << "DossierSource"
                                             << "C:\\"
                                             << "C:\\";
        QTest::newRow("sous la dernière ligne") << "DossierSource"
                                                << ""
                                                << "C:\\Scn";
        QTest::newRow("destination") << "DossierDest"
                                     << "Scenery"
                                     << "D:\\Out\\Scenery";
    }

    void menuDesDossiers()
    {
        QFETCH(QString, liste);
        QFETCH(QString, ligne);
        QFETCH(QString, dossier);
        Bureau bureau;
        ReponsesBoites boites;
        auto f = FicheAvecCompilateur("exit 0\n");
        auto* vue = Controle<controls::TDirectoryListBox>(f.get(), liste.toUtf8().constData());
        const QPoint position = ligne.isEmpty() ? QPoint(5, vue->viewport()->height() - 3) : CentreLigne(vue, ligne);
        ReponseMenu menu(QStringLiteral("Ouvrir dans le gestionnaire de fichiers"));
        DemandeMenu(vue, position);
        QCOMPARE(menu.entrees, QStringList{"Ouvrir dans le gestionnaire de fichiers"});
        QVERIFY(boites.vues.empty());
        QCOMPARE(bureau.ouvertes.size(), 1);
        QVERIFY(bureau.ouvertes.front().isLocalFile());
        const auto ouvert = std::filesystem::path(bureau.ouvertes.front().toLocalFile().toStdString());
        QCOMPARE(std::filesystem::canonical(ouvert),
                 std::filesystem::canonical(lecteurs->Posix(dossier.toStdString())));
        // The menu moves nothing.
        QCOMPARE(Controle<controls::TDirectoryListBox>(f.get(), "DossierSource")->Directory(), std::string("C:\\Scn"));
    }
};

QTEST_MAIN(RaccourcisMenusTest)
#include "RaccourcisMenusTest.moc"
