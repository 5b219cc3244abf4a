#pragma once
// The build journal window: the builds of this run, one row each, newest last, and under
// them the selected build's command, folder, outcome and compiler output, to read, select
// and copy. A window of its own beside the main window, not modal; "Fermer" hides it.
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreeControles();
    void DisposeControles();
    void LieControles();
    void Rafraichit();
    void SelectionChange();
    void BoutCopierClick();

    const workspace::JournalCompilations& Journal_;
    QTreeWidget* ListeCompilations = nullptr;
    QPlainTextEdit* SortieCompilation = nullptr;
    QPushButton* BoutCopier = nullptr;
    QPushButton* BoutFermer = nullptr;
    bool dejaMontre_ = false;
};

} // namespace windows
