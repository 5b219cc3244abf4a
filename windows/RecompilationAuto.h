#pragma once
// "Recompiler à chaque enregistrement" in the main window: the choice (a checkable action
// in the file list's menu and on Ctrl+R, remembered in Tavren.ini), the watch of the
// selected source while it is on, and a build asked for on each save made by another
// program. Saves are told apart by workspace::SurveillanceSource; the main window runs
// the builds it is asked for, one at a time.
#include "windows/Veilleur.h"

#include <QObject>
#include <memory>
#include <string>

class QAction;
class QTimer;
class QWidget;

namespace workspace {
class SurveillanceSource;
} // namespace workspace

namespace windows {

class RecompilationAuto : public QObject {
    Q_OBJECT
public:
    // The action is added to `fenetre`, so that its shortcut works in the whole window.
    explicit RecompilationAuto(QWidget* fenetre);
    ~RecompilationAuto() override;

    QAction* Action() const { return action_; }
    bool Activee() const;
    // Sets the choice without a signal (the start, from the settings).
    void Active(bool oui);
    // The selected source (a full Windows path, "" for none): the watch follows it.
    void Cible(const std::string& fichier);
    // A build of the source starts: the bytes it reads are the last seen.
    void CompilationLancee();

signals:
    // The user turned the choice on or off.
    void Basculee(bool oui);
    // The watched source was saved: a build is asked for.
    void Enregistree();

private:
    void Suit();
    void Arme();

    QAction* action_ = nullptr;
    QTimer* echeance_ = nullptr;
    std::string fichier_;
    std::unique_ptr<workspace::SurveillanceSource> surveillance_;
    VeilleSuivie veille_;
};

} // namespace windows
