#include "windows/Boites.h"
#include "windows/TFich_Options.h"
#include "windows/TFiche_Choix.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(windows::TitreApplication));
    QApplication::setDesktopFileName(QStringLiteral("tavren"));

    // Qt's own texts (context menus, standard buttons) in French.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction);

    // The main window is shown while it is created; the Options window comes after, hidden.
    windows::TFiche_Choix Fiche_Choix;
    QObject::connect(&Fiche_Choix, &windows::TFiche_Choix::Fermee, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    Fiche_Choix.show();
    windows::TFich_Options Fich_Options(&Fiche_Choix);
    Fiche_Choix.SetFichOptions(&Fich_Options);
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}
