#pragma once
// The build journal window: the builds of this run, one row each, newest last, each with
// its located findings as rows of its own ("Ligne 12, colonne 5 : …"), and under them the
// selected build's findings, output, command, folder and outcome, to read, select and
// copy. A double-click or Enter on a finding asks for the source at that line. A window
// of its own beside the main window, not modal; "Fermer" hides it.
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace workspace {
class JournalCompilations;
} // namespace workspace

namespace windows {

class TFiche_Journal : public QWidget {
    Q_OBJECT
public:
    // Shows the builds already in the journal and follows the ones added later, each new
    // one selected. The journal is only read; it is taken as modifiable to be observed.
    TFiche_Journal(workspace::JournalCompilations& journal, QWidget* parent);

signals:
    // A finding was opened: the source (a Windows path) at that line and column (0: none).
    void ConstatOuvert(const QString& fichier, int ligne, int colonne);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreeControles();
    void DisposeControles();
    void LieControles();
    void Rafraichit();
    void SelectionChange();
    void BoutCopierClick();
    void LigneActivee(const QTreeWidgetItem* ligne);

    const workspace::JournalCompilations& Journal_;
    QTreeWidget* ListeCompilations = nullptr;
    QPlainTextEdit* SortieCompilation = nullptr;
    QPushButton* BoutCopier = nullptr;
    QPushButton* BoutFermer = nullptr;
    bool dejaMontre_ = false;
};

} // namespace windows
