#pragma once
// The context menus of the main window's lists. On a folder list: open the folder under
// the pointer (else the list's folder) in the desktop's file manager. On the file list:
// the buttons "Editer" and "Exécuter" (or "Annuler" during a build), each as the button
// stands, pressed once the menu has closed, then the window's actions given (checkable
// choices such as "Recompiler à chaque enregistrement").
#include <QList>

class QAction;
class QPushButton;

namespace controls {
class TDirectoryListBox;
class TFileListBox;
} // namespace controls

namespace windows {

void MenuDossiers(controls::TDirectoryListBox* liste);
void MenuFichiers(controls::TFileListBox* liste, QPushButton* editer, QPushButton* executer,
                  const QList<QAction*>& choix = {});

} // namespace windows
