#include "windows/AnnonceFin.h"

#include "windows/NotificationBureau.h"

#include <QApplication>
#include <QWidget>

namespace windows {

void AnnonceFin(QWidget& fenetre, const QString& resume, const QString& detail)
{
    // Any of Tavren's windows counts (the main window, the journal, the Options window):
    // the user is looking at the program.
    if (QApplication::activeWindow())
        return;
    QApplication::alert(fenetre.window());
    EnvoieNotification(resume, detail);
}

} // namespace windows
