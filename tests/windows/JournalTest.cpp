// The build journal window: opened from the real main window by Ctrl+J and by a click on
// panel 1, filled by real builds through "Exécuter" with a fake compiler, and on its own
// over a journal given entries by hand; the failure box's details part.
#include "FenetreTest.h"
#include "support/ReponsesBoites.h"
#include "windows/TFiche_Choix.h"
#include "windows/TFiche_Journal.h"
#include "workspace/JournalCompilations.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>

using namespace std::chrono_literals;
using namespace testsupport;
using windows::TFiche_Choix;
using windows::TFiche_Journal;

namespace {

const QString TexteVide = QStringLiteral("Aucune compilation depuis le démarrage de Tavren.");

// The text of a cell, the column found by its heading.
QString Case(QWidget* journal, int ligne, const char* colonne)
{
    auto* liste = Controle<QTreeWidget>(journal, "ListeCompilations");
    if (!liste)
        return QStringLiteral("<pas de liste>");
    QTreeWidgetItem* rangee = liste->topLevelItem(ligne);
    if (!rangee)
        return QStringLiteral("<pas de ligne %1>").arg(ligne);
    for (int c = 0; c < liste->columnCount(); ++c)
        if (liste->headerItem()->text(c) == QString::fromUtf8(colonne))
            return rangee->text(c);
    return QStringLiteral("<pas de colonne %1>").arg(QString::fromUtf8(colonne));
}

int Lignes(QWidget* journal) { return Controle<QTreeWidget>(journal, "ListeCompilations")->topLevelItemCount(); }

// The row selected, -1 for none (a selection of several rows is not possible).
int LigneChoisie(QWidget* journal)
{
    auto* liste = Controle<QTreeWidget>(journal, "ListeCompilations");
    const auto choisies = liste->selectedItems();
    return choisies.size() == 1 ? liste->indexOfTopLevelItem(choisies.front()) : -1;
}

QString Sortie(QWidget* journal) { return Controle<QPlainTextEdit>(journal, "SortieCompilation")->toPlainText(); }

QString Texte(const workspace::Compilation& c) { return QString::fromStdString(workspace::TexteComplet(c)); }

// True when `premier` comes before `second` in `texte`, both present.
bool DansLOrdre(const QString& texte, const QString& premier, const QString& second)
{
    const auto a = texte.indexOf(premier);
    return a >= 0 && texte.indexOf(second, a + premier.size()) > a;
}

} // namespace

class JournalTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDrives> lecteurs;

    static QWidget* Journal(TFiche_Choix* f) { return f->findChild<TFiche_Journal*>(); }

    // Ctrl+J typed in the main window, which is made the active window first.
    [[nodiscard]] static bool CtrlJ(TFiche_Choix* f)
    {
        // (QTest::qWaitForWindowActive would not do: a window counts as active while a
        // window of its own, the journal, is.)
        f->activateWindow();
        if (!QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }))
            return false;
        QTest::keyClick(f, Qt::Key_J, Qt::ControlModifier);
        return true;
    }

    // The source C:\Scn\Tower.xml, the destination D:\Out, and a fake compiler in C:\Comp
    // running `corps` (the .xml name is $1); "Compiler" ticked, "Copier" as asked.
    void Prepare(const char* corps, bool copie)
    {
        Compilateur(corps);
        lecteurs->WriteFile("C:\\Scn\\Tower.xml", "<x/>");
        lecteurs->MakeDir("D:\\Out");
        EcritReglages(*lecteurs,
                      {"[Dossiers]", "Source=C:\\Scn", "Destination=D:\\Out", "BGLComp=C:\\Comp", "[Fichiers]",
                       "Dernier=C:\\Scn\\Tower.xml", "[Execute]", "Compile=1", copie ? "Copie=1" : "Copie=0"});
    }

    void Compilateur(const char* corps)
    {
        lecteurs->MakeDir("C:\\Comp");
        WriteScript(lecteurs->Posix("C:\\Comp\\BGLComp.exe"), corps);
    }

    static void Execute(TFiche_Choix* f)
    {
        QTest::mouseClick(Controle<QPushButton>(f, "BoutCompile"), Qt::LeftButton);
        QVERIFY(AttendRepos(f));
    }

private slots:
    // The journal's log file goes to the temporary state folder too.
    void init() { lecteurs = std::make_unique<TempDrives>("cd"); }
    void cleanup() { lecteurs.reset(); }

    // Opened by either way, the journal is one window of its own beside the main window,
    // made on first use, shown again (never a second one) on the next.
    void ouverture_data()
    {
        QTest::addColumn<bool>("parLeClavier");
        QTest::newRow("Ctrl+J") << true;
        QTest::newRow("clic sur le panneau 1") << false;
    }

    void ouverture()
    {
        QFETCH(bool, parLeClavier);
        auto f = OuvreFiche();
        auto ouvre = [&] {
            if (parLeClavier)
                return CtrlJ(f.get());
            QTest::mouseClick(Controle<QLabel>(f.get(), "Panneau1"), Qt::LeftButton);
            return true;
        };
        QVERIFY(!Journal(f.get()));
        QVERIFY(ouvre());
        QWidget* journal = Journal(f.get());
        QVERIFY(journal);
        QVERIFY(journal->isVisible());
        QVERIFY(journal->isWindow());
        QCOMPARE(journal->objectName(), QStringLiteral("Fiche_Journal"));
        QCOMPARE(journal->windowTitle(), QStringLiteral("Journal de compilation"));
        QCOMPARE(journal->windowModality(), Qt::NonModal);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(f->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), journal);
        // First shown over the middle of the main window.
        QVERIFY2((journal->geometry().center() - f->geometry().center()).manhattanLength() <= 2,
                 qPrintable(QDebug::toString(journal->geometry()) + " / " + QDebug::toString(f->geometry())));

        QVERIFY(ouvre());
        QCOMPARE(f->findChildren<TFiche_Journal*>().size(), qsizetype(1));
        QCOMPARE(Journal(f.get()), journal);
        QVERIFY(journal->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), journal);

        // Moved by the user, closed, opened again: where the user left it.
        const QPoint deplace = journal->pos() + QPoint(10, 20);
        journal->move(deplace);
        QTest::mouseClick(Controle<QPushButton>(journal, "BoutFermer"), Qt::LeftButton);
        QVERIFY(!journal->isVisible());
        QVERIFY(f->isVisible());
        QVERIFY(ouvre());
        QCOMPARE(Journal(f.get()), journal);
        QVERIFY(journal->isVisible());
        QCOMPARE(journal->pos(), deplace);
    }

    void panneau1DitCommentOuvrirLeJournal()
    {
        auto f = OuvreFiche();
        auto* panneau = Controle<QLabel>(f.get(), "Panneau1");
        QCOMPARE(panneau->toolTip(), QStringLiteral("Cliquez ici (ou Ctrl+J) pour ouvrir le journal de compilation"));
        // Only the left button opens it; panel 0 does not.
        QTest::mouseClick(panneau, Qt::RightButton);
        QTest::mouseClick(Controle<QLabel>(f.get(), "Panneau0"), Qt::LeftButton);
        QVERIFY(!Journal(f.get()) || !Journal(f.get())->isVisible());
    }

    void journalVide()
    {
        auto f = OuvreFiche();
        QVERIFY(CtrlJ(f.get()));
        QWidget* journal = Journal(f.get());
        QVERIFY(journal);
        QCOMPARE(Lignes(journal), 0);
        QCOMPARE(Sortie(journal), TexteVide);
        QVERIFY(!Controle<QPushButton>(journal, "BoutCopier")->isEnabled());
        auto* zone = Controle<QPlainTextEdit>(journal, "SortieCompilation");
        QVERIFY(zone->isReadOnly());
        QCOMPARE(zone->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(zone->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
        QVERIFY(zone->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        auto* liste = Controle<QTreeWidget>(journal, "ListeCompilations");
        QCOMPARE(liste->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(liste->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    void fermetureParEchap()
    {
        auto f = OuvreFiche();
        QVERIFY(CtrlJ(f.get()));
        QWidget* journal = Journal(f.get());
        QVERIFY(journal);
        QTRY_COMPARE(QApplication::activeWindow(), journal);
        QTest::keyClick(Controle<QTreeWidget>(journal, "ListeCompilations"), Qt::Key_Escape);
        QVERIFY(!journal->isVisible());
        QVERIFY(f->isVisible());
    }

    // A compiler that writes two lines (one on each output) and no .bgl: the error box
    // keeps its two lines and unfolds the output, the command and the folder; the journal
    // opened afterwards shows the build.
    void echecAvecSortie()
    {
        Prepare("echo 'Ligne 3 : élément inconnu'\necho 'Erreur fatale' >&2\nexit 3\n", false);
        ReponsesBoites boites;
        auto f = OuvreFiche();
        Execute(f.get());

        QCOMPARE(boites.vues.size(), std::size_t(1));
        const BoiteVue& boite = boites.vues[0];
        QCOMPARE(boite.titre, QStringLiteral("Erreur"));
        QCOMPARE(boite.texte, QStringLiteral("Compilation non réussie\n"
                                             "BGLComp.exe s'est terminé sans produire Tower.bgl (code 3)"));
        QVERIFY2(
            DansLOrdre(boite.details, QStringLiteral("Ligne 3 : élément inconnu"), QStringLiteral("Erreur fatale")),
            qPrintable(boite.details));

        QCOMPARE(f->Journal().Entrees().size(), std::size_t(1));
        const workspace::Compilation& entree = f->Journal().Entrees()[0];
        QCOMPARE(entree.dossier, std::string("C:\\Scn\\"));
        const QString commande = QString::fromStdString(entree.commande);
        QVERIFY2(commande.contains(QStringLiteral("BGLComp.exe")) && commande.contains(QStringLiteral("Tower.xml")),
                 qPrintable(commande));
        QVERIFY2(boite.details.contains(commande), qPrintable(boite.details));
        QVERIFY2(boite.details.contains(QStringLiteral("C:\\Scn\\")), qPrintable(boite.details));

        QVERIFY(CtrlJ(f.get()));
        QWidget* journal = Journal(f.get());
        QVERIFY(journal);
        QCOMPARE(Lignes(journal), 1);
        QCOMPARE(LigneChoisie(journal), 0);
        QCOMPARE(Case(journal, 0, "Résultat"), QStringLiteral("échec"));
        QCOMPARE(Case(journal, 0, "Code"), QStringLiteral("3"));
        QCOMPARE(Case(journal, 0, "Copié vers"), QString());
        QCOMPARE(Case(journal, 0, "Dossier"), QStringLiteral("C:\\Scn\\"));
        QCOMPARE(Case(journal, 0, "Commande"), commande);
        QCOMPARE(Case(journal, 0, "Date et heure"), QString::fromStdString(workspace::TexteDebut(entree)));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+,\\d\\d s$")).match(Case(journal, 0, "Durée")).hasMatch(),
                 qPrintable(Case(journal, 0, "Durée")));
        QCOMPARE(Sortie(journal), Texte(entree));
        QVERIFY(
            DansLOrdre(Sortie(journal), QStringLiteral("Ligne 3 : élément inconnu"), QStringLiteral("Erreur fatale")));
    }

    // A build that fails on a line: the box's details begin with the finding, the
    // journal shows it as a row under the build, and a double-click or Enter on that row
    // opens the source in the text editor at that line and column.
    void constatOuvreLEditeur()
    {
        // The text editor found on PATH (gedit) records its folder and its arguments.
        EditeurEnregistreur editeur(lecteurs->Base());
        const auto& trace = editeur.trace;
        Prepare("echo 'Compilation de Tower.xml'\necho 'Line 2, Column 3: balise inconnue'\nexit 3\n", false);
        ReponsesBoites boites;
        auto f = OuvreFiche();
        Execute(f.get());

        QCOMPARE(boites.vues.size(), std::size_t(1));
        QVERIFY2(boites.vues[0].details.startsWith(
                     QStringLiteral("--- Constats ---\nLigne 2, colonne 3 : balise inconnue\n")),
                 qPrintable(boites.vues[0].details));
        QVERIFY(DansLOrdre(boites.vues[0].details, QStringLiteral("Compilation de Tower.xml"),
                           QStringLiteral("Commande : ")));

        QVERIFY(CtrlJ(f.get()));
        QWidget* journal = Journal(f.get());
        auto* liste = Controle<QTreeWidget>(journal, "ListeCompilations");
        QCOMPARE(Lignes(journal), 1);
        QTreeWidgetItem* entree = liste->topLevelItem(0);
        QCOMPARE(entree->childCount(), 1);
        QTreeWidgetItem* constat = entree->child(0);
        QCOMPARE(constat->text(0), QStringLiteral("Ligne 2, colonne 3 : balise inconnue"));
        QVERIFY(constat->isFirstColumnSpanned());
        QVERIFY(entree->isExpanded());

        const std::string attendu = lecteurs->Posix("C:\\Scn").string() + "\n+2:3\nTower.xml\n";
        liste->scrollToItem(constat);
        const QPoint centre = liste->visualItemRect(constat).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(ReadAll(trace), attendu);
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("En édition"));
        // The build's own row selected shows its text and opens nothing.
        QCOMPARE(Sortie(journal), Texte(f->Journal().Entrees()[0]));

        std::filesystem::remove(trace);
        liste->setCurrentItem(constat);
        QTest::keyClick(liste, Qt::Key_Return);
        QTRY_COMPARE(ReadAll(trace), attendu);
    }

    // The list shows the command's paths plainly, whether the compiler started or was not
    // found; the failure box's details and the journal's text keep the exact line.
    void commandeEnCheminsSimples_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("lancé") << true;
        QTest::newRow("BGLComp.exe non trouvé") << false;
    }

    void commandeEnCheminsSimples()
    {
        QFETCH(bool, present);
        lecteurs->WriteFile("C:\\Scn\\Tour de l'Est.xml", "<x/>");
        lecteurs->MakeDir("C:\\Mes Outils");
        if (present)
            WriteScript(lecteurs->Posix("C:\\Mes Outils\\BGLComp.exe"), "exit 2\n");
        EcritReglages(*lecteurs,
                      {"[Dossiers]", "Source=C:\\Scn", "Destination=C:\\Scn", "BGLComp=C:\\Mes Outils", "[Fichiers]",
                       "Dernier=C:\\Scn\\Tour de l'Est.xml", "[Execute]", "Compile=1", "Copie=0"});
        ReponsesBoites boites;
        auto f = OuvreFiche();
        Execute(f.get());
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(f->Journal().Entrees().size(), std::size_t(1));
        const workspace::Compilation& entree = f->Journal().Entrees()[0];
        const QString compilateur = present ? QString::fromStdString(
                                                  lecteurs->Posix("C:\\Mes Outils\\BGLComp.exe").string())
                                            : QStringLiteral("C:\\Mes Outils\\BGLComp.exe");

        QVERIFY(CtrlJ(f.get()));
        QWidget* journal = Journal(f.get());
        QVERIFY(journal);
        QCOMPARE(Case(journal, 0, "Commande"), compilateur + QStringLiteral(" Tour de l'Est.xml"));
        // The exact line, quoted, in the details and the journal's text.
        const QString exacte = QString::fromStdString(entree.commande);
        QVERIFY2(exacte.startsWith(QLatin1Char('\'') + compilateur + QLatin1Char('\'')), qPrintable(exacte));
        QVERIFY2(boites.vues[0].details.contains(QStringLiteral("Commande : ") + exacte + QLatin1Char('\n')),
                 qPrintable(boites.vues[0].details));
        QVERIFY2(Sortie(journal).contains(QStringLiteral("Commande : ") + exacte + QLatin1Char('\n')),
                 qPrintable(Sortie(journal)));
    }

    // With the journal open, each build adds its row and selects it, even when the user
    // had chosen another; "Copier" copies the row chosen, not the newest.
    void journalOuvertPendantLesCompilations()
    {
        Prepare("printf x > \"${1%.xml}.bgl\"\n", true);
        ReponsesBoites boites;
        auto f = OuvreFiche();
        QVERIFY(CtrlJ(f.get()));
        QWidget* journal = Journal(f.get());
        QVERIFY(journal);
        auto* liste = Controle<QTreeWidget>(journal, "ListeCompilations");

        Execute(f.get());
        QVERIFY(boites.vues.empty());
        QCOMPARE(lecteurs->ReadFile("D:\\Out\\Tower.bgl"), std::string("x"));
        QCOMPARE(Lignes(journal), 1);
        QCOMPARE(LigneChoisie(journal), 0);
        QCOMPARE(Case(journal, 0, "Résultat"), QStringLiteral("Créé"));
        QCOMPARE(Case(journal, 0, "Code"), QStringLiteral("0"));
        QCOMPARE(Case(journal, 0, "Copié vers"), QStringLiteral("D:\\Out\\Tower.bgl"));
        QCOMPARE(Sortie(journal), Texte(f->Journal().Entrees()[0]));
        QVERIFY(Controle<QPushButton>(journal, "BoutCopier")->isEnabled());

        // The compiler now fails: the earlier .bgl stays as it was.
        Compilateur("exit 2\n");
        Execute(f.get());
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(Lignes(journal), 2);
        QCOMPARE(LigneChoisie(journal), 1);
        QCOMPARE(Case(journal, 1, "Résultat"), QStringLiteral("échec"));
        QCOMPARE(Case(journal, 1, "Code"), QStringLiteral("2"));
        QCOMPARE(Case(journal, 1, "Copié vers"), QString());
        QCOMPARE(Sortie(journal), Texte(f->Journal().Entrees()[1]));

        // The user chooses the first build, then a third one ends: the newest is chosen.
        const QPoint premiere = liste->visualItemRect(liste->topLevelItem(0)).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, premiere);
        QCOMPARE(LigneChoisie(journal), 0);
        QCOMPARE(Sortie(journal), Texte(f->Journal().Entrees()[0]));
        QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
        QTest::mouseClick(Controle<QPushButton>(journal, "BoutCopier"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), Texte(f->Journal().Entrees()[0]));

        Execute(f.get());
        QCOMPARE(Lignes(journal), 3);
        QCOMPARE(LigneChoisie(journal), 2);
        QCOMPARE(Sortie(journal), Texte(f->Journal().Entrees()[2]));
        QTest::mouseClick(Controle<QPushButton>(journal, "BoutCopier"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), Texte(f->Journal().Entrees()[2]));
    }

    // The window over a journal given entries by hand: what each column shows.
    void colonnes_data()
    {
        QTest::addColumn<int>("millisecondes");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("issue");
        QTest::addColumn<QString>("copieVers");
        QTest::addColumn<bool>("tronquee");
        QTest::addColumn<QString>("duree");
        QTest::addColumn<QString>("texteCode");
        QTest::addColumn<QString>("resultat");
        using workspace::IssueCompilation;
        QTest::newRow("créé et copié") << 1250 << 0 << int(IssueCompilation::Cree) << "D:\\Out\\Tower.bgl" << false
                                       << "1,25 s"
                                       << "0"
                                       << "Créé";
        QTest::newRow("recompilé, sortie tronquée")
            << 61234 << 0 << int(IssueCompilation::Recompile) << "" << true << "61,23 s"
            << "0"
            << "ReCompilé";
        QTest::newRow("échec avec un code") << 995 << 255 << int(IssueCompilation::Echec) << "" << false << "1,00 s"
                                            << "255"
                                            << "échec";
        QTest::newRow("échec sans lancement") << 0 << -1 << int(IssueCompilation::Echec) << "" << false << "0,00 s"
                                              << ""
                                              << "échec";
        QTest::newRow("annulé") << 4 << -1 << int(IssueCompilation::Annulee) << "" << false << "0,00 s"
                                << ""
                                << "annulé";
    }

    void colonnes()
    {
        QFETCH(int, millisecondes);
        QFETCH(int, code);
        QFETCH(int, issue);
        QFETCH(QString, copieVers);
        QFETCH(bool, tronquee);
        QFETCH(QString, duree);
        QFETCH(QString, texteCode);
        QFETCH(QString, resultat);

        workspace::JournalCompilations journal;
        TFiche_Journal fenetre(journal, nullptr);
        fenetre.show();
        QCOMPARE(Sortie(&fenetre), TexteVide);

        workspace::Compilation c;
        c.debut = std::chrono::system_clock::now();
        c.commande = "/usr/bin/wine 'C:\\Comp\\BGLComp.exe' 'My Tower.xml'";
        c.dossier = "C:\\Scn\\Src";
        c.duree = std::chrono::milliseconds(millisecondes);
        c.code = code;
        c.issue = static_cast<workspace::IssueCompilation>(issue);
        c.cause = c.issue == workspace::IssueCompilation::Echec ? "BGLComp.exe non trouvé" : "";
        c.copieVers = copieVers.toStdString();
        c.sortie = "Ligne 1\nLigne 2\n";
        c.sortieTronquee = tronquee;
        journal.Ajoute(c);

        QCOMPARE(Lignes(&fenetre), 1);
        QCOMPARE(LigneChoisie(&fenetre), 0);
        QCOMPARE(Case(&fenetre, 0, "Date et heure"), QString::fromStdString(workspace::TexteDebut(c)));
        QCOMPARE(Case(&fenetre, 0, "Dossier"), QStringLiteral("C:\\Scn\\Src"));
        QCOMPARE(Case(&fenetre, 0, "Commande"), QStringLiteral("/usr/bin/wine C:\\Comp\\BGLComp.exe My Tower.xml"));
        QCOMPARE(Case(&fenetre, 0, "Durée"), duree);
        QCOMPARE(Case(&fenetre, 0, "Code"), texteCode);
        QCOMPARE(Case(&fenetre, 0, "Résultat"), resultat);
        QCOMPARE(Case(&fenetre, 0, "Copié vers"), copieVers);
        QCOMPARE(Sortie(&fenetre), Texte(c));
        QVERIFY(DansLOrdre(Sortie(&fenetre), QStringLiteral("Ligne 1"), QStringLiteral("Ligne 2")));
    }

    // A journal that goes on after its window is gone does not reach for it.
    void journalQuiSurvitASaFenetre()
    {
        workspace::JournalCompilations journal;
        auto fenetre = std::make_unique<TFiche_Journal>(journal, nullptr);
        fenetre.reset();
        workspace::Compilation c;
        c.debut = std::chrono::system_clock::now();
        journal.Ajoute(c);
        QCOMPARE(journal.Entrees().size(), std::size_t(1));
    }
};

QTEST_MAIN(JournalTest)
#include "JournalTest.moc"
