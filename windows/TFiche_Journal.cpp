#include "windows/TFiche_Journal.h"

#include "windows/Images.h"
#include "workspace/JournalCompilations.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace windows {

namespace {

enum Colonne { DateHeure, Dossier, Commande, Duree, Code, Resultat, CopieVers, NombreColonnes };

const QString TexteVide = QStringLiteral("Aucune compilation depuis le démarrage de Tavren.");

// What a finding's row keeps besides the entry's text: where it leads.
enum Role { Texte = Qt::UserRole, Fichier, NumeroLigne, NumeroColonne };

// One row under the build's for each finding that names a line.
void AjouteConstats(QTreeWidgetItem& entree, const workspace::Compilation& c, const QString& texte)
{
    for (const verification::Constat& constat : c.constats) {
        if (constat.ligne <= 0)
            continue;
        auto* ligne = new QTreeWidgetItem(&entree);
        ligne->setText(DateHeure, QString::fromStdString(verification::TexteConstat(constat)));
        ligne->setToolTip(DateHeure, QStringLiteral("Double-clic ou Entrée : ouvrir la source à cette ligne"));
        ligne->setData(DateHeure, Texte, texte);
        ligne->setData(DateHeure, Fichier, QString::fromStdString(c.fichier));
        ligne->setData(DateHeure, NumeroLigne, constat.ligne);
        ligne->setData(DateHeure, NumeroColonne, constat.colonne);
    }
}

QTreeWidgetItem* Ligne(const workspace::Compilation& c)
{
    auto* ligne = new QTreeWidgetItem;
    ligne->setText(DateHeure, QString::fromStdString(workspace::TexteDebut(c)));
    ligne->setText(Dossier, QString::fromStdString(c.dossier));
    // Plain paths in the list; the exact command line is in the details below.
    ligne->setText(Commande, QString::fromStdString(workspace::TexteCommande(c)));
    ligne->setText(Duree, QString::fromStdString(workspace::TexteDuree(c)));
    ligne->setText(Code, c.code == -1 ? QString() : QString::number(c.code));
    ligne->setText(Resultat, QString::fromUtf8(workspace::TexteIssue(c.issue)));
    ligne->setText(CopieVers, QString::fromStdString(c.copieVers));
    // Long paths are cut in the middle: the whole of them shows as a tool tip.
    for (int colonne : {Dossier, Commande, CopieVers})
        ligne->setToolTip(colonne, ligne->text(colonne));
    for (int colonne : {Duree, Code})
        ligne->setTextAlignment(colonne, Qt::AlignRight | Qt::AlignVCenter);
    // The row keeps its own copy of the entry's text, so that showing or copying a row
    // never goes back to the journal: in the main window the journal, a member, is gone
    // before the window, a child, is taken down.
    const QString texte = QString::fromStdString(workspace::TexteComplet(c));
    ligne->setData(DateHeure, Texte, texte);
    AjouteConstats(*ligne, c, texte);
    return ligne;
}

} // namespace

TFiche_Journal::TFiche_Journal(workspace::JournalCompilations& journal, QWidget* parent)
    : QWidget(parent, Qt::Window), Journal_(journal)
{
    setObjectName(QStringLiteral("Fiche_Journal"));
    setWindowTitle(QStringLiteral("Journal de compilation"));
    setWindowIcon(IconeProgramme());
    CreeControles();
    DisposeControles();
    LieControles();
    resize(760, 520);

    // Only this window's pointer is kept by the journal: should the window go first, the
    // journal's later entries find it gone and are simply not shown.
    journal.Observe([fenetre = QPointer<TFiche_Journal>(this)] {
        if (fenetre)
            fenetre->Rafraichit();
    });
    Rafraichit();
}

void TFiche_Journal::CreeControles()
{
    ListeCompilations = new QTreeWidget;
    ListeCompilations->setObjectName(QStringLiteral("ListeCompilations"));
    ListeCompilations->setColumnCount(NombreColonnes);
    ListeCompilations->setHeaderLabels({QStringLiteral("Date et heure"), QStringLiteral("Dossier"),
                                        QStringLiteral("Commande"), QStringLiteral("Durée"), QStringLiteral("Code"),
                                        QStringLiteral("Résultat"), QStringLiteral("Copié vers")});
    ListeCompilations->setRootIsDecorated(true);
    ListeCompilations->setUniformRowHeights(true);
    ListeCompilations->setAllColumnsShowFocus(true);
    ListeCompilations->setSelectionMode(QAbstractItemView::SingleSelection);
    ListeCompilations->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListeCompilations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListeCompilations->setTextElideMode(Qt::ElideMiddle);
    QHeaderView* entete = ListeCompilations->header();
    entete->setSectionsMovable(false);
    for (int colonne : {DateHeure, Duree, Code, Resultat})
        entete->setSectionResizeMode(colonne, QHeaderView::ResizeToContents);
    entete->resizeSection(Dossier, 140);
    entete->resizeSection(Commande, 200);

    SortieCompilation = new QPlainTextEdit;
    SortieCompilation->setObjectName(QStringLiteral("SortieCompilation"));
    SortieCompilation->setReadOnly(true);
    SortieCompilation->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    SortieCompilation->setLineWrapMode(QPlainTextEdit::NoWrap);
    SortieCompilation->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    BoutCopier = new QPushButton(QStringLiteral("Copier"));
    BoutCopier->setObjectName(QStringLiteral("BoutCopier"));
    BoutCopier->setToolTip(QStringLiteral("Copie la compilation choisie dans le presse-papiers"));
    BoutFermer = new QPushButton(QStringLiteral("Fermer"));
    BoutFermer->setObjectName(QStringLiteral("BoutFermer"));
}

void TFiche_Journal::DisposeControles()
{
    auto* partage = new QSplitter(Qt::Vertical);
    partage->addWidget(ListeCompilations);
    partage->addWidget(SortieCompilation);
    partage->setChildrenCollapsible(false);
    partage->setStretchFactor(0, 2);
    partage->setStretchFactor(1, 3);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BoutCopier);
    boutons->addWidget(BoutFermer);

    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(partage);
    colonne->addLayout(boutons);
}

void TFiche_Journal::LieControles()
{
    connect(ListeCompilations, &QTreeWidget::itemSelectionChanged, this, &TFiche_Journal::SelectionChange);
    // Activated by a double-click and by Enter.
    connect(ListeCompilations, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* ligne) { LigneActivee(ligne); });
    connect(BoutCopier, &QPushButton::clicked, this, &TFiche_Journal::BoutCopierClick);
    connect(BoutFermer, &QPushButton::clicked, this, &QWidget::hide);
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    echap->setContext(Qt::WindowShortcut);
    connect(echap, &QShortcut::activated, this, &QWidget::hide);
}

void TFiche_Journal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (dejaMontre_ || event->spontaneous() || !parentWidget())
        return;
    dejaMontre_ = true;
    // First shown over the middle of the main window, whole on its screen; afterwards
    // where the user left it.
    const QWidget* principale = parentWidget()->window();
    QRect place = rect();
    place.moveCenter(principale->geometry().center());
    if (const QScreen* ecran = principale->screen()) {
        const QRect disponible = ecran->availableGeometry();
        place.moveRight(std::min(place.right(), disponible.right()));
        place.moveBottom(std::min(place.bottom(), disponible.bottom()));
        place.moveLeft(std::max(place.left(), disponible.left()));
        place.moveTop(std::max(place.top(), disponible.top()));
    }
    // move() places the frame, when there is one already.
    move(place.topLeft() - (geometry().topLeft() - pos()));
}

void TFiche_Journal::Rafraichit()
{
    // Entries are only ever appended: the rows the list lacks are the newest ones.
    const auto& entrees = Journal_.Entrees();
    for (auto i = static_cast<std::size_t>(ListeCompilations->topLevelItemCount()); i < entrees.size(); ++i) {
        QTreeWidgetItem* ligne = Ligne(entrees[i]);
        ListeCompilations->addTopLevelItem(ligne);
        // Findings spread over the whole row; the build's are shown open.
        for (int j = 0; j < ligne->childCount(); ++j)
            ligne->child(j)->setFirstColumnSpanned(true);
        ligne->setExpanded(true);
    }
    const int nombre = ListeCompilations->topLevelItemCount();
    if (nombre > 0) {
        QTreeWidgetItem* derniere = ListeCompilations->topLevelItem(nombre - 1);
        ListeCompilations->setCurrentItem(derniere);
        ListeCompilations->scrollToItem(derniere);
    }
    SelectionChange();
}

void TFiche_Journal::SelectionChange()
{
    const QList<QTreeWidgetItem*> choisies = ListeCompilations->selectedItems();
    BoutCopier->setEnabled(!choisies.isEmpty());
    if (choisies.isEmpty())
        SortieCompilation->setPlainText(ListeCompilations->topLevelItemCount() == 0 ? TexteVide : QString());
    else
        SortieCompilation->setPlainText(choisies.front()->data(DateHeure, Texte).toString());
}

void TFiche_Journal::BoutCopierClick()
{
    const QList<QTreeWidgetItem*> choisies = ListeCompilations->selectedItems();
    if (!choisies.isEmpty())
        QGuiApplication::clipboard()->setText(choisies.front()->data(DateHeure, Texte).toString());
}

void TFiche_Journal::LigneActivee(const QTreeWidgetItem* ligne)
{
    if (!ligne || !ligne->parent() || ligne->data(DateHeure, Fichier).toString().isEmpty())
        return;
    emit ConstatOuvert(ligne->data(DateHeure, Fichier).toString(), ligne->data(DateHeure, NumeroLigne).toInt(),
                       ligne->data(DateHeure, NumeroColonne).toInt());
}

} // namespace windows
