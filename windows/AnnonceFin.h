#pragma once
// A word to the user when a build ends while Tavren is not the program in use.
#include <QString>

class QWidget;

namespace windows {

// Called at each build's end with the main window, a summary ("Tour.bgl : Créé et
// Copié") and a body (why it failed and its first located finding, or ""). Does nothing
// while one of Tavren's windows is the active one: the journal and the status bar tell
// it. Otherwise the window asks for attention (QApplication::alert) and a desktop
// notification goes out (EnvoieNotification). Returns at once in every case.
void AnnonceFin(QWidget& fenetre, const QString& resume, const QString& detail);

} // namespace windows
