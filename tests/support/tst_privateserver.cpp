/*
 * Checks a private database server from outside: it creates databases, listens on no TCP address,
 * keeps its data across a stop and start, reports a failed start with its log, and leaves no
 * process or data folder behind once the object is destroyed. Server processes are found from the
 * lock file's first line and from pg_backend_pid, and probed with signal 0.
 */
#include "tests/support/filecontents.h"
#include "tests/support/privateserver.h"
#include "tests/support/serversession.h"

#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <csignal>

namespace {

// The server's main process, from the first line of the lock file it keeps while it runs.
pid_t postmasterOf(const QString& dataFolder)
{
    return readFile(dataFolder + QStringLiteral("/postmaster.pid")).split('\n').value(0).toInt();
}

bool processExists(pid_t pid)
{
    // Signal 0 only probes; any error other than ESRCH, such as EPERM, still means the process
    // exists.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

class PrivateServerTest : public QObject {
    Q_OBJECT

private slots:
    void keepsItsDataAcrossACrashAndEndsWithTheObject();
    void failedStartCarriesTheServerLog();
};

void PrivateServerTest::keepsItsDataAcrossACrashAndEndsWithTheObject()
{
    pid_t postmaster = 0;
    pid_t backend = 0;
    QString folder;
    {
        // Still open when the server goes: the shutdown must not wait for its clients.
        ServerSession client;
        PrivateServer server;
        QVERIFY2(server.available(), qPrintable(server.failure()));
        QVERIFY(server.isRunning());
        QVERIFY2(server.createDatabase(QStringLiteral("stock")), qPrintable(server.failure()));
        // A second create of the same name must fail, with the server's message in failure().
        QVERIFY(!server.createDatabase(QStringLiteral("stock")));
        QVERIFY2(server.failure().contains(QLatin1String("already exists")), qPrintable(server.failure()));

        const QString url = server.url(QStringLiteral("stock"));
        {
            ServerSession connection(url);
            QVERIFY2(connection.isOpen(), qPrintable(connection.error()));
            QCOMPARE(connection.value(QStringLiteral("select 1")), QStringLiteral("1"));
            QCOMPARE(connection.value(QStringLiteral("select current_database()")), QStringLiteral("stock"));
            // An empty listen_addresses means the server takes no TCP connections; "t" is the text
            // form of true.
            QCOMPARE(connection.value(QStringLiteral("select current_setting('listen_addresses') = ''")),
                     QStringLiteral("t"));
            QVERIFY2(connection.run(QStringLiteral("create table kept (n integer); insert into kept values (7)")),
                     qPrintable(connection.error()));
        }

        server.stop();
        QVERIFY(!server.isRunning());
        // A fresh connection to the stopped server must fail.
        QVERIFY(!ServerSession(url).isOpen());

        QVERIFY2(server.start(), qPrintable(server.failure()));
        QVERIFY(server.isRunning());
        // Connected again after the restart and kept open to the end of the block.
        client = ServerSession(url);
        QVERIFY2(client.isOpen(), qPrintable(client.error()));
        QCOMPARE(client.value(QStringLiteral("select n from kept")), QStringLiteral("7"));

        folder = server.dataFolder();
        postmaster = postmasterOf(folder);
        // The server process serving this client, which must also end with the server.
        backend = client.value(QStringLiteral("select pg_backend_pid()")).toInt();
        QVERIFY(postmaster > 0 && processExists(postmaster));
        QVERIFY(backend > 0 && processExists(backend));
    }
    // The PrivateServer is destroyed at the end of the block: both processes must be gone and its
    // data folder removed.
    QVERIFY(!processExists(postmaster));
    QVERIFY(!processExists(backend));
    QVERIFY(!QFileInfo::exists(folder));
}

void PrivateServerTest::failedStartCarriesTheServerLog()
{
    PrivateServer server;
    QVERIFY2(server.available(), qPrintable(server.failure()));
    server.stop();
    const QString settings = server.dataFolder() + QStringLiteral("/postgresql.conf");
    // An unknown setting in the configuration makes the next start fail, and failure() must carry
    // the server log's mention of it.
    QVERIFY(writeFile(settings, readFile(settings) + "no_such_setting = 1\n"));

    QVERIFY(!server.start());
    QVERIFY(!server.isRunning());
    QVERIFY2(server.failure().contains(QLatin1String("no_such_setting")), qPrintable(server.failure()));
}

QTEST_GUILESS_MAIN(PrivateServerTest)
#include "tst_privateserver.moc"
