// Where the warehouses live: stockry.conf's [server] url, read the way the program reads it,
// and the statements the server is given for the program's own.
#include "stock/database/databaseerror.h"
#include "stock/database/serversetting.h"
#include "stock/database/serverstatement.h"
#include "stock/database/warehouseconnection.h"
#include "tests/stock/warehousefixture.h"
#include "tests/support/filecontents.h"

#include <QDir>
#include <QTest>

using stock::DatabaseError;
using stock::ServerSetting;

namespace {

// The reason `call` was refused with, or a null text when it was not.
template <typename Call>
QString refusal(Call&& call)
{
    // Any DatabaseError thrown by `call` becomes its reason text, so a test can check the wording.
    // Any other exception is not caught here and fails the test.
    try {
        call();
    } catch (const DatabaseError& e) {
        return e.reason();
    }
    // A null text means nothing was refused. A later `contains(why)` with a non-empty `why` is
    // then false, so a URL that was accepted fails unusableUrlsAreRefused.
    return {};
}

// This is the per-user stockry.conf in the fixture's config folder.
// theFileBesideTheProgramComesFirst writes it first, then shows it is ignored once a file beside
// the program exists.
QString userConfigFile(const WarehouseFixture& fx)
{
    return QDir(fx.path(QStringLiteral("config"))).filePath(QStringLiteral("stockry.conf"));
}

} // namespace

class TestServerSetting : public QObject {
    Q_OBJECT
private slots:
    void urlsAreRead_data();
    void urlsAreRead();
    void unusableUrlsAreRefused_data();
    void unusableUrlsAreRefused();
    void theFileBesideTheProgramComesFirst();
    void aPasswordInTheSettingOpensNothing();
    void statementsInTheServersDialect_data();
    void statementsInTheServersDialect();
};

void TestServerSetting::urlsAreRead_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("options");
    // A part the URL leaves out reads as an empty text, or as -1 for the port. Host and port given
    // as query options fill those fields. Every other option lands in `options`, joined by
    // semicolons in the order written. In the socket-folder row, sslmode and connect_timeout
    // become "sslmode=disable;connect_timeout=5".
    QTest::newRow("all parts") << "postgresql://storekeeper@db.example:5433/stock"
                               << "db.example" << 5433 << "stock"
                               << "storekeeper"
                               << "";
    QTest::newRow("defaults") << "postgresql:///stock"
                              << "" << -1 << "stock"
                              << ""
                              << "";
    QTest::newRow("short scheme") << "postgres://u@h/d"
                                  << "h" << -1 << "d"
                                  << "u"
                                  << "";
    QTest::newRow("socket folder and options")
        << "postgresql://u@/d?host=/run/postgresql&port=5444&sslmode=disable&connect_timeout=5"
        << "/run/postgresql" << 5444 << "d"
        << "u"
        << "sslmode=disable;connect_timeout=5";
    // The percent-encoded path is decoded as UTF-8 into the database name, so the name is compared
    // as Chinese text, not as escapes.
    QTest::newRow("encoded chinese database") << "postgresql://u@h/%E4%BB%93%E5%BA%93"
                                              << "h" << -1 << "仓库"
                                              << "u"
                                              << "";
}

void TestServerSetting::urlsAreRead()
{
    QFETCH(QString, url);
    // serverSettingOf reads only the text it is given, not any file. `url` must come back exactly
    // as written, even when parts of it are decoded.
    const ServerSetting setting = stock::serverSettingOf(url);
    QCOMPARE(setting.url, url);
    QTEST(setting.host, "host");
    QTEST(setting.port, "port");
    QTEST(setting.database, "database");
    QTEST(setting.user, "user");
    QTEST(setting.options, "options");
}

void TestServerSetting::unusableUrlsAreRefused_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("why");
    QTest::newRow("password") << "postgresql://u:secret@h/d"
                              << "密码";
    QTest::newRow("password option") << "postgresql://u@h/d?password=secret"
                                     << "密码";
    QTest::newRow("other scheme") << "mysql://u@h/d"
                                  << "postgresql://";
    QTest::newRow("no url") << "db.example:5432"
                            << "postgresql://";
    QTest::newRow("bad port") << "postgresql://u@h/d?port=x"
                              << "端口";
    // A semicolon inside an option value is refused. Options are joined with semicolons, as
    // urlsAreRead shows, so such a value could not be told apart from two options.
    QTest::newRow("semicolon in an option") << "postgresql://u@h/d?application_name=a;b"
                                            << "分号";
}

void TestServerSetting::unusableUrlsAreRefused()
{
    QFETCH(QString, url);
    QFETCH(QString, why);
    // The lambda discards the setting. Only whether serverSettingOf throws, and with what reason,
    // matters here.
    const QString reason = refusal([&] { stock::serverSettingOf(url); });
    QVERIFY2(reason.contains(why), qPrintable(reason));
    // The password is not repeated where the message shows it.
    QVERIFY2(!reason.contains(QStringLiteral("secret")), qPrintable(reason));
}

void TestServerSetting::theFileBesideTheProgramComesFirst()
{
    // The test needs a run that starts with no server setting, as the first check asserts. A
    // server run's fixture already names one.
    if (WarehouseFixture::onServer())
        QSKIP("the fixture's own setting names the server");
    WarehouseFixture fx;
    // With no stockry.conf anywhere, the result is an empty optional.
    QVERIFY(!stock::serverSetting());
    QVERIFY(writeFile(userConfigFile(fx), "[server]\nurl=postgresql://u@user.example/d\n"));
    QCOMPARE(stock::serverSetting()->host, QStringLiteral("user.example"));
    // A file beside the program is the only one read, even without a server in it.
    QVERIFY(writeFile(fx.path(QStringLiteral("stockry.conf")), "[server]\nurl=postgresql://u@beside.example/d\n"));
    // The user's file still names user.example. The file beside the program now wins over it.
    QCOMPARE(stock::serverSetting()->host, QStringLiteral("beside.example"));
    // A comma in the URL does not make it a list that names no server.
    QVERIFY(writeFile(fx.path(QStringLiteral("stockry.conf")),
                      "[server]\nurl=postgresql://u@beside.example/d?options=-csearch_path%3Da,b\n"));
    // %3D decodes to '=' inside the options value, and the comma after it stays part of that value
    // rather than splitting the URL.
    const std::optional<ServerSetting> withComma = stock::serverSetting();
    QVERIFY(withComma);
    QCOMPARE(withComma->options, QStringLiteral("options=-csearch_path=a,b"));
    QVERIFY(writeFile(fx.path(QStringLiteral("stockry.conf")), "[other]\nkey=1\n"));
    // The beside file has no [server] section, yet the user's file is not consulted in its place,
    // so no setting is found.
    QVERIFY(!stock::serverSetting());
}

// A setting that cannot be used stops the warehouse from opening: falling back to a file would
// let a storekeeper enter vouchers where the others never see them.
void TestServerSetting::aPasswordInTheSettingOpensNothing()
{
    if (WarehouseFixture::onServer())
        QSKIP("the same on both engines");
    WarehouseFixture fx;
    QVERIFY(writeFile(userConfigFile(fx), "[server]\nurl=postgresql://u:secret@h/d\n"));
    // Opening warehouse 0 must throw. Its reason points to ~/.pgpass, without repeating the
    // password from the URL.
    const QString reason = refusal([] { stock::openWarehouse(0); });
    QVERIFY2(reason.contains(QStringLiteral("~/.pgpass")), qPrintable(reason));
    // Only the template is in the folder, so no ck0.mdb was made as a local fallback.
    QCOMPARE(fx.files(), QStringList{QStringLiteral("ck.mdb")});
}

void TestServerSetting::statementsInTheServersDialect_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("translated");
    QTest::addColumn<int>("parameters");
    // Each ? outside quotes becomes $1, $2, … in order, and `parameters` counts them. A like
    // becomes ilike with collate "C". It gets escape '' unless the statement names its own escape,
    // which is kept.
    QTest::newRow("placeholders") << "insert into 单位(单位) values(?)"
                                  << "insert into 单位(单位) values($1)" << 1;
    QTest::newRow("several, and in quotes") << "select * from t where a=? and b='?' and c=\"?\" and d=?"
                                            << "select * from t where a=$1 and b='?' and c=\"?\" and d=$2" << 2;
    QTest::newRow("like with a placeholder") << "select * from 名称表 where 编码 like ?"
                                             << "select * from 名称表 where 编码 ilike $1 collate \"C\" escape ''" << 1;
    QTest::newRow("like naming its escape") << "where 名称 like ? escape '\\'"
                                            << "where 名称 ilike $1 collate \"C\" escape '\\'" << 1;
    QTest::newRow("filter pattern with a quote")
        << "WHERE 备注 LIKE '%it''s%' AND 名称='like'"
        << "WHERE 备注 ilike '%it''s%' collate \"C\" escape '' AND 名称='like'" << 0;
    // like is rewritten only as a whole word. Here unlike and likely are left alone.
    QTest::newRow("like inside a word") << "select unlike, likely from t"
                                        << "select unlike, likely from t" << 0;
    // A doubled quote does not close the literal, so the ? inside 'a''?' is text. Only the one
    // after it becomes $1.
    QTest::newRow("doubled quote keeps the literal open") << "select 'a''?' , ?"
                                                          << "select 'a''?' , $1" << 1;
}

void TestServerSetting::statementsInTheServersDialect()
{
    QFETCH(QString, sql);
    const stock::detail::ServerText text = stock::detail::serverStatementText(sql);
    QTEST(text.sql, "translated");
    QTEST(text.parameters, "parameters");
}

QTEST_MAIN(TestServerSetting)
#include "tst_serversetting.moc"
