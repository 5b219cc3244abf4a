// Where Qt has no D-Bus (Windows): the window's alert is the only word.
#include "windows/NotificationBureau.h"

namespace windows {

void EnvoieNotification(const QString&, const QString&) {}

} // namespace windows
