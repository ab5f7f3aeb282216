// The floor of a start as a whole process: the bare window of bench_bare_qt_window that also does,
// once each and in the plainest way, the kinds of work every later start of the app must do
// beyond showing a window. Before the window it opens a SQLite store in its home and reads which
// tables it holds (the app's store, whose tables the start makes when missing); once the window
// is painted it sends one request over Qt Network to the app's server address (the activation's
// version check) and asks BlueZ for its objects over Qt Bluetooth's and Qt D-Bus's system bus
// (the scale link's look for the adapter), as the app does only after its first paint. The
// libraries are linked, not loaded on first use: the floor is the plainest program, and its first
// window is not a floor of the app's (the bare window is).
//
// With QUENVAR_QUIT_WHEN_STARTED set it prints "first-window <CLOCK_MONOTONIC nanoseconds>" once
// painted and, once the request and BlueZ have answered, "start-ended" and "quit" with the time
// and quits, as the app does after its own start's work.
#include "app/FirstWindowQuit.h"

#include <QApplication>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Opens the store, making it with one table when it is new, and counts its tables. False when it
// could not be read.
bool openStore(const QString& home)
{
    const QString documents = QDir(home).filePath(QStringLiteral("Documents"));
    QDir().mkpath(documents);
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(QDir(documents).filePath(QStringLiteral("floor.sqlite")));
    bool read = sqlite3_open(path.constData(), &db) == SQLITE_OK
                && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
    int tables = 0;
    sqlite3_stmt* statement = nullptr;
    if (read && sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table'", -1, &statement, nullptr)
                    == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++tables;
    }
    sqlite3_finalize(statement);
    if (read && tables == 0)
        read = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS User (id INTEGER PRIMARY KEY, name TEXT)", nullptr, nullptr,
                            nullptr)
               == SQLITE_OK;
    sqlite3_close(db);
    return read;
}

// The work held for the first paint; quits once the request and BlueZ have both answered.
class StartWork : public QObject
{
public:
    explicit StartWork(QObject* parent) : QObject(parent) {}

    void begin()
    {
        const QByteArray base = qgetenv("QUENVAR_API_BASE");
        const QUrl server(base.isEmpty() ? QStringLiteral("http://127.0.0.1:8080/api/") : QString::fromUtf8(base));
        QNetworkReply* reply = m_network.get(QNetworkRequest(server.resolved(QUrl(QStringLiteral("version.json")))));
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            answered();
        });
        new QBluetoothDeviceDiscoveryAgent(this);
        const QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                           QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                           QStringLiteral("GetManagedObjects"));
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
        if (watcher->isFinished())
            QMetaObject::invokeMethod(this, [this] { answered(); }, Qt::QueuedConnection);
        else
            connect(watcher, &QDBusPendingCallWatcher::finished, this, [this] { answered(); });
    }

private:
    void answered()
    {
        if (++m_answers < 2)
            return;
        if (!qEnvironmentVariableIsSet("QUENVAR_QUIT_WHEN_STARTED"))
            return;
        const long long now = monotonicNanoseconds();
        std::printf("start-ended %lld\nquit %lld\n", now, now);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QNetworkAccessManager m_network;
    int m_answers = 0;
};

// Starts the work in the turn after the first window's paint.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QObject* parent, StartWork* work) : QObject(parent), m_work(work) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isVisible()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, m_work, [work = m_work] { work->begin(); });
        }
        return false;
    }

private:
    StartWork* m_work;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!openStore(qEnvironmentVariable("QUENVAR_HOME", QDir::tempPath()))) {
        std::fprintf(stderr, "the store could not be opened\n");
        return 1;
    }
    app.installEventFilter(new AfterFirstPaint(&app, new StartWork(&app)));
    // Installed last, so it sees the painted window first, as the app's does.
    if (qEnvironmentVariableIsSet("QUENVAR_QUIT_WHEN_STARTED"))
        FirstWindowQuit::install(FirstWindowQuit::Then::Run);
    QLabel label(QStringLiteral("智能人体秤"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(320, 568);
    label.show();
    return app.exec();
}
