/*
 * Sets up and tears down a temporary warehouse environment for tests, with small helpers for
 * database triggers, typing and signing in. The constructor copies the build's template into a
 * fresh temporary folder, points XDG_CONFIG_HOME at a folder inside it and, on a server run,
 * creates a new database and names it in stockry.conf. Only after that does it set the application
 * folder and the program-end hook and clear module state. The destructor closes the warehouse
 * first and then undoes these steps. warehousesMade lists the files or the server schemas,
 * depending on onServer().
 */
#include "tests/stock/warehousefixture.h"

#include "stock/database/databaseerror.h"
#include "stock/database/serversetting.h"
#include "stock/database/warehouseconnection.h"
#include "stock/database/warehousefiles.h"
#include "stock/startup/programend.h"
#include "stock/startup/programstate.h"
#include "stock/rules/voucherrecord.h"
#include "stock/views/viewstate.h"
#include "stock/vouchers/catalogue.h"
#include "stockry/config.h"
#include "tests/support/filecontents.h"
#include "tests/support/privateserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>

bool WarehouseFixture::onServer()
{
    return qEnvironmentVariableIsSet("STOCKRY_TEST_ON_SERVER");
}

PrivateServer& WarehouseFixture::server()
{
    // A function-local static gives one server per process, built on the first call; every later
    // fixture reuses it, and the test stops outright if it never became available.
    static PrivateServer privateServer;
    if (!privateServer.available())
        qFatal("the private database server did not start: %s", qPrintable(privateServer.failure()));
    return privateServer;
}

WarehouseFixture::WarehouseFixture()
{
    if (!QFile::copy(QStringLiteral(STOCKRY_TEMPLATE_PATH), path(QStringLiteral("ck.mdb"))))
        qFatal("cannot copy the warehouse template %s", STOCKRY_TEMPLATE_PATH);
    // An unset variable comes back as a null array, which the destructor tests to unset it again
    // rather than restore an empty value.
    userConfigFolder_ = qgetenv("XDG_CONFIG_HOME");
    const QString configFolder = path(QStringLiteral("config"));
    QDir().mkpath(configFolder);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder));
    if (onServer()) {
        // Databases stay on the shared server between fixtures, so this process-wide counter gives
        // each fixture a fresh one: warehouses1, warehouses2, and so on.
        static int databases = 0;
        const QString database = QStringLiteral("warehouses%1").arg(++databases);
        // A test may have stopped the server to simulate a crash, so it is started again here.
        if (!server().isRunning() && !server().start())
            qFatal("the private database server did not start again: %s", qPrintable(server().failure()));
        if (!server().createDatabase(database))
            qFatal("cannot create the database %s: %s", qPrintable(database), qPrintable(server().failure()));
        serverUrl_ = server().url(database);
        if (!writeFile(QDir(configFolder).filePath(QStringLiteral("stockry.conf")),
                       "[server]\nurl=" + serverUrl_.toUtf8() + '\n'))
            qFatal("cannot write stockry.conf");
    }
    stock::setApplicationFolder(dir_.path());
    // The hook captures this fixture, which is why the destructor clears it before the fixture
    // goes.
    stock::setProgramEndHandler([this] { ++programEnds; });
    resetModuleValues();
}

WarehouseFixture::~WarehouseFixture()
{
    // Closed while the application folder and the hook are still set.
    stock::closeWarehouse();
    stock::setProgramEndHandler({});
    stock::setApplicationFolder({});
    if (userConfigFolder_.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", userConfigFolder_);
    resetModuleValues();
}

void WarehouseFixture::resetModuleValues()
{
    stock::programState() = {};
    stock::viewState() = {};
    stock::voucherState() = {};
    stock::catalogueState() = {};
}

QString WarehouseFixture::path(const QString& fileName) const
{
    return dir_.filePath(fileName);
}

QStringList WarehouseFixture::files() const
{
    return QDir(dir_.path()).entryList(QDir::Files, QDir::Name);
}

QString WarehouseFixture::warehouseName(int number) const
{
    if (onServer())
        return QStringLiteral("ck%1（%2）").arg(number).arg(serverUrl_);
    return QDir::toNativeSeparators(path(stock::warehouseFileName(number)));
}

QList<int> WarehouseFixture::warehousesMade() const
{
    QStringList names;
    if (onServer()) {
        {
            QSqlDatabase db = openServerDatabase(QStringLiteral("warehouses made"), 0);
            QSqlQuery query(QStringLiteral("select nspname from pg_namespace"), db);
            while (query.next())
                names.append(query.value(0).toString());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("warehouses made"));
    } else {
        names = files();
    }
    // "ck12.mdb" yields 12. The template copy "ck.mdb" and schemas such as "public" do not match,
    // because at least one digit is required.
    const QRegularExpression warehouse(onServer() ? QStringLiteral("^ck(\\d+)$") : QStringLiteral("^ck(\\d+)\\.mdb$"));
    QList<int> numbers;
    for (const QString& name : names) {
        const QRegularExpressionMatch match = warehouse.match(name);
        if (match.hasMatch())
            numbers.append(match.captured(1).toInt());
    }
    // Sorted as numbers, since name order would put ck10 before ck2.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QSqlDatabase WarehouseFixture::openServerDatabase(const QString& connectionName, int number) const
{
    const stock::ServerSetting setting = stock::serverSettingOf(serverUrl_);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(setting.host);
    db.setPort(setting.port);
    db.setDatabaseName(setting.database);
    db.setUserName(setting.user);
    db.setConnectOptions(setting.options);
    QString failure;
    if (!db.open()) {
        failure = db.lastError().text();
    } else {
        QSqlQuery path(db);
        // Unqualified table names then resolve in schema ck<number>.
        if (!path.exec(QStringLiteral("SET search_path TO ck%1").arg(number)))
            failure = path.lastError().text();
    }
    if (failure.isEmpty())
        return db;
    // The handle is released before removing the connection by name; the caller then gets the
    // failure as a DatabaseError.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    throw stock::DatabaseError(failure);
}

QString WarehouseFixture::defaultPassword()
{
    QFile file(QStringLiteral(STOCKRY_DEFAULT_PASSWORD_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", STOCKRY_DEFAULT_PASSWORD_FILE);
    return QString::fromUtf8(file.readAll());
}

QByteArray WarehouseFixture::templateBytes()
{
    QFile file(QStringLiteral(STOCKRY_TEMPLATE_PATH));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", STOCKRY_TEMPLATE_PATH);
    return file.readAll();
}

RefusingTrigger refusingTrigger(const QString& table, const QString& operation, const QString& reason)
{
    if (!WarehouseFixture::onServer())
        return {{QStringLiteral("create trigger refuse before %1 on %2 begin select raise(abort, '%3'); end")
                     .arg(operation, table, reason)},
                {QStringLiteral("drop trigger refuse")}};
    // The server needs a trigger function as well as the trigger, and both are dropped again.
    return {{QStringLiteral("create function refuse() returns trigger language plpgsql "
                            "as $$ begin raise exception '%1'; end $$")
                 .arg(reason),
             QStringLiteral("create trigger refuse before %1 on %2 for each row execute function refuse()")
                 .arg(operation, table)},
            {QStringLiteral("drop trigger refuse on %1").arg(table), QStringLiteral("drop function refuse()")}};
}

void typeInto(QLineEdit* box, const QString& text)
{
    for (QChar c : text) {
        // For example, "ab中c" clicks a and b, then commits "中c" in one event, trailing ASCII
        // included. indexOf finds this character, because every earlier one was ASCII.
        if (c.unicode() < 128) {
            QTest::keyClicks(box, QString(c));
        } else {
            // The rest arrives as one commit, as from an input method; stop here.
            QInputMethodEvent commit;
            commit.setCommitString(text.mid(text.indexOf(c)));
            QApplication::sendEvent(box, &commit);
            return;
        }
    }
}

void signInWith(const QStringList& passwords, QStringList* userNames)
{
    // An empty list arms nothing, which ends the chain.
    if (passwords.isEmpty())
        return;
    const QStringList rest = passwords.mid(1);
    const QString& password = passwords.first();
    whenModalShown([password, rest, userNames](QWidget* dialog) {
        auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("Text2"));
        if (!user || !box) {
            qWarning("signInWith: the modal dialog is not the sign-in dialog");
            return;
        }
        if (userNames)
            userNames->append(user->text());
        // Each answered dialog arms the handler for the next one, so the passwords are used in
        // order.
        signInWith(rest, userNames); // armed before this dialog closes and the next one opens
        // Only a null entry cancels; an empty string still tabs over, types nothing and presses
        // Return.
        if (password.isNull()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // Tab goes to the widget that has the focus, or to the dialog when nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Tab);
        typeInto(box, password);
        QTest::keyClick(box, Qt::Key_Return);
    });
}
