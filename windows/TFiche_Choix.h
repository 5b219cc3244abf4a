#pragma once
// The main window: source pickers on the left, destination pickers on the right, the
// action buttons and the choice of steps below, a two-panel status bar. It owns the
// working state and the compiler folder, and it is the window the actions work through.
#include "windows/Veilleur.h"
#include "workspace/ActionExecuter.h"
#include "workspace/EtatCourant.h"
#include "workspace/InterfaceFenetre.h"
#include "workspace/JournalCompilations.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;

namespace controls {
class TDriveComboBox;
class TDirectoryListBox;
class TFileListBox;
} // namespace controls

namespace windows {

class RecompilationAuto;
class TFich_Options;
class TFiche_Journal;

class TFiche_Choix : public QWidget, public workspace::InterfaceFenetre {
    Q_OBJECT
public:
    explicit TFiche_Choix(QWidget* parent = nullptr);
    ~TFiche_Choix() override;

    // Starts reading, on a thread of its own, the source folder the window will show at
    // its start, so that the read and the building of the window share the time. For
    // the program's start, before the application is made.
    static void LitDossierSourceEnAvance();

    // The Options window, shown by "Options" and disabled during a build; its "OK" hands
    // the compiler folder over (SetDossierComp).
    void SetFichOptions(TFich_Options* options);

    const std::string& DossierComp() const { return DossierComp_; }
    // Takes the compiler folder chosen in Options, and gets Wine ready for it.
    void SetDossierComp(const std::string& dossier);
    const workspace::JournalCompilations& Journal() const { return Journal_; }
    // Shows the build journal (made on first use), in front.
    void OuvreJournal();
    const workspace::EtatCourant& Etat() const { return EtatCourant_; }
    // "Ouvrir avec Tavren": the window comes to the front, the source pickers move to
    // the named file's folder and the file is selected and stored as a click does
    // (workspace/FichierDemande.h says what the text may be; the pickers move the
    // working folder, so a relative path is made absolute before, FichierATransmettre).
    // A file that cannot be reached is said in the application's error box and nothing
    // else changes. During a build the file is taken once the build has ended.
    void OuvreFichier(const QString& fichier);
    // A build is under way (its compiler runs).
    bool EnCompilation() const { return etat_ != EtatFenetre::Repos; }

    // InterfaceFenetre
    std::string DossierSourceCourant() const override;
    std::string DossierDestCourant() const override;
    void DeplaceDossierDest(const std::string& dossier) override;
    bool TypeScenery() const override;
    void Panneau(int index, const std::string& texte) override;
    void BoiteErreur(const std::string& message, const std::string& details) override;
    std::optional<std::string> DemandeTexte(const std::string& titre, const std::string& invite) override;
    void CompilationEnCours(bool enCours) override;

signals:
    // The window has closed after saving the working state: the application ends.
    void Fermee();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void CreeControles();
    void LieControles();
    void FormShow();
    void AuPremierPlan();
    void ListFichiersClick();
    // Moves the source pickers to a source file (a full Windows path), selects it and
    // stores it as a click does.
    void ChoisitSource(const std::string& fichier);
    // F5: both folder lists, and the file list, read again.
    void Relit();
    void BoutCompileClick();
    // Starts a build of the selected source with the ticked steps, as "Exécuter" does.
    void LanceCompilation();
    // A save of the watched source asks for a build; it starts once the window is free
    // (no build, no dialog), one for however many saves came meanwhile.
    void DemandeRecompilation();
    void RecompileSiLibre();
    // The title says whether each save rebuilds.
    void MontreRecompilation();
    // A finding of the journal opened: the source in the editor at that line.
    void OuvreALaLigne(const QString& fichier, int ligne, int colonne);
    // The build's events, from Qt's watchers and its timer; Suit after each.
    void Etape(void (workspace::ActionExecuter::*evenement)());
    // After each step of the build: the watchers follow what it waits on, and once it has
    // ended the window is at rest again (and closes, or takes a file handed over).
    void Suit();
    void Annule();
    // What may be used follows the window's state.
    void AppliqueEtat();
    void BoutEditClick();
    void BoutOptionsClick();
    void BoutNewDirClick();
    void CheckCompilClick();
    void CheckCopyClick();

    QLabel* Titre = nullptr;
    QFrame* PanelSource = nullptr;
    QLabel* Source = nullptr;
    controls::TDriveComboBox* LecteurSource = nullptr;
    controls::TDirectoryListBox* DossierSource = nullptr;
    controls::TFileListBox* ListFichiers = nullptr;
    QPushButton* BoutQuit = nullptr;
    QFrame* PanelDest = nullptr;
    QLabel* Dest = nullptr;
    controls::TDriveComboBox* LecteurDest = nullptr;
    controls::TDirectoryListBox* DossierDest = nullptr;
    QPushButton* BoutNewDir = nullptr;
    QRadioButton* Scn = nullptr;
    QRadioButton* Std = nullptr;
    QGroupBox* ChoiX_Dos = nullptr;
    QPushButton* BoutCompile = nullptr;
    QPushButton* BoutEdit = nullptr;
    QPushButton* BoutOptions = nullptr;
    QGroupBox* Choix_Proc = nullptr;
    QCheckBox* CheckCompil = nullptr;
    QCheckBox* CheckCopy = nullptr;
    QFrame* Panel_Proc = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* Panneaux[2] = {nullptr, nullptr};

    TFich_Options* Fich_Options = nullptr;
    TFiche_Journal* Fiche_Journal = nullptr;
    RecompilationAuto* Recompilation = nullptr;

    workspace::EtatCourant EtatCourant_;
    workspace::JournalCompilations Journal_;
    std::string DossierComp_;
    bool montree_ = false;

    // At rest; a build's compiler running; the same with the window to close once it ends.
    enum class EtatFenetre { Repos, Compilation, Fermeture };
    EtatFenetre etat_ = EtatFenetre::Repos;
    std::unique_ptr<workspace::ActionExecuter> execution_;
    // Qt's watchers of the compiler's end and output and of the work beside it, and the
    // timer of the checks.
    VeilleSuivie veilleFin_;
    VeilleSuivie veilleSortie_;
    VeilleSuivie veilleAnnexe_;
    QTimer* echeance_ = nullptr;
    QString panneauAvantBuild_;
    // A build asked for by a save, not started yet; looked at again when a dialog closes.
    bool recompilationDemandee_ = false;
    QTimer* attenteDialogue_ = nullptr;
    // The journal's size when the build started: a larger one at its end has its entry.
    std::size_t entreesAvant_ = 0;
    // A file handed over (OuvreFichier) during a build, taken when it ends.
    std::optional<QString> fichierEnAttente_;
};

} // namespace windows
