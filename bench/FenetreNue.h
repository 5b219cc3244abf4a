#pragma once
// A bare window the size of the main window holding the same kinds and number of
// standard widgets (27), with no logic: what Qt alone costs to start and show.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStringListModel>
#include <QWidget>

namespace bench {

inline void RemplitFenetreNue(QWidget& fenetre)
{
    QStringList noms;
    for (int i = 0; i < 40; ++i)
        noms << QStringLiteral("Objet%1.xml").arg(i);
    fenetre.setFixedSize(477, 553);
    for (int i = 0; i < 5; ++i)
        new QLabel(QStringLiteral("Texte"), &fenetre);
    for (int i = 0; i < 3; ++i)
        (new QFrame(&fenetre))->setFrameStyle(QFrame::Panel | QFrame::Raised);
    for (int i = 0; i < 2; ++i)
        (new QComboBox(&fenetre))->addItems({"c: []", "d: []"});
    for (int i = 0; i < 3; ++i) {
        auto* vue = new QListView(&fenetre);
        vue->setModel(new QStringListModel(noms, vue));
    }
    for (int i = 0; i < 5; ++i)
        new QPushButton(QStringLiteral("Bouton"), &fenetre);
    for (int i = 0; i < 2; ++i)
        new QRadioButton(QStringLiteral("Choix"), &fenetre);
    for (int i = 0; i < 2; ++i)
        new QGroupBox(QStringLiteral("Groupe"), &fenetre);
    for (int i = 0; i < 2; ++i)
        new QCheckBox(QStringLiteral("Case"), &fenetre);
    auto* barre = new QStatusBar(&fenetre);
    barre->addWidget(new QLabel(QStringLiteral("Fichier")));
    barre->addWidget(new QLabel(QStringLiteral("Non sélectionné")));
}

} // namespace bench
