#pragma once
// The keys that press "Exécuter" (and "Annuler" while a build runs), and its hints with
// them named: "Exécution des modules choisis (Ctrl+B ou F9)".
#include <QKeySequence>
#include <QList>
#include <QString>

namespace windows {

QList<QKeySequence> TouchesExecuter();

// The hint followed by the keys in brackets; during a build Escape is named too, which
// cancels it as well.
QString AvecTouchesExecuter(const QString& bulle, bool pendantBuild);

} // namespace windows
