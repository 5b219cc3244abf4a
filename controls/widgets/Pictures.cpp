#include "controls/widgets/Pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace controls {

namespace {

// A small window: frame, title bar, and a dark area for its contents.
QIcon ProgramPicture()
{
    static const QIcon icon = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setPen(QColor(40, 40, 40));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(1, 2, 13, 11);
        p.fillRect(2, 3, 12, 3, QColor(0, 0, 160));
        p.fillRect(4, 8, 8, 3, QColor(120, 120, 120));
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace

QIcon FolderPicture(const QStyle* style, FolderKind kind)
{
    return style->standardIcon(kind == FolderKind::Closed ? QStyle::SP_DirClosedIcon
                                                          : QStyle::SP_DirOpenIcon);
}

QIcon GlyphPicture(const QStyle* style, Glyph glyph)
{
    switch (glyph) {
    case Glyph::Folder: return style->standardIcon(QStyle::SP_DirClosedIcon);
    case Glyph::Program: return ProgramPicture();
    case Glyph::Document: break;
    }
    return style->standardIcon(QStyle::SP_FileIcon);
}

QIcon DrivePicture(const QStyle* style, platform::DriveType type)
{
    switch (type) {
    case platform::DriveType::Removable: return style->standardIcon(QStyle::SP_DriveFDIcon);
    case platform::DriveType::Remote: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case platform::DriveType::CdRom: return style->standardIcon(QStyle::SP_DriveCDIcon);
    default: break;
    }
    return style->standardIcon(QStyle::SP_DriveHDIcon);
}

} // namespace controls
