// "Nouveau Dossier" through a real click, with the text-input dialog answered as a user would.
#include "FenetreTest.h"
#include "support/ReponsesBoites.h"
#include "windows/TFiche_Choix.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace testsupport;

// Each test gets fresh temporary drives from init and writes a settings file naming only the
// destination. It then clicks BoutNewDir while a ReponsesBoites answers the name prompt from its
// saisies queue and records each box it shows in vues.
class NouveauDossierTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDrives> lecteurs;

    std::string DossierDest(QWidget* f) { return Controle<controls::TDirectoryListBox>(f, "DossierDest")->Directory(); }

    // The main window with its destination list in `destination` (made first).
    std::unique_ptr<windows::TFiche_Choix> Ouvre(const std::string& destination)
    {
        lecteurs->MakeDir(destination);
        const std::string ligne = "Destination=" + destination;
        EcritReglages(*lecteurs, {"[Dossiers]", ligne.c_str()});
        // The settings are written before the window is built, so it opens already showing
        // `destination`, as annulerNeChangeRien checks when nothing else happens.
        auto f = std::make_unique<windows::TFiche_Choix>();
        f->show();
        return f;
    }

    static void NouveauDossier(QWidget* f)
    {
        QTest::mouseClick(Controle<QPushButton>(f, "BoutNewDir"), Qt::LeftButton);
    }

private slots:
    // New drives for each test, so a folder made by one test is never there for the next.
    void init() { lecteurs = std::make_unique<TempDrives>("cd"); }
    void cleanup() { lecteurs.reset(); }

    void sceneryCreeLesDeuxSousDossiersEtEntreDansScenery()
    {
        // No mode button is clicked: the typed name gets both a Scenery and a Texture subfolder,
        // and the list moves into Scenery rather than into the new folder itself.
        auto f = Ouvre("D:\\Addon");
        ReponsesBoites boites;
        // The one queued answer is used by the name prompt; a count of one box afterwards shows
        // that no error or other box followed.
        boites.saisies.push_back(QStringLiteral("Pont"));
        NouveauDossier(f.get());
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(boites.vues[0].titre, QStringLiteral("Création d'un nouveau dossier"));
        QCOMPARE(boites.vues[0].texte, QStringLiteral("Nom du dossier : "));
        QCOMPARE(DossierDest(f.get()), std::string("D:\\Addon\\Pont\\Scenery"));
        QVERIFY(lecteurs->Exists("D:\\Addon\\Pont\\Texture"));
        QCOMPARE(Panneau(f.get(), 1), QStringLiteral("Sélectionné"));
    }

    void standardALaRacine()
    {
        auto f = Ouvre("D:\\");
        // With "Std" chosen, only the typed folder is made, with no Scenery under it, and the list
        // enters that folder.
        QTest::mouseClick(Controle<QRadioButton>(f.get(), "Std"), Qt::LeftButton);
        ReponsesBoites boites;
        boites.saisies.push_back(QStringLiteral(" Pont "));
        NouveauDossier(f.get());
        // The leading blank is part of the name; trailing blanks fall away as Windows
        // paths drop them.
        QCOMPARE(DossierDest(f.get()), std::string("D:\\ Pont"));
        QVERIFY(lecteurs->Exists("D:\\ Pont"));
        QVERIFY(!lecteurs->Exists("D:\\ Pont\\Scenery"));
    }

    void annulerNeChangeRien()
    {
        auto f = Ouvre("D:\\Addon");
        ReponsesBoites boites;
        // A nullopt answer is the prompt cancelled: one box is seen, no folder is made and the
        // list stays where it was.
        boites.saisies.push_back(std::nullopt);
        NouveauDossier(f.get());
        QCOMPARE(boites.vues.size(), std::size_t(1));
        QCOMPARE(DossierDest(f.get()), std::string("D:\\Addon"));
        QVERIFY(std::filesystem::is_empty(lecteurs->Posix("D:\\Addon")));
    }

    void nomExistantDonneLaBoiteErreur()
    {
        // The name is taken before the window opens, so creating it fails and a second box, the
        // error, is recorded after the prompt.
        lecteurs->MakeDir("D:\\Addon\\Pont");
        auto f = Ouvre("D:\\Addon");
        ReponsesBoites boites;
        boites.saisies.push_back(QStringLiteral("Pont"));
        NouveauDossier(f.get());
        QCOMPARE(boites.vues.size(), std::size_t(2));
        QCOMPARE(boites.vues[1].titre, QStringLiteral("Erreur"));
        QCOMPARE(boites.vues[1].texte, QStringLiteral("Impossible de créer le nouveau dossier !!"));
        QCOMPARE(DossierDest(f.get()), std::string("D:\\Addon"));
    }
};

QTEST_MAIN(NouveauDossierTest)
#include "NouveauDossierTest.moc"
