#pragma once
// The small pictures of the pickers: Qt's own folder, file and drive pictures, and a
// program picture drawn here (Qt has none).
#include "controls/models/DirectoryModel.h"
#include "controls/models/FileListing.h"
#include "platform/Drives.h"

#include <QIcon>
#include <QStyle>

namespace controls {

// Qt's built-in picture `name` ("dirclosed", "standardbutton-close"...) at every size it
// has, read from Qt's resources and never looked for in the desktop's icon theme; the
// style's `fallback` when this Qt has no such picture. Made once per run.
QIcon BuiltInPicture(const char* name, QStyle::StandardPixmap fallback, const QStyle* style);

QIcon FolderPicture(const QStyle* style, FolderKind kind);
QIcon GlyphPicture(const QStyle* style, Glyph glyph);
QIcon DrivePicture(const QStyle* style, platform::DriveType type);

} // namespace controls
