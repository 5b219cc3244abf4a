#include "windows/ServeurInstance.h"

#include "platform/SocketPeer.h"
#include "windows/ProtocoleInstance.h"

#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>
#include <memory>

namespace windows {

namespace {

constexpr int DelaiClientMs = 5000;
constexpr int DelaiEssaiMs = 500;

} // namespace

ServeurInstance::ServeurInstance(QObject* parent) : QObject(parent)
{
    serveur_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&serveur_, &QLocalServer::newConnection, this, &ServeurInstance::NouvellesConnexions);
}

bool ServeurInstance::Ecoute(const QString& chemin)
{
    if (chemin.isEmpty())
        return false;
    // Asked first: listening with a restricted mode makes the socket aside and renames
    // it into place, which would take the name from a Tavren that still answers there.
    QLocalSocket essai;
    essai.connectToServer(chemin);
    if (essai.waitForConnected(DelaiEssaiMs))
        return false;
    // A socket left by a Tavren that has gone.
    QLocalServer::removeServer(chemin);
    return serveur_.listen(chemin);
}

void ServeurInstance::NouvellesConnexions()
{
    while (QLocalSocket* client = serveur_.nextPendingConnection()) {
        if (!platform::PeerIsCurrentUser(static_cast<std::intptr_t>(client->socketDescriptor()))) {
            client->abort();
            client->deleteLater();
            continue;
        }
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        auto* delai = new QTimer(client);
        delai->setSingleShot(true);
        connect(delai, &QTimer::timeout, client, &QLocalSocket::abort);
        delai->start(DelaiClientMs);
        auto recu = std::make_shared<QByteArray>();
        connect(client, &QLocalSocket::readyRead, this, [this, client, recu] { Lit(client, *recu); });
    }
}

void ServeurInstance::Lit(QLocalSocket* client, QByteArray& recu)
{
    recu += client->readAll();
    if (recu.size() < 4)
        return;
    const quint32 taille = qFromBigEndian<quint32>(recu.constData());
    if (taille > TailleMaxFichierTransmis || static_cast<quint32>(recu.size()) > 4 + taille) {
        client->abort();
        return;
    }
    if (static_cast<quint32>(recu.size()) < 4 + taille)
        return;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString fichier = utf8.decode(recu.sliced(4));
    if (utf8.hasError() || fichier.contains(QChar(0))) {
        client->abort();
        return;
    }
    client->write(&AccuseReception, 1);
    client->flush();
    client->disconnectFromServer();
    // Acted on once the answer is gone: what the file leads to may open a box.
    QTimer::singleShot(0, this, [this, fichier] { emit FichierRecu(fichier); });
}

} // namespace windows
