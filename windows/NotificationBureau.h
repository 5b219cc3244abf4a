#pragma once
// A desktop notification: on Linux through the session bus's notification service
// (org.freedesktop.Notifications), where Qt D-Bus is built; elsewhere nothing.
#include <QString>

namespace windows {

// Sends the notification `resume` / `detail` from "Tavren" (icon "tavren") and returns at
// once: the session bus is reached and the call made on a thread of Qt's pool, one
// notification after the other in the order asked, and no answer is waited for. Without
// a session bus (no DBUS_SESSION_BUS_ADDRESS, nor $XDG_RUNTIME_DIR/bus; no bus is ever
// started for it), or without a notification service, nothing happens and nothing is
// shown. A bus that could not be reached is tried again at the next notification.
void EnvoieNotification(const QString& resume, const QString& detail);

} // namespace windows
