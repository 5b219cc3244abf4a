#pragma once
// The small pictures of the pickers: the style's own folder, file and drive pictures,
// and a program picture drawn here (the styles have none).
#include "controls/models/DirectoryModel.h"
#include "controls/models/FileListing.h"
#include "platform/Drives.h"

#include <QIcon>

class QStyle;

namespace controls {

QIcon FolderPicture(const QStyle* style, FolderKind kind);
QIcon GlyphPicture(const QStyle* style, Glyph glyph);
QIcon DrivePicture(const QStyle* style, platform::DriveType type);

} // namespace controls
