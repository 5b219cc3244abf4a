// The word at a build's end: a real session bus (dbus-daemon) started by the test, with a
// notification service of the test's own that records each call; the windows made active
// or not through the offscreen platform's own activation.
#include "windows/AnnonceFin.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTest>
#include <QThreadPool>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

struct Appel {
    QString application, icone, resume, detail;
    uint remplace = 99;
    QStringList actions;
    QVariantMap indications;
    int duree = 0;
};

// The desktop's notification service as the test stands it up: it records each Notify.
class ServiceNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    std::vector<Appel> appels;

public slots:
    uint Notify(const QString& application, uint remplace, const QString& icone, const QString& resume,
                const QString& detail, const QStringList& actions, const QVariantMap& indications, int duree)
    {
        appels.push_back({application, icone, resume, detail, remplace, actions, indications, duree});
        return static_cast<uint>(appels.size());
    }
};

// A session bus of the test's own: dbus-daemon listening in a temporary folder, or at the
// socket `chemin`, ended with the test.
class BusSession {
public:
    explicit BusSession(const QString& chemin = QString())
    {
        const QString programme = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (programme.isEmpty())
            return;
        const QString ecoute = chemin.isEmpty() ? QStringLiteral("unix:dir=") + dossier_.path()
                                                : QStringLiteral("unix:path=") +
                                                      QString::fromLatin1(QUrl::toPercentEncoding(chemin, "/"));
        daemon_.start(programme, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                  QStringLiteral("--print-address"), QStringLiteral("--address=") + ecoute});
        if (!daemon_.waitForStarted())
            return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(30000)) {}
        adresse = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~BusSession()
    {
        if (service_)
            QDBusConnection::disconnectFromBus(nom_);
        daemon_.terminate();
        daemon_.waitForFinished();
    }
    // Stands the notification service up on this bus; nullptr when it cannot.
    ServiceNotifications* Service()
    {
        static int rang = 0;
        nom_ = QStringLiteral("service-test-%1").arg(++rang);
        QDBusConnection bus = QDBusConnection::connectToBus(adresse, nom_);
        service_ = std::make_unique<ServiceNotifications>();
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), service_.get(),
                                QDBusConnection::ExportAllSlots) ||
            !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
            return nullptr;
        return service_.get();
    }

    QString adresse;

private:
    QTemporaryDir dossier_;
    QProcess daemon_;
    QString nom_;
    std::unique_ptr<ServiceNotifications> service_;
};

// A bus that takes connections and never says a word, on a thread of its own; it lets go
// of them when told to (quit) or after `delai` ms.
class BusMuet : public QThread {
public:
    BusMuet(QString cheminSocket, int delai) : chemin(std::move(cheminSocket)), delai_(delai) { start(); }
    ~BusMuet() override
    {
        quit();
        wait();
    }
    bool Pret() { return pret_.tryAcquire(1, 30000) && ecoute_; }

    const QString chemin;
    QAtomicInt connexions = 0;

protected:
    void run() override
    {
        QLocalServer serveur;
        ecoute_ = serveur.listen(chemin);
        QObject::connect(&serveur, &QLocalServer::newConnection, [&] {
            while (QLocalSocket* s = serveur.nextPendingConnection()) {
                Q_UNUSED(s);
                connexions.fetchAndAddOrdered(1);
            }
        });
        QTimer::singleShot(delai_, [this] { quit(); });
        pret_.release();
        exec();
    }

private:
    int delai_;
    bool ecoute_ = false;
    QSemaphore pret_;
};

// What Qt reports (warnings, errors) while a test runs.
QStringList messagesQt;
void NoteMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        messagesQt << message;
}

const QString Resume = QStringLiteral("Tour.bgl : Créé et Copié");
const QString Detail = QStringLiteral("Ligne 12, colonne 5 : élément « Tower » inconnu");

} // namespace

class AnnonceFinTest : public QObject {
    Q_OBJECT

private:
    QWidget fenetre; // the main window
    QWidget* journal = nullptr; // one of its own windows
    QWidget autre; // a window that is not Tavren's, once hidden: another program in use

    // No window of Tavren active: the user is in another program.
    bool Ailleurs()
    {
        autre.show();
        if (!QTest::qWaitForWindowActive(&autre))
            return false;
        autre.hide();
        return QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }) && fenetre.isVisible();
    }

    // Runs the sends asked so far to their end.
    static void SendsFinis() { QThreadPool::globalInstance()->waitForDone(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(),
                 "dbus-daemon is missing (tools/deps.sh installs it)");
        journal = new QWidget(&fenetre, Qt::Window);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
    }

    void init()
    {
        messagesQt.clear();
        qInstallMessageHandler(NoteMessage);
    }
    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        SendsFinis();
    }

    void notificationQuandTavrenNEstPasLeProgrammeEnCours()
    {
        BusSession bus;
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.adresse.toUtf8());
        ServiceNotifications* service = bus.Service();
        QVERIFY(service);
        QVERIFY(Ailleurs());

        windows::AnnonceFin(fenetre, Resume, Detail);
        QTRY_COMPARE(service->appels.size(), std::size_t(1));
        const Appel& a = service->appels.front();
        QCOMPARE(a.application, QStringLiteral("Tavren"));
        QCOMPARE(a.icone, QStringLiteral("tavren"));
        QCOMPARE(a.resume, Resume);
        QCOMPARE(a.detail, Detail);
        QCOMPARE(a.remplace, 0u);
        QVERIFY(a.actions.isEmpty());
        QVERIFY(a.indications.isEmpty());
        QCOMPARE(a.duree, -1);

        // Each build's end gets its own, in order.
        windows::AnnonceFin(fenetre, QStringLiteral("Piste.bgl : Créé"), QString());
        windows::AnnonceFin(fenetre, QStringLiteral("Hangar.xml : Echec"), QStringLiteral("Fichier vide"));
        QTRY_COMPARE(service->appels.size(), std::size_t(3));
        QCOMPARE(service->appels[1].resume, QStringLiteral("Piste.bgl : Créé"));
        QCOMPARE(service->appels[1].detail, QString());
        QCOMPARE(service->appels[2].resume, QStringLiteral("Hangar.xml : Echec"));
        QVERIFY2(messagesQt.isEmpty(), qPrintable(messagesQt.join('\n')));
    }

    void rienQuandUneFenetreDeTavrenEstActive_data()
    {
        QTest::addColumn<bool>("principale");
        QTest::newRow("la fenêtre principale") << true;
        QTest::newRow("le journal") << false;
    }
    void rienQuandUneFenetreDeTavrenEstActive()
    {
        QFETCH(bool, principale);
        BusSession bus;
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.adresse.toUtf8());
        ServiceNotifications* service = bus.Service();
        QVERIFY(service);
        QWidget* active = principale ? &fenetre : journal;
        active->show();
        active->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(active));

        windows::AnnonceFin(fenetre, QStringLiteral("vue"), QString());
        // The sends go one after the other over one connection: had the first gone out,
        // it would come before this one.
        QVERIFY(Ailleurs());
        windows::AnnonceFin(fenetre, QStringLiteral("pas vue"), QString());
        QTRY_COMPARE(service->appels.size(), std::size_t(1));
        QCOMPARE(service->appels.front().resume, QStringLiteral("pas vue"));
        journal->hide();
    }

    void sansBusNiRienNiErreur_data()
    {
        QTest::addColumn<QByteArray>("adresse");
        QTest::addColumn<bool>("bus");
        QTest::newRow("une adresse sans bus") << QByteArray("unix:path=/nonexistent/tavren/bus") << false;
        QTest::newRow("une adresse illisible") << QByteArray("nimporte:quoi") << false;
        QTest::newRow("ni adresse ni bus du bureau") << QByteArray() << false;
        QTest::newRow("le bus du bureau dans XDG_RUNTIME_DIR") << QByteArray() << true;
    }
    void sansBusNiRienNiErreur()
    {
        QFETCH(QByteArray, adresse);
        QFETCH(bool, bus);
        QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/tavren bus %-XXXXXX"));
        QVERIFY(runtime.isValid());
        QVERIFY(Ailleurs());
        if (adresse.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", adresse);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());

        windows::AnnonceFin(fenetre, Resume, Detail);
        SendsFinis();
        QVERIFY2(messagesQt.isEmpty(), qPrintable(messagesQt.join('\n')));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!(qobject_cast<QDialog*>(w) && w->isVisible()), "a box was shown");

        // A bus that comes later is used: the failure did not stick. Without an address,
        // the desktop's bus is the one at $XDG_RUNTIME_DIR/bus.
        if (!bus)
            return;
        BusSession duBureau(runtime.path() + QStringLiteral("/bus"));
        ServiceNotifications* service = duBureau.Service();
        QVERIFY(service);
        windows::AnnonceFin(fenetre, Resume, Detail);
        QTRY_COMPARE(service->appels.size(), std::size_t(1));
        QCOMPARE(service->appels.front().detail, Detail);
    }

    void busSansServiceNiRienNiErreur()
    {
        BusSession bus;
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.adresse.toUtf8());
        QVERIFY(Ailleurs());
        windows::AnnonceFin(fenetre, QStringLiteral("personne"), QString());
        SendsFinis();
        // The service comes up: the next one reaches it, and the first is not sent again.
        ServiceNotifications* service = bus.Service();
        QVERIFY(service);
        windows::AnnonceFin(fenetre, QStringLiteral("quelqu'un"), QString());
        QTRY_COMPARE(service->appels.size(), std::size_t(1));
        QCOMPARE(service->appels.front().resume, QStringLiteral("quelqu'un"));
        QVERIFY2(messagesQt.isEmpty(), qPrintable(messagesQt.join('\n')));
    }

    void unBusQuiNeRepondPasNeRetientPasLaFenetre()
    {
        // Something takes the connection at the bus's address and never answers: reaching
        // it would hold whoever waits until it lets go, here after 20 s.
        QTemporaryDir dossier;
        BusMuet muet(dossier.path() + QStringLiteral("/bus"), 20000);
        QVERIFY(muet.Pret());
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + muet.chemin.toUtf8());
        QVERIFY(Ailleurs());
        QElapsedTimer duree;
        duree.start();
        windows::AnnonceFin(fenetre, Resume, Detail);
        QVERIFY2(duree.elapsed() < 10000, "the window waited on the bus");
        // The attempt is under way meanwhile; letting go ends it.
        QTRY_VERIFY(muet.connexions.loadAcquire() > 0);
        muet.quit();
        QVERIFY(muet.wait());
        SendsFinis();
    }
};

QTEST_MAIN(AnnonceFinTest)
#include "AnnonceFinTest.moc"
