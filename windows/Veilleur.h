#pragma once
// Qt's watcher of one of the system's waitables, chosen for the system: a socket notifier
// on a descriptor (POSIX), an event notifier on a handle (Windows). The one place in the
// windows where the two systems differ.
#include "platform/Waitable.h"

#include <QObject>
#include <functional>
#include <memory>

namespace windows {

// Calls `quand` each time `objet` is ready, until destroyed (on the owner's thread).
// Null for NoWaitable.
std::unique_ptr<QObject> Veille(platform::Waitable objet, QObject* contexte, std::function<void()> quand);

// A watch on whatever a source of events exposes now (an object that may change, or
// become NoWaitable, after each of its events).
class VeilleSuivie {
public:
    VeilleSuivie() = default;
    VeilleSuivie(const VeilleSuivie&) = delete;
    VeilleSuivie& operator=(const VeilleSuivie&) = delete;
    ~VeilleSuivie() { Lache(); }

    // Watches `objet` from now on (nothing for NoWaitable); the same object keeps its watcher.
    void Suit(platform::Waitable objet, QObject* contexte, const std::function<void()>& quand);
    // Stops watching, even from inside the watcher's own signal.
    void Lache();

private:
    platform::Waitable objet_ = platform::NoWaitable;
    std::unique_ptr<QObject> veilleur_;
};

} // namespace windows
