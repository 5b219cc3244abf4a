// The bare window of FenetreNue.h as a program of its own, for whole-process start-up
// timings beside Tavren (map_harness).
#include "FenetreNue.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget fenetre;
    bench::RemplitFenetreNue(fenetre);
    fenetre.show();
    return app.exec();
}
