// The instance channel on its own: what the listening end accepts and drops, how it
// takes over a socket left behind, and the sending end's answers.
#include "support/TempDrives.h"
#include "windows/ClientInstance.h"
#include "windows/ProtocoleInstance.h"
#include "windows/ServeurInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;
using windows::ServeurInstance;

// Each test gets its own temporary folder, and the channel's socket is the file "canal" inside it,
// so servers from different tests never share a name.
class ServeurInstanceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> dossier;
    QString Chemin() const { return QString::fromStdString(dossier->Str() + "/canal"); }

    // Frames a message as a 4-byte big-endian length followed by the bytes: "/a/b.xml", 8 bytes,
    // becomes 00 00 00 08 and then the name, 12 bytes in all.
    static QByteArray Message(const QByteArray& texte)
    {
        char taille[4];
        qToBigEndian<quint32>(static_cast<quint32>(texte.size()), taille);
        return QByteArray(taille, 4) + texte;
    }

    // Sends the bytes in the given pieces; returns what came back before the server
    // closed the connection (or nothing after five seconds).
    QByteArray Envoie(const QList<QByteArray>& morceaux)
    {
        QLocalSocket client;
        client.connectToServer(Chemin());
        if (!client.waitForConnected(2000))
            return "<pas de connexion>";
        for (const QByteArray& morceau : morceaux) {
            client.write(morceau);
            client.flush();
            // The 20 ms pause between writes makes the pieces likely to arrive separately, so the
            // server has to join a message it receives in parts.
            QTest::qWait(20);
        }
        QByteArray recu;
        // Reads on each poll because the server may answer before it closes; the two marker
        // strings returned on failure can never equal a real answer, so a failed comparison shows
        // what happened.
        const bool ferme = QTest::qWaitFor(
            [&] {
                recu += client.readAll();
                return client.state() == QLocalSocket::UnconnectedState;
            },
            7000);
        // A last readAll picks up bytes that came in between the final poll and the close being
        // seen.
        return ferme ? recu + client.readAll() : QByteArray("<jamais fermée>");
    }

    // TransmetFichier blocks until answered: run it beside the server's event loop.
    static bool Transmet(const QString& chemin, const QString& fichier)
    {
        // TransmetFichier runs on another thread while qWaitFor keeps this thread's event loop
        // turning, which the server living here needs in order to accept and answer.
        auto resultat = std::async(std::launch::async, [=] { return windows::TransmetFichier(chemin, fichier); });
        const bool fini = QTest::qWaitFor(
            [&] { return resultat.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 15000);
        // If the 15 seconds ran out, get() still waits for the thread to finish, and the result
        // counts as a failure.
        return resultat.get() && fini;
    }

private slots:
    void init() { dossier = std::make_unique<TempDir>(); }
    void cleanup() { dossier.reset(); }

    void messages_data()
    {
        QTest::addColumn<QList<QByteArray>>("morceaux");
        QTest::addColumn<QString>("fichier"); // "<rien>": dropped, nothing answered
        const QString rien = QStringLiteral("<rien>");
        QTest::newRow("chemin Windows") << QList<QByteArray>{Message("C:\\Scn\\Tower.xml")} << "C:\\Scn\\Tower.xml";
        QTest::newRow("accents et blancs")
            << QList<QByteArray>{Message("/home/é/Tour Élan.xml")} << "/home/é/Tour Élan.xml";
        // The 12 bytes of "/a/b.xml" are split 2, 5 and 5: half the length header, then the rest
        // of it with 3 name bytes, then the last 5 name bytes.
        QTest::newRow("en morceaux") << QList<QByteArray>{Message("/a/b.xml").left(2), Message("/a/b.xml").mid(2, 5),
                                                          Message("/a/b.xml").mid(7)}
                                     << "/a/b.xml";
        // What looks like an option or a command reaches the window as a file name.
        QTest::newRow("une option") << QList<QByteArray>{Message("--version")} << "--version";
        QTest::newRow("une commande") << QList<QByteArray>{Message("$(reboot); rm -rf ~")} << "$(reboot); rm -rf ~";
        // One byte over TailleMaxFichierTransmis is dropped, while the next row, exactly at the
        // limit, is accepted: the two rows pin the boundary.
        QTest::newRow("trop long") << QList<QByteArray>{Message(QByteArray(windows::TailleMaxFichierTransmis + 1, 'a'))}
                                   << rien;
        QTest::newRow("taille maximale") << QList<QByteArray>{Message(
                                                QByteArray(windows::TailleMaxFichierTransmis, 'a'))}
                                         << QString(windows::TailleMaxFichierTransmis, QLatin1Char('a'));
        // Refused on the announced size alone, before the bytes that would follow.
        QTest::newRow("taille annoncée juste au-delà")
            << QList<QByteArray>{QByteArray("\x00\x00\x80\x01/a.xml", 10)} << rien;
        // The explicit size of 10 keeps all four length bytes and the six bytes of "/a.xml", zeros
        // included.
        QTest::newRow("taille annoncée démesurée")
            << QList<QByteArray>{QByteArray("\xff\xff\xff\xff/a.xml", 10)} << rien;
        // The length covers only "/a.xml"; the six bytes after it make the whole message dropped
        // rather than its first part taken.
        QTest::newRow("octets en trop") << QList<QByteArray>{Message("/a.xml") + "/b.xml"} << rien;
        QTest::newRow("pas de l'UTF-8") << QList<QByteArray>{Message("/a\xe9.xml")} << rien;
        // The explicit length keeps the NUL and what follows it; built from the literal alone, the
        // array would end at the NUL.
        QTest::newRow("un NUL") << QList<QByteArray>{Message(QByteArray("/a\0b.xml", 8))} << rien;
    }

    void messages()
    {
        QFETCH(QList<QByteArray>, morceaux);
        QFETCH(QString, fichier);
        ServeurInstance serveur;
        QVERIFY(serveur.Ecoute(Chemin()));
        QSignalSpy recus(&serveur, &ServeurInstance::FichierRecu);
        const QByteArray reponse = Envoie(morceaux);
        // A dropped message gets no byte back and a closed connection; the 50 ms wait gives a late
        // FichierRecu time to show up.
        if (fichier == QStringLiteral("<rien>")) {
            QCOMPARE(reponse, QByteArray());
            QTest::qWait(50);
            QCOMPARE(recus.count(), 0);
        } else {
            // An accepted message is answered with the single byte AccuseReception before the
            // server closes.
            QCOMPARE(reponse, QByteArray(1, windows::AccuseReception));
            QTRY_COMPARE(recus.count(), 1);
            QCOMPARE(recus.at(0).at(0).toString(), fichier);
        }
        // The server goes on listening after each.
        QVERIFY(Transmet(Chemin(), QStringLiteral("/suite.xml")));
        // The last signal is checked, since accepted rows have already emitted one for their own
        // message.
        QTRY_COMPARE(recus.isEmpty() ? QString() : recus.last().at(0).toString(), QStringLiteral("/suite.xml"));
    }

    void clientSilencieuxCongedie()
    {
        ServeurInstance serveur;
        QVERIFY(serveur.Ecoute(Chemin()));
        QElapsedTimer montre;
        montre.start();
        // Two bytes, half a length header, then silence: the server must wait at least 4 s before
        // closing, and Envoie's 7-second wait leaves it room to do so.
        QCOMPARE(Envoie({QByteArray("\0\0", 2)}), QByteArray());
        QVERIFY2(montre.elapsed() >= 4000, "dropped before its time");
    }

    void socketReserveALUtilisateur()
    {
        ServeurInstance serveur;
        QVERIFY(serveur.Ecoute(Chemin()));
        QVERIFY(serveur.EnEcoute());
        struct stat st {};
        QCOMPARE(::stat(Chemin().toUtf8().constData(), &st), 0);
        QVERIFY(S_ISSOCK(st.st_mode));
        // The socket file may carry no permission bits for the group or for others.
        QCOMPARE(st.st_mode & 077, 0u);
    }

    void ecoute()
    {
        ServeurInstance premier;
        // An empty name and a path in a missing folder both fail.
        QVERIFY(!premier.Ecoute(QString()));
        QVERIFY(!premier.Ecoute(QString::fromStdString(dossier->Str() + "/absent/canal")));
        QVERIFY(premier.Ecoute(Chemin()));
        // A second listener on a name a Tavren answers to stays quiet; the first keeps it.
        ServeurInstance second;
        // A second listener on the same name fails while the first still answers, and the
        // transmission that follows reaches the first.
        QVERIFY(!second.Ecoute(Chemin()));
        QVERIFY(!second.EnEcoute());
        QSignalSpy recus(&premier, &ServeurInstance::FichierRecu);
        QVERIFY(Transmet(Chemin(), QStringLiteral("/a.xml")));
        QTRY_COMPARE(recus.count(), 1);
    }

    void socketLaisseParUnTavrenDisparu()
    {
        // A socket bound and closed, as a killed program leaves it.
        const std::string chemin = Chemin().toStdString();
        // Bound but never listened on and left in place on close: a socket file that nobody
        // accepts on.
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        chemin.copy(adresse.sun_path, chemin.size());
        QCOMPARE(::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
        ::close(s);
        // Sending to it fails; Ecoute must then take the name over and receive files.
        QVERIFY(!windows::TransmetFichier(Chemin(), QStringLiteral("/a.xml")));
        ServeurInstance serveur;
        QVERIFY(serveur.Ecoute(Chemin()));
        QSignalSpy recus(&serveur, &ServeurInstance::FichierRecu);
        QVERIFY(Transmet(Chemin(), QStringLiteral("/a.xml")));
        QTRY_COMPARE(recus.count(), 1);
    }

    void serveurDUnAutreUtilisateurIgnore()
    {
        if (::geteuid() != 0)
            QSKIP("écouter sous un autre utilisateur demande root");
        // "nobody" listens under the channel's name; the sender must send it nothing.
        ::chmod(dossier->Str().c_str(), 0777);
        const std::string chemin = Chemin().toStdString();
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        chemin.copy(adresse.sun_path, chemin.size());
        int pret[2];
        QCOMPARE(::pipe(pret), 0);
        // The child listens as another user and writes to the pipe only after listen, so the
        // parent cannot connect too early. It exits with 0 only if read sees end of file, that is,
        // the sender closed without sending any byte.
        const pid_t enfant = ::fork();
        QVERIFY(enfant >= 0);
        if (enfant == 0) {
            ::close(pret[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const int ecoute = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (ecoute < 0 || ::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
                ::listen(ecoute, 1) != 0)
                ::_exit(3);
            ::chmod(chemin.c_str(), 0777);
            if (::write(pret[1], "p", 1) != 1)
                ::_exit(4);
            const int client = ::accept(ecoute, nullptr, nullptr);
            char octet;
            // Exit 0 when the sender closed without sending a byte.
            ::_exit(client >= 0 && ::read(client, &octet, 1) == 0 ? 0 : 5);
        }
        ::close(pret[1]);
        char octet = 0;
        QCOMPARE(::read(pret[0], &octet, 1), 1);
        ::close(pret[0]);
        // The transmission must fail against a socket owned by another user.
        QVERIFY(!windows::TransmetFichier(Chemin(), QStringLiteral("/a.xml")));
        int etat = 0;
        // The child's exit status tells whether that sender wrote anything before closing.
        QCOMPARE(::waitpid(enfant, &etat, 0), enfant);
        QVERIFY2(WIFEXITED(etat) && WEXITSTATUS(etat) == 0, "l'autre utilisateur a reçu des octets");
    }

    void transmissionSansServeur()
    {
        // An empty channel name and a channel with no listener both fail.
        QVERIFY(!windows::TransmetFichier(QString(), QStringLiteral("/a.xml")));
        QVERIFY(!windows::TransmetFichier(Chemin(), QStringLiteral("/a.xml")));
        ServeurInstance serveur;
        QVERIFY(serveur.Ecoute(Chemin()));
        // Too long for the channel: not sent at all.
        QVERIFY(!Transmet(Chemin(), QString(windows::TailleMaxFichierTransmis + 1, QLatin1Char('a'))));
        // A listener that never answers (its event loop does not run meanwhile): the
        // sender gives up within seconds and says so.
        QElapsedTimer montre;
        montre.start();
        // Called directly on this thread, so the server's event loop does not run during the call
        // and the server never answers; the sender must give up and return false within 15
        // seconds.
        QVERIFY(!windows::TransmetFichier(Chemin(), QStringLiteral("/a.xml")));
        QVERIFY(montre.elapsed() < 15000);
    }
};

QTEST_MAIN(ServeurInstanceTest)
#include "ServeurInstanceTest.moc"
