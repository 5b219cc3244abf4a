#include "controls/widgets/Pictures.h"

#include <QHash>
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

// The style's pictures, each made once for the run: a QIcon made anew decodes and scales
// its image again at its first paint, which every new list would pay.
QIcon StylePicture(const QStyle* style, QStyle::StandardPixmap which)
{
    static QHash<QPair<const QStyle*, int>, QIcon> made;
    auto key = qMakePair(style, static_cast<int>(which));
    auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    QIcon icon = style->standardIcon(which);
    made.insert(key, icon);
    return icon;
}

} // namespace

QIcon FolderPicture(const QStyle* style, FolderKind kind)
{
    return StylePicture(style, kind == FolderKind::Closed ? QStyle::SP_DirClosedIcon
                                                          : QStyle::SP_DirOpenIcon);
}

QIcon GlyphPicture(const QStyle* style, Glyph glyph)
{
    switch (glyph) {
    case Glyph::Folder: return StylePicture(style, QStyle::SP_DirClosedIcon);
    case Glyph::Program: return ProgramPicture();
    case Glyph::Document: break;
    }
    return StylePicture(style, QStyle::SP_FileIcon);
}

QIcon DrivePicture(const QStyle* style, platform::DriveType type)
{
    switch (type) {
    case platform::DriveType::Removable: return StylePicture(style, QStyle::SP_DriveFDIcon);
    case platform::DriveType::Remote: return StylePicture(style, QStyle::SP_DriveNetIcon);
    case platform::DriveType::CdRom: return StylePicture(style, QStyle::SP_DriveCDIcon);
    default: break;
    }
    return StylePicture(style, QStyle::SP_DriveHDIcon);
}

} // namespace controls
