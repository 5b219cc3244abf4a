#pragma once
// The listening end of the instance channel: a running Tavren receives there the files
// that a later `tavren FICHIER` hands on (windows/ClientInstance.h). Only a process of
// the same user is heard; a message that is too long, not UTF-8 or holds a NUL is
// dropped, as is a connection silent for five seconds.
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace windows {

class ServeurInstance : public QObject {
    Q_OBJECT
public:
    explicit ServeurInstance(QObject* parent = nullptr);

    // Listens at `chemin` (an absolute socket path), readable by this user only. A
    // socket left there by a Tavren that has gone is replaced. False, and nothing
    // listens, when the path is empty, when a Tavren answers there already, or when
    // the socket cannot be made.
    bool Ecoute(const QString& chemin);
    bool EnEcoute() const { return serveur_.isListening(); }

signals:
    // A file handed on by another run, as that run gave it: a path, nothing else.
    void FichierRecu(const QString& fichier);

private:
    void NouvellesConnexions();
    void Lit(QLocalSocket* client, QByteArray& recu);

    QLocalServer serveur_;
};

} // namespace windows
