#include "windows/Veilleur.h"

#ifdef _WIN32
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif

namespace windows {

std::unique_ptr<QObject> Veille(platform::Waitable objet, QObject* contexte, std::function<void()> quand)
{
    if (objet == platform::NoWaitable)
        return nullptr;
#ifdef _WIN32
    auto veilleur = std::make_unique<QWinEventNotifier>(objet);
    QObject::connect(veilleur.get(), &QWinEventNotifier::activated, contexte, std::move(quand));
#else
    auto veilleur = std::make_unique<QSocketNotifier>(objet, QSocketNotifier::Read);
    QObject::connect(veilleur.get(), &QSocketNotifier::activated, contexte, std::move(quand));
#endif
    return veilleur;
}

void VeilleSuivie::Suit(platform::Waitable objet, QObject* contexte, const std::function<void()>& quand)
{
    if (objet == objet_ && (veilleur_ || objet == platform::NoWaitable))
        return;
    Lache();
    objet_ = objet;
    veilleur_ = Veille(objet, contexte, quand);
}

void VeilleSuivie::Lache()
{
    objet_ = platform::NoWaitable;
    if (veilleur_) {
        // Off at once: the object it watched may be closed already, and its number reused.
#ifdef _WIN32
        static_cast<QWinEventNotifier*>(veilleur_.get())->setEnabled(false);
#else
        static_cast<QSocketNotifier*>(veilleur_.get())->setEnabled(false);
#endif
        // It may be the very watcher whose signal is being handled.
        veilleur_->blockSignals(true);
        veilleur_.release()->deleteLater();
    }
}

} // namespace windows
