#pragma once
// The folder list: the root and ancestors of its folder, the folder, its sub-folders.
// A single click only highlights; double-click or Enter moves. Behaviour in
// DirectoryModel.
#include "controls/models/DirectoryModel.h"

#include <QListView>

#include <string>

namespace controls {

class TDriveComboBox;
class TFileListBox;
class RowModel;
class RowDelegate;

class TDirectoryListBox : public QListView {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // The FileList link (nullptr unlinks); the file list reads this folder at once.
    void SetFileList(TFileListBox* list);
    // Set by TDriveComboBox::SetDirList.
    void SetDriveCombo(TDriveComboBox* box);

    // Absolute, never empty, no trailing '\' but at a root, in the case entered.
    std::string Directory() const;
    // Empty or the same path does nothing. Throws workspace::EchecDossier and changes
    // nothing when the folder cannot be entered.
    void SetDirectory(const std::string& path);
    void SetItemHeight(int pixels);

    DirectoryModel& Model() { return model_; }

signals:
    void DirectoryChanged();
    // A move the user asked for (double-click, Enter) could not be made.
    void EchecDossier(const QString& message);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Open(int row);
    void Moved();

    DirectoryModel model_;
    RowModel* rows_;
    RowDelegate* delegate_;
};

} // namespace controls
