// The windows' layout obeys its rules: each control lies inside its parent and inside
// the window, nothing is drawn over a control the user works with nor over a text but
// by another text, the tab order goes once through every control that takes focus and
// through each panel in one run, every text and hint a control shows is there; and the
// main window has its fixed size and status bar panels.
#include "FenetreTest.h"
#include "windows/TFich_Options.h"
#include "windows/TFiche_Choix.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <set>
#include <vector>

using namespace testsupport;

namespace {

// Qt's own parts of a control (a list's viewport, a tab bar's scroll buttons).
bool PartieDeQt(const QWidget* w, const QWidget* fenetre)
{
    for (; w && w != fenetre; w = w->parentWidget())
        if (w->objectName().startsWith(QStringLiteral("qt_")))
            return true;
    return false;
}

// The controls the window shows: its named children, without Qt's own parts, pop-ups
// and other windows.
std::vector<QWidget*> Controles(QWidget* fenetre)
{
    std::vector<QWidget*> controles;
    for (QWidget* w : fenetre->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && w->window() == fenetre && w->isVisibleTo(fenetre) && !PartieDeQt(w, fenetre))
            controles.push_back(w);
    return controles;
}

bool DansLaDisposition(const QLayout* disposition, const QWidget* w)
{
    for (int i = 0; disposition && i < disposition->count(); ++i) {
        QLayoutItem* element = disposition->itemAt(i);
        if (element->widget() == w || DansLaDisposition(element->layout(), w))
            return true;
    }
    return false;
}

// Placed by a Qt layout (the status bar's panels) rather than by the window's table.
bool PlaceParQt(const QWidget* w) { return DansLaDisposition(w->parentWidget()->layout(), w); }

bool PrendLeFocus(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

// Where a sibling stands in its parent's stacking order: a higher one is drawn over.
int Rang(const QWidget* w) { return static_cast<int>(w->parentWidget()->children().indexOf(const_cast<QWidget*>(w))); }

// The controls in the tab order, from the first one the order reaches round to it.
std::vector<QWidget*> Tabulation(QWidget* fenetre)
{
    std::set<QWidget*> focalisables;
    for (QWidget* w : Controles(fenetre))
        if (PrendLeFocus(w))
            focalisables.insert(w);
    std::vector<QWidget*> ordre;
    QWidget* w = fenetre;
    do {
        w = w->nextInFocusChain();
        if (focalisables.count(w))
            ordre.push_back(w);
    } while (w != fenetre && ordre.size() <= 2 * focalisables.size());
    return ordre;
}

void VerifieDedans(QWidget* fenetre)
{
    const QRect cadre = fenetre->rect();
    for (QWidget* w : Controles(fenetre)) {
        if (PlaceParQt(w))
            continue;
        const QByteArray nom = w->objectName().toUtf8();
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), nom.constData());
        QVERIFY2(cadre.contains(QRect(w->mapTo(fenetre, QPoint(0, 0)), w->size())), nom.constData());
    }
}

void VerifieRecouvrements(QWidget* fenetre)
{
    const std::vector<QWidget*> controles = Controles(fenetre);
    for (QWidget* a : controles) {
        for (QWidget* b : controles) {
            if (a == b || a->parentWidget() != b->parentWidget() || Rang(a) > Rang(b) ||
                !a->geometry().intersects(b->geometry()))
                continue;
            // b is drawn over a.
            const QByteArray paire = a->objectName().toUtf8() + " under " + b->objectName().toUtf8();
            QVERIFY2(!PrendLeFocus(a), paire.constData());
            QVERIFY2(!qobject_cast<QLabel*>(a) || qobject_cast<QLabel*>(b), paire.constData());
        }
    }
}

void VerifieTabulation(QWidget* fenetre)
{
    const std::vector<QWidget*> ordre = Tabulation(fenetre);
    std::set<QWidget*> vus(ordre.begin(), ordre.end());
    QCOMPARE(vus.size(), ordre.size());
    std::size_t attendus = 0;
    for (QWidget* w : Controles(fenetre))
        if (PrendLeFocus(w))
            ++attendus;
    QCOMPARE(ordre.size(), attendus);
    QVERIFY(attendus > 0);
    // The order goes panel by panel: the controls inside one come in one run (the order
    // being a ring, a run may go round from the last control to the first).
    std::set<QWidget*> panneaux;
    for (QWidget* w : ordre)
        for (QWidget* p = w->parentWidget(); p != fenetre; p = p->parentWidget())
            panneaux.insert(p);
    const std::size_t n = ordre.size();
    for (QWidget* panneau : panneaux) {
        int entrees = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (panneau->isAncestorOf(ordre[i]) && !panneau->isAncestorOf(ordre[(i + n - 1) % n]))
                ++entrees;
        QVERIFY2(entrees <= 1, panneau->objectName().toUtf8().constData());
    }
}

void VerifieTextes(QWidget* fenetre)
{
    for (QWidget* w : Controles(fenetre)) {
        const QByteArray nom = w->objectName().toUtf8();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            QVERIFY2(!b->text().trimmed().isEmpty(), nom.constData());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            QVERIFY2(!g->title().trimmed().isEmpty(), nom.constData());
        else if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                QVERIFY2(!t->tabText(i).isEmpty(), nom.constData());
        // A push button or a picker says what it is for when the pointer rests on it.
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w))
            QVERIFY2(!w->toolTip().isEmpty(), nom.constData());
    }
}

} // namespace

class DispositionChoixTest : public QObject {
    Q_OBJECT
private slots:
    void fenetrePrincipale()
    {
        TempDrives lecteurs;
        windows::TFiche_Choix f;
        f.show();
        QCOMPARE(f.size(), QSize(477, 553));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.windowTitle(), QStringLiteral("Tavren"));
        QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
        for (int i = 0; i < 2; ++i) {
            auto* panneau = f.findChild<QLabel*>(QStringLiteral("Panneau%1").arg(i));
            QVERIFY(panneau);
            QCOMPARE(panneau->width(), 236);
            QCOMPARE(panneau->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        }
        QVERIFY(!Controle<QStatusBar>(&f, "StatusBar")->isSizeGripEnabled());
    }

    void reglesDeDisposition_data()
    {
        QTest::addColumn<int>("page"); // -1: the main window; else the Options window's page
        QTest::newRow("fenêtre principale") << -1;
        QTest::newRow("Options, page Options") << 0;
        QTest::newRow("Options, page A propos") << 1;
    }

    void reglesDeDisposition()
    {
        QFETCH(int, page);
        TempDrives lecteurs;
        windows::TFiche_Choix f;
        f.show();
        windows::TFich_Options o;
        QWidget* fenetre = &f;
        if (page >= 0) {
            o.show();
            Controle<QTabWidget>(&o, "Choix_Options")->setCurrentIndex(page);
            fenetre = &o;
        }
        QVERIFY(QTest::qWaitForWindowExposed(fenetre));
        VerifieDedans(fenetre);
        VerifieRecouvrements(fenetre);
        VerifieTabulation(fenetre);
        VerifieTextes(fenetre);
    }
};

QTEST_MAIN(DispositionChoixTest)
#include "DispositionChoixTest.moc"
