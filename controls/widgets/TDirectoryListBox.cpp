#include "controls/widgets/TDirectoryListBox.h"

#include "controls/widgets/Pictures.h"
#include "controls/widgets/RowDelegate.h"
#include "controls/widgets/RowModel.h"
#include "controls/widgets/TDriveComboBox.h"
#include "controls/widgets/TFileListBox.h"
#include "workspace/Echecs.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <array>

namespace controls {

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListView(parent)
{
    std::array<QIcon, 3> pictures = {FolderPicture(style(), FolderKind::Open),
                                     FolderPicture(style(), FolderKind::Current),
                                     FolderPicture(style(), FolderKind::Closed)};
    RowModel::Source source;
    source.count = [this] { return model_.Count(); };
    source.text = [this](int row) -> const std::string& { return model_.Row(row).text; };
    source.icon = [this, pictures](int row) {
        return pictures[static_cast<std::size_t>(model_.Row(row).kind)];
    };
    source.indent = [this](int row) { return model_.Row(row).indent; };
    rows_ = new RowModel(std::move(source), this);
    delegate_ = new RowDelegate(this);

    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    setItemDelegate(delegate_);
    setModel(rows_);

    rows_->afterReset = [this] { Moved(); };
    model_.SetListener(rows_);
    Moved();
}

void TDirectoryListBox::SetFileList(TFileListBox* list)
{
    model_.SetFileList(list ? &list->Model() : nullptr);
}

void TDirectoryListBox::SetDriveCombo(TDriveComboBox* box)
{
    if (box)
        box->SetDirList(this);
    else
        model_.SetDriveModel(nullptr);
}

std::string TDirectoryListBox::Directory() const
{
    return model_.Directory();
}

void TDirectoryListBox::SetDirectory(const std::string& path)
{
    model_.SetDirectory(path);
}

void TDirectoryListBox::SetItemHeight(int pixels)
{
    delegate_->SetItemHeight(pixels);
    setIconSize(QSize(std::min(16, pixels), std::min(16, pixels)));
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid())
        Open(at.row());
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QListView::keyPressEvent(event);
        return;
    }
    // As in a dialog, a window's default button takes Enter before the list does.
    for (QPushButton* button : window()->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            button->click();
            event->accept();
            return;
        }
    }
    if (currentIndex().isValid())
        Open(currentIndex().row());
    event->accept();
}

void TDirectoryListBox::Open(int row)
{
    try {
        model_.SetDirectory(model_.PathOf(row));
    } catch (const workspace::EchecDossier& e) {
        emit EchecDossier(QString::fromStdString(e.what()));
    }
}

void TDirectoryListBox::Moved()
{
    QModelIndex current = rows_->index(model_.CurrentRow());
    setCurrentIndex(current);
    scrollTo(current);
    emit DirectoryChanged();
}

} // namespace controls
