#pragma once
// The program's own pictures, drawn from the SVG files compiled in as resources.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace windows {

// A picture of the resources at that size (":/pictures/<nom>.svg").
QPixmap Image(const QString& nom, QSize taille);

// A button's two pictures: the normal one and a greyed one for the disabled state.
QIcon IconeBouton(const QString& nom, int cote);

// The program's icon, at 32, 48, 64 and 72 pixels.
QIcon IconeProgramme();

} // namespace windows
