#include "tests/support/privateserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QVersionNumber>
#include <array>
#include <cerrno>
#include <csignal>
#include <grp.h>
#include <libpq-fe.h>
#include <memory>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Long enough for a loaded machine running the sanitizer build beside other tests; a tool
// that takes longer has hung.
constexpr int toolLimitMs = 90'000;
constexpr int startLimitMs = 90'000;
constexpr int stopLimitMs = 60'000;
constexpr int logTailLines = 20;

bool hasServerTools(const QString& folder)
{
    return QFileInfo(folder + QStringLiteral("/initdb")).isExecutable() &&
           QFileInfo(folder + QStringLiteral("/postgres")).isExecutable();
}

// The folder of initdb and postgres: the one initdb on PATH really lives in (a link leads to
// it, so both tools come from one version), else the highest version's folder where Debian
// puts them, off PATH.
QString findToolFolder()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    if (!onPath.isEmpty()) {
        QString folder = QFileInfo(QFileInfo(onPath).canonicalFilePath()).absolutePath();
        if (hasServerTools(folder))
            return folder;
    }
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString& name : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber version = QVersionNumber::fromString(name);
        const QString folder = versions.filePath(name + QStringLiteral("/bin"));
        if (!version.isNull() && version > bestVersion && hasServerTools(folder)) {
            best = folder;
            bestVersion = version;
        }
    }
    return best;
}

// libpq's connection parameters for one database of the server behind `socketFolder`.
class Parameters {
public:
    Parameters(const QString& socketFolder, int port, const QString& database)
        : host_(QFile::encodeName(socketFolder)), port_(QByteArray::number(port)), database_(database.toUtf8())
    {
    }
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;
    const char* const* keywords() const { return keywords_.data(); }
    const char* const* values() const { return values_.data(); }

private:
    QByteArray host_;
    QByteArray port_;
    QByteArray database_;
    std::array<const char*, 5> keywords_{"host", "port", "user", "dbname", nullptr};
    std::array<const char*, 5> values_{host_.constData(), port_.constData(), "postgres", database_.constData(),
                                       nullptr};
};

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

} // namespace

PrivateServer::PrivateServer() : folder_(QDir::tempPath() + QStringLiteral("/privateserver-XXXXXX"))
{
    available_ = setUp() && start();
}

PrivateServer::~PrivateServer()
{
    shutDown(SIGINT);
}

QString PrivateServer::dataFolder() const
{
    return folder_.filePath(QStringLiteral("data"));
}

QString PrivateServer::socketFolder() const
{
    return folder_.filePath(QStringLiteral("socket"));
}

QString PrivateServer::url(const QString& database) const
{
    return QStringLiteral("postgresql://postgres@/%1?host=%2&port=%3")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(database)),
             QString::fromLatin1(QUrl::toPercentEncoding(socketFolder(), "/")), QString::number(port()));
}

bool PrivateServer::isRunning() const
{
    return server_.state() != QProcess::NotRunning;
}

bool PrivateServer::setUp()
{
    if (!folder_.isValid())
        return fail(QStringLiteral("Cannot make a temporary folder for the server: ") + folder_.errorString());
    toolFolder_ = findToolFolder();
    if (toolFolder_.isEmpty())
        return fail(QStringLiteral("The PostgreSQL server tools (initdb, postgres) are neither on PATH nor in "
                                   "/usr/lib/postgresql/<version>/bin; scripts/install-deps.sh installs them"));
    logFile_ = folder_.filePath(QStringLiteral("server.log"));
    if (!QDir(folder_.path()).mkdir(QStringLiteral("socket")))
        return fail(QStringLiteral("Cannot make the socket folder in ") + folder_.path());
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (user == nullptr)
            return fail(QStringLiteral("The tests run as root, which the PostgreSQL server tools refuse, and there "
                                       "is no user postgres to run them as"));
        serverUid_ = user->pw_uid;
        serverGid_ = user->pw_gid;
        for (const QString& path : {folder_.path(), socketFolder()}) {
            if (::chown(QFile::encodeName(path).constData(), serverUid_, serverGid_) != 0)
                return fail(
                    QStringLiteral("Cannot hand %1 to the user postgres: %2").arg(path, qt_error_string(errno)));
        }
    }
    setUp_ = runTool(QStringLiteral("initdb"),
                     {QStringLiteral("-D"), dataFolder(), QStringLiteral("-U"), QStringLiteral("postgres"),
                      QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                      QStringLiteral("--no-locale"), QStringLiteral("--no-sync")});
    return setUp_;
}

bool PrivateServer::start()
{
    // A server that ended by itself is seen here even when no event loop has run since.
    if (isRunning() && !server_.waitForFinished(0))
        return true;
    // Without a data folder failure() keeps saying why setting it up failed.
    if (!setUp_)
        return false;
    server_.setProgram(tool(QStringLiteral("postgres")));
    // No TCP address: the socket folder is the only way in. Nothing the tests write needs to
    // survive a crash of the machine.
    server_.setArguments({QStringLiteral("-D"), dataFolder(), QStringLiteral("-k"), socketFolder(),
                          QStringLiteral("-p"), QString::number(port()), QStringLiteral("-c"),
                          QStringLiteral("listen_addresses="), QStringLiteral("-c"), QStringLiteral("fsync=off")});
    server_.setWorkingDirectory(folder_.path());
    server_.setStandardOutputFile(logFile_, QIODevice::Append);
    server_.setStandardErrorFile(logFile_, QIODevice::Append);
    runAsServerUser(server_);
    server_.start();
    if (!server_.waitForStarted())
        return fail(QStringLiteral("postgres could not be run: ") + server_.errorString());
    return waitUntilReady();
}

void PrivateServer::stop()
{
    shutDown(SIGQUIT);
}

bool PrivateServer::createDatabase(const QString& name)
{
    const Parameters parameters(socketFolder(), port(), QStringLiteral("postgres"));
    const Connection connection(PQconnectdbParams(parameters.keywords(), parameters.values(), 0), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        return fail(QStringLiteral("Cannot connect to the server to create the database %1: %2")
                        .arg(name, QString::fromUtf8(PQerrorMessage(connection.get())).trimmed()));
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(connection.get(), utf8.constData(), static_cast<size_t>(utf8.size()));
    if (quoted == nullptr)
        return fail(QStringLiteral("Cannot quote the database name %1: %2")
                        .arg(name, QString::fromUtf8(PQerrorMessage(connection.get())).trimmed()));
    const QByteArray command = QByteArrayLiteral("CREATE DATABASE ") + quoted;
    PQfreemem(quoted);
    const Result result(PQexec(connection.get(), command.constData()), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        return fail(QStringLiteral("Cannot create the database %1: %2")
                        .arg(name, QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed()));
    return true;
}

bool PrivateServer::runTool(const QString& name, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(tool(name));
    process.setArguments(arguments);
    process.setWorkingDirectory(folder_.path());
    process.setStandardOutputFile(logFile_, QIODevice::Append);
    process.setStandardErrorFile(logFile_, QIODevice::Append);
    runAsServerUser(process);
    process.start();
    if (!process.waitForStarted())
        return fail(QStringLiteral("%1 could not be run: %2").arg(name, process.errorString()));
    if (!process.waitForFinished(toolLimitMs)) {
        process.kill();
        process.waitForFinished(-1);
        return fail(
            QStringLiteral("%1 did not finish within %2 s:\n%3").arg(name).arg(toolLimitMs / 1000).arg(logTail()));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(QStringLiteral("%1 failed:\n%2").arg(name, logTail()));
    return true;
}

// Waits as the server's own control tool does: until the server answers, it has ended or
// the time is up.
bool PrivateServer::waitUntilReady()
{
    const Parameters parameters(socketFolder(), port(), QStringLiteral("postgres"));
    const QDeadlineTimer deadline(startLimitMs);
    while (!deadline.hasExpired()) {
        switch (PQpingParams(parameters.keywords(), parameters.values(), 0)) {
        case PQPING_OK: return true;
        case PQPING_NO_ATTEMPT:
            shutDown(SIGQUIT);
            return fail(QStringLiteral("The connection parameters of the server are wrong (socket folder %1)")
                            .arg(socketFolder()));
        default: break;
        }
        if (server_.state() == QProcess::NotRunning || server_.waitForFinished(100))
            return fail(QStringLiteral("The server stopped while starting:\n") + logTail());
    }
    shutDown(SIGQUIT);
    return fail(QStringLiteral("The server did not accept connections within %1 s:\n%2")
                    .arg(startLimitMs / 1000)
                    .arg(logTail()));
}

// SIGINT is the server's fast shutdown (clients are disconnected, the data is written out),
// SIGQUIT its immediate one.
void PrivateServer::shutDown(int signalNumber)
{
    if (!isRunning())
        return;
    ::kill(static_cast<pid_t>(server_.processId()), signalNumber);
    if (!server_.waitForFinished(stopLimitMs)) {
        server_.kill();
        server_.waitForFinished(-1);
    }
}

// As root, the child becomes the server's user before it runs the tool. Whatever the user,
// the child is told to end (SIGQUIT: the server's immediate shutdown) when the thread that
// started it ends, so no tool or server outlives a test that crashed or was killed.
void PrivateServer::runAsServerUser(QProcess& process) const
{
    const uid_t uid = serverUid_;
    const gid_t gid = serverGid_;
    const pid_t parent = getpid();
    process.setChildProcessModifier([uid, gid, parent] {
        if (uid != static_cast<uid_t>(-1) && (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
            static constexpr char message[] = "Cannot switch to the user postgres\n";
            [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
            _exit(127);
        }
        // After the switch of user, which clears it; the parent may already have gone.
        if (prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || getppid() != parent)
            _exit(127);
    });
}

QString PrivateServer::logTail() const
{
    QFile log(logFile_);
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no output: %1)").arg(log.errorString());
    const QStringList lines = QString::fromUtf8(log.readAll()).trimmed().split(QLatin1Char('\n'));
    return lines.mid(qMax(0, lines.size() - logTailLines)).join(QLatin1Char('\n'));
}

bool PrivateServer::fail(const QString& what)
{
    failure_ = what;
    return false;
}

QString PrivateServer::tool(const QString& name) const
{
    return toolFolder_ + QLatin1Char('/') + name;
}
