#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <sys/types.h>

// A PostgreSQL server of the test's own: its data and its socket live in a temporary folder,
// it listens on that Unix socket only (no TCP port) and trusts every local connection, the
// user is `postgres` without a password. The server is a child of the test process and is
// told to shut down when the thread that started it ends, so it never outlives the test, also
// when the test crashes or is killed; the destructor stops it and the folder goes with it.
// As root the server tools run as the user `postgres` (they refuse to run as root).
class PrivateServer final {
public:
    // Sets up a new data folder and starts the server on it; available() says whether both worked.
    PrivateServer();
    // Stops the server (a fast shutdown) and removes the folder.
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Whether the tools were found, the data folder was set up and the server started. When
    // not, failure() says why, with the tool's output; a test that needs the server fails with it.
    bool available() const { return available_; }
    // Why the last step that failed (setting up, starting, creating a database) failed.
    QString failure() const { return failure_; }

    // Starts the server again on the same data; waits until it accepts connections.
    bool start();
    // Stops the server at once, as a crash or a lost server would (an immediate shutdown: the
    // next start recovers the data from the log).
    void stop();
    // As last seen: a server that ended by itself shows once the event loop or start() ran.
    bool isRunning() const;

    // Creates an empty database owned by `postgres`.
    bool createDatabase(const QString& name);

    QString dataFolder() const;
    QString socketFolder() const;
    int port() const { return 5432; }
    // The connection URL of `database`:
    // postgresql://postgres@/<database>?host=<socket folder>&port=<port>
    QString url(const QString& database) const;

private:
    bool setUp();
    bool runTool(const QString& name, const QStringList& arguments);
    bool waitUntilReady();
    void shutDown(int signalNumber);
    void runAsServerUser(QProcess& process) const;
    QString logTail() const;
    bool fail(const QString& what);
    QString tool(const QString& name) const;

    QTemporaryDir folder_;
    QString toolFolder_;
    QString logFile_;
    // The user the tools run as when the test runs as root; -1 when they run as the test's user.
    uid_t serverUid_ = static_cast<uid_t>(-1);
    gid_t serverGid_ = static_cast<gid_t>(-1);
    QProcess server_;
    bool setUp_ = false;
    bool available_ = false;
    QString failure_;
};
