#include "controls/widgets/RowDelegate.h"

#include "controls/widgets/RowModel.h"

#include <QPainter>

namespace controls {

namespace {
constexpr int IndentStep = 8;
}

RowDelegate::RowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void RowDelegate::SetItemHeight(int pixels)
{
    height_ = pixels > 0 ? pixels : 1;
    emit sizeHintChanged(QModelIndex());
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += index.data(RowModel::IndentRole).toInt() * IndentStep;
    size.setHeight(height_);
    return size;
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    int indent = index.data(RowModel::IndentRole).toInt();
    if (indent == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem shifted(option);
    shifted.rect.setLeft(option.rect.left() + indent * IndentStep);
    QStyledItemDelegate::paint(painter, shifted, index);
}

} // namespace controls
