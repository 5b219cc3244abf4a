#include "windows/NotificationBureau.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>

#include <deque>
#include <utility>

namespace windows {

namespace {

const QString kConnexion = QStringLiteral("tavren_notifications");

struct Notification {
    QString resume;
    QString detail;
};

// The notifications not sent yet. One task of the pool at a time sends them, in order,
// over one connection, which it alone touches.
struct FileNotifications {
    QMutex verrou;
    std::deque<Notification> attente;
    bool envoiEnCours = false;
    QString adresseConnexion; // the bus the connection reaches, "" when there is none
};

FileNotifications& File()
{
    static FileNotifications file;
    return file;
}

// A path as a D-Bus address value: bytes other than letters, digits and "-_/.\*" are
// written %XX.
QString ValeurAdresse(const QString& chemin)
{
    QByteArray valeur;
    for (const char c : chemin.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            QByteArrayView("-_/.\\*").contains(c))
            valeur += c;
        else
            valeur += '%' + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return QString::fromLatin1(valeur);
}

// The session bus's address as the desktop gives it, or "". Without one, libdbus would
// start a bus of its own (autolaunch): a notification is not worth that.
QString AdresseSession()
{
    if (QString adresse = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); !adresse.isEmpty())
        return adresse;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return {};
    return QStringLiteral("unix:path=") + ValeurAdresse(runtime + QStringLiteral("/bus"));
}

void Envoie(const Notification& notification, QString& adresseConnexion)
{
    const QString adresse = AdresseSession();
    if (adresse.isEmpty())
        return;
    QDBusConnection bus(kConnexion);
    if (adresse != adresseConnexion || !bus.isConnected()) {
        QDBusConnection::disconnectFromBus(kConnexion);
        bus = QDBusConnection::connectToBus(adresse, kConnexion);
        adresseConnexion = adresse;
    }
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(kConnexion);
        adresseConnexion.clear();
        return;
    }
    QDBusMessage appel = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    appel << QStringLiteral("Tavren") << 0u << QStringLiteral("tavren") << notification.resume << notification.detail
          << QStringList() << QVariantMap() << -1;
    // The answer (the notification's number, or an error when no service is there) is
    // of no use: it is not waited for.
    const QDBusPendingCall envoi = bus.asyncCall(appel);
    Q_UNUSED(envoi);
}

} // namespace

void EnvoieNotification(const QString& resume, const QString& detail)
{
    FileNotifications& file = File();
    QMutexLocker verrou(&file.verrou);
    file.attente.push_back({resume, detail});
    if (file.envoiEnCours)
        return;
    file.envoiEnCours = true;
    QThreadPool::globalInstance()->start([&file] {
        QMutexLocker verrou(&file.verrou);
        while (!file.attente.empty()) {
            const Notification notification = std::move(file.attente.front());
            file.attente.pop_front();
            verrou.unlock();
            Envoie(notification, file.adresseConnexion);
            verrou.relock();
        }
        file.envoiEnCours = false;
    });
}

} // namespace windows
