#include "stock/database/stockdatabase.h"
#include "stock/vouchers/catalogue.h"
#include "stock/vouchers/form2.h"
#include "tests/stock/vouchers/voucherfixture.h"
#include "tests/support/filecontents.h"
#include "tests/support/privateserver.h"
#include "tests/support/serversession.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

// The server goes away while a voucher is being saved: the storekeeper is told why, keeps the
// voucher as typed, and saves it once the server is back, once.

namespace {

// The server's process, as it wrote it into its data folder.
pid_t serverProcess()
{
    const QByteArray pidFile =
        readFile(QDir(WarehouseFixture::server().dataFolder()).filePath(QStringLiteral("postmaster.pid")));
    return static_cast<pid_t>(pidFile.left(pidFile.indexOf('\n')).toInt());
}

} // namespace

class TestLostServer : public QObject {
    Q_OBJECT
private slots:
    void serverStopsWhileAVoucherIsSaved();
};

void TestLostServer::serverStopsWhileAVoucherIsSaved()
{
    if (!WarehouseFixture::onServer())
        QSKIP("only a server can go away while a voucher is saved");
    OpenVoucher<stock::Form2> v;
    v.fx.addUnit(QStringLiteral("袋"));
    QCOMPARE(stock::addCatalogueName(v.fx.db(), QStringLiteral("大米"), QStringLiteral("dm")),
             stock::CatalogueAddition::Added);
    const QStringList catalogue = v.fx.texts(QStringLiteral("名称表"), QStringLiteral("编号"));
    const int counter = v.fx.counter();
    showActive(&v.form);
    v.form.Text1->setText(catalogue.last());
    v.form.Text2->setText(QStringLiteral("大米"));
    v.form.Text3->setText(QStringLiteral("袋"));
    v.form.Text4->setText(QStringLiteral("2"));
    v.form.Text5->setText(QStringLiteral("5"));
    v.form.Text6->setText(QStringLiteral("10"));
    v.form.Text9->setText(QStringLiteral("粮站"));
    v.form.Text8->setText(QStringLiteral("keep me"));
    v.form.Text8->setFocus();
    const QStringList typed = v.texts();

    // The line's insert waits inside the server until the server is stopped.
    {
        ServerSession admin(v.fx.serverUrl());
        QVERIFY2(admin.isOpen(), qPrintable(admin.error()));
        QVERIFY2(admin.run(QStringLiteral("create function ck0.hold() returns trigger language plpgsql as "
                                          "'begin perform pg_sleep(60); return new; end'")),
                 qPrintable(admin.error()));
        QVERIFY2(admin.run(QStringLiteral(
                     "create trigger hold before insert on ck0.入出库表 for each row execute function ck0.hold()")),
                 qPrintable(admin.error()));
    }
    // The save blocks this thread: another one watches for the insert to wait and then stops
    // the server at once, as PrivateServer::stop does (which belongs to this thread and
    // follows below to see the server's end).
    const pid_t server = serverProcess();
    QVERIFY(server > 0);
    std::atomic<bool> saveReturned = false;
    std::atomic<bool> stoppedWhileWaiting = false;
    std::thread stopper([url = v.fx.serverUrl(), server, &saveReturned, &stoppedWhileWaiting] {
        ServerSession watch(url);
        while (!saveReturned) {
            if (watch.value(QStringLiteral("select count(*) from pg_stat_activity where wait_event = 'PgSleep'")) ==
                QStringLiteral("1")) {
                stoppedWhileWaiting = ::kill(server, SIGQUIT) == 0;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    QTest::mouseClick(v.form.Command2, Qt::LeftButton);
    saveReturned = true;
    stopper.join();
    WarehouseFixture::server().stop();
    QVERIFY(stoppedWhileWaiting);

    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("错误提示"));
    // The server's own reason for ending the connection, in its words (English: the private
    // server has no locale), not the client library's "server closed the connection".
    const QString& message = v.fx.responder.messages[0].text;
    QVERIFY2(message.startsWith(QStringLiteral("与数据库服务器的连接已断开：")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("shutdown")), qPrintable(message));
    QVERIFY(v.form.isVisible());
    QVERIFY(!stock::voucherState().inboundSaved);
    QCOMPARE(v.texts(), typed);

    // Back again, without the trigger, the same voucher saves once.
    QVERIFY2(WarehouseFixture::server().start(), qPrintable(WarehouseFixture::server().failure()));
    {
        ServerSession admin(v.fx.serverUrl());
        QVERIFY2(admin.run(QStringLiteral("drop trigger hold on ck0.入出库表")), qPrintable(admin.error()));
    }
    QTest::mouseClick(v.form.Command2, Qt::LeftButton);
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QVERIFY(stock::voucherState().inboundSaved);
    QVERIFY(!v.form.isVisible());
    const QList<StoredLine> lines = v.fx.lines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].number, catalogue.last());
    QCOMPARE(lines[0].name, QStringLiteral("大米"));
    QCOMPARE(lines[0].quantityIn.toDouble(), 5.0);
    QCOMPARE(lines[0].remark.trimmed(), QStringLiteral("keep me"));
    QCOMPARE(v.fx.texts(QStringLiteral("名称表"), QStringLiteral("编号")), catalogue);
    QCOMPARE(v.fx.counter(), counter);
    QCOMPARE(catalogue.last().toInt(), counter);
}

QTEST_MAIN(TestLostServer)
#include "tst_lostserver.moc"
