#include "tests/support/filecontents.h"
#include "tests/support/privateserver.h"

#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <libpq-fe.h>
#include <memory>

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection connectTo(const QString& url)
{
    return Connection(PQconnectdb(url.toUtf8().constData()), &PQfinish);
}

// The first value `sql` gives, or its error message.
QString valueOf(PGconn* connection, const char* sql)
{
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        return QString::fromUtf8(PQresultErrorMessage(result.get()));
    return PQntuples(result.get()) > 0 ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0)) : QString();
}

bool execute(PGconn* connection, const char* sql)
{
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql), &PQclear);
    return PQresultStatus(result.get()) == PGRES_COMMAND_OK;
}

// The server's main process, from the first line of the lock file it keeps while it runs.
pid_t postmasterOf(const QString& dataFolder)
{
    return readFile(dataFolder + QStringLiteral("/postmaster.pid")).split('\n').value(0).toInt();
}

bool processExists(pid_t pid)
{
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
        Connection client(nullptr, &PQfinish);
        PrivateServer server;
        QVERIFY2(server.available(), qPrintable(server.failure()));
        QVERIFY(server.isRunning());
        QVERIFY2(server.createDatabase(QStringLiteral("stock")), qPrintable(server.failure()));
        QVERIFY(!server.createDatabase(QStringLiteral("stock")));
        QVERIFY2(server.failure().contains(QLatin1String("already exists")), qPrintable(server.failure()));

        const QString url = server.url(QStringLiteral("stock"));
        {
            const Connection connection = connectTo(url);
            QVERIFY2(PQstatus(connection.get()) == CONNECTION_OK, PQerrorMessage(connection.get()));
            QCOMPARE(valueOf(connection.get(), "select 1"), QStringLiteral("1"));
            QCOMPARE(valueOf(connection.get(), "select current_database()"), QStringLiteral("stock"));
            QCOMPARE(valueOf(connection.get(), "show listen_addresses"), QString());
            QVERIFY(execute(connection.get(), "create table kept (n integer); insert into kept values (7)"));
        }

        server.stop();
        QVERIFY(!server.isRunning());
        QCOMPARE(PQstatus(connectTo(url).get()), CONNECTION_BAD);

        QVERIFY2(server.start(), qPrintable(server.failure()));
        QVERIFY(server.isRunning());
        client = connectTo(url);
        QVERIFY2(PQstatus(client.get()) == CONNECTION_OK, PQerrorMessage(client.get()));
        QCOMPARE(valueOf(client.get(), "select n from kept"), QStringLiteral("7"));

        folder = server.dataFolder();
        postmaster = postmasterOf(folder);
        backend = valueOf(client.get(), "select pg_backend_pid()").toInt();
        QVERIFY(postmaster > 0 && processExists(postmaster));
        QVERIFY(backend > 0 && processExists(backend));
    }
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
    QVERIFY(writeFile(settings, readFile(settings) + "no_such_setting = 1\n"));

    QVERIFY(!server.start());
    QVERIFY(!server.isRunning());
    QVERIFY2(server.failure().contains(QLatin1String("no_such_setting")), qPrintable(server.failure()));
}

QTEST_GUILESS_MAIN(PrivateServerTest)
#include "tst_privateserver.moc"
