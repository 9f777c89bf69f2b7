/*
 * Checks how chooseWarehouseAndSignIn turns an answer to the warehouse-number prompt and a
 * password typed into the Form7 sign-in dialog into an open warehouse, and how Form7 itself is
 * laid out. Each test builds a WarehouseFixture, whose responder scripts the prompt answers with
 * answer() and records every prompt and message shown. signInWith queues the passwords the dialog
 * receives, in order, and the call runs with no parent widget. The checks cover the returned
 * number, the recorded prompts and messages, how often the program was told to end, which
 * warehouse files or schemas exist, and programState(). The loop asks again after a bad number, a
 * failed sign-in or a faulty warehouse, so most tests install endWhenUnscripted to end it with -1.
 */
#include "platform/locale.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/database/warehousefiles.h"
#include "stock/rules/passworddigest.h"
#include "stock/startup/form7.h"
#include "stock/startup/programstate.h"
#include "stock/startup/warehousesignin.h"
#include "tests/stock/warehousefixture.h"
#include "tests/support/filecontents.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using stock::chooseWarehouseAndSignIn;

namespace {

// The exact prompt text every test expects before each warehouse number is asked for.
const QString kPrompt = QStringLiteral("请输入库号（输入-1退出程序）:");

// Once the script runs out, the prompt is answered -1, so a loop that comes back more
// often than expected still ends.
void endWhenUnscripted(WarehouseFixture& fx)
{
    // The callback ignores which prompt it gets, so every prompt past the script is answered -1,
    // however many there are.
    fx.responder.onUnscriptedInput = [](const ScriptedResponder::Prompt&) { return QStringLiteral("-1"); };
}

} // namespace

// Each slot builds its own WarehouseFixture, so the recorded prompts, messages and program ends
// start empty in every test; each _data slot feeds the test of the same name one row at a time.
class TestSignIn : public QObject {
    Q_OBJECT
private slots:
    void warehouseNumbers_data();
    void warehouseNumbers();
    void minusOneEnds_data();
    void minusOneEnds();
    void badNumbersAskAgain_data();
    void badNumbersAskAgain();
    void wrongPasswordAsksAgainWithZero();
    void closingTheSignInIsAFailedSignIn();
    void faultyWarehousesAskAgain_data();
    void faultyWarehousesAskAgain();
    void signInDialog();
    void userNameAndPasswordAreTakenExactly();
};

void TestSignIn::warehouseNumbers_data()
{
    QTest::addColumn<QString>("answer"); // a null text presses Cancel
    QTest::addColumn<int>("warehouse");
    // Worked readings of the typed text: a null answer, an empty text and abc all give 0. 2.5 and
    // 3.5 round half to even, to 2 and 4. Blanks are skipped and reading stops at 号, so ' 1 2号'
    // gives 12. -0.4 rounds to 0 rather than ending the program. 32767 is the largest number
    // accepted.
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("cancel") << QString() << 0;
    QTest::newRow("empty") << QString(QLatin1String("")) << 0;
    QTest::newRow("abc") << QStringLiteral("abc") << 0;
    QTest::newRow("2.5 rounds to even") << QStringLiteral("2.5") << 2;
    QTest::newRow("3.5 rounds to even") << QStringLiteral("3.5") << 4;
    QTest::newRow("blanks and trailing text") << QStringLiteral(" 1 2号") << 12;
    QTest::newRow("-0.4") << QStringLiteral("-0.4") << 0;
    QTest::newRow("largest") << QStringLiteral("32767") << 32767;
}

void TestSignIn::warehouseNumbers()
{
    QFETCH(QString, answer);
    QFETCH(int, warehouse);
    WarehouseFixture fx;
    endWhenUnscripted(fx);
    // Exactly one answer is queued; a second prompt would be answered -1 and show up in the
    // program-end count checked below.
    fx.responder.answer(answer.isNull() ? std::nullopt : std::optional<QString>(answer));
    // Read before the sign-in, so the template can be shown unchanged afterwards and the new
    // warehouse file byte-equal to it.
    const QByteArray original = readFile(fx.path(QStringLiteral("ck.mdb")));

    // One correct password, so the dialog succeeds the first time it is shown.
    signInWith({WarehouseFixture::defaultPassword()});
    QCOMPARE(chooseWarehouseAndSignIn(nullptr), std::optional<int>(warehouse));

    // A single prompt proves the first answer was taken; its preset text is 0.
    QCOMPARE(fx.responder.prompts.size(), 1);
    QCOMPARE(fx.responder.prompts[0].prompt, kPrompt);
    QCOMPARE(fx.responder.prompts[0].title, QStringLiteral("换库"));
    QCOMPARE(fx.responder.prompts[0].preset, QStringLiteral("0"));
    QVERIFY(fx.responder.messages.isEmpty());
    QCOMPARE(fx.programEnds, 0);
    // The new warehouse is made from the template, which stays as it was, and is open as the
    // warehouse connection; a file is a copy of the template.
    QCOMPARE(fx.warehousesMade(), QList<int>{warehouse});
    // Only a warehouse kept in a file has a file to compare; on a server the warehouse is a
    // schema, so only the template check follows.
    if (!WarehouseFixture::onServer())
        QCOMPARE(readFile(fx.path(stock::warehouseFileName(warehouse))), original);
    QCOMPARE(readFile(fx.path(QStringLiteral("ck.mdb"))), original);
    QVERIFY(stock::hasWarehouse());
    QCOMPARE(stock::warehouse().displayName(), fx.warehouseName(warehouse));
    QCOMPARE(stock::programState().accountUser, QStringLiteral("admin"));
    // The typed password is not kept.
    QVERIFY(stock::programState().passwordBuffer.isEmpty());
}

void TestSignIn::minusOneEnds_data()
{
    QTest::addColumn<QString>("answer");
    // -1.4 rounds to -1, and -1e0 is -1 written with an exponent, so each ends the program just as
    // -1 does.
    QTest::newRow("-1") << QStringLiteral("-1");
    QTest::newRow("-1.4") << QStringLiteral("-1.4");
    QTest::newRow("-1e0") << QStringLiteral("-1e0");
}

void TestSignIn::minusOneEnds()
{
    QFETCH(QString, answer);
    // No endWhenUnscripted here: the only answer already ends the loop, and any second prompt
    // would break the prompt count below.
    WarehouseFixture fx;
    fx.responder.answer(answer);
    QCOMPARE(chooseWarehouseAndSignIn(nullptr), std::nullopt);
    QCOMPARE(fx.programEnds, 1);
    QCOMPARE(fx.responder.prompts.size(), 1);
    QVERIFY(fx.responder.messages.isEmpty());
    QCOMPARE(fx.files(), QStringList{QStringLiteral("ck.mdb")});
    QVERIFY(fx.warehousesMade().isEmpty());
    QVERIFY(!stock::hasWarehouse());
}

void TestSignIn::badNumbersAskAgain_data()
{
    QTest::addColumn<QString>("answer");
    // The accepted range runs from -1 to 32767. Below it: -2, -1.6 (which rounds to -2), -32768
    // and -40000. Above it: 40000, 32767.5 (which rounds to 32768) and 1e300.
    QTest::newRow("-2") << QStringLiteral("-2");
    QTest::newRow("-1.6 rounds to -2") << QStringLiteral("-1.6");
    QTest::newRow("-32768") << QStringLiteral("-32768");
    QTest::newRow("40000") << QStringLiteral("40000");
    QTest::newRow("32767.5 rounds beyond the range") << QStringLiteral("32767.5");
    QTest::newRow("-40000") << QStringLiteral("-40000");
    QTest::newRow("1e300") << QStringLiteral("1e300");
}

void TestSignIn::badNumbersAskAgain()
{
    QFETCH(QString, answer);
    WarehouseFixture fx;
    endWhenUnscripted(fx);
    fx.responder.answer(answer);
    // The bad number brings one 错误的库号！ message and a second prompt; endWhenUnscripted answers that
    // prompt -1, which is why the result is nullopt and the program ended once.
    QCOMPARE(chooseWarehouseAndSignIn(nullptr), std::nullopt);
    QCOMPARE(fx.responder.messages.size(), 1);
    QCOMPARE(fx.responder.messages[0].text, QStringLiteral("错误的库号！"));
    QCOMPARE(fx.responder.messages[0].title, QStringLiteral("换库"));
    QCOMPARE(fx.responder.prompts.size(), 2);
    QCOMPARE(fx.responder.prompts[1].preset, QStringLiteral("0"));
    QCOMPARE(fx.programEnds, 1); // by the -1 that followed
    QCOMPARE(fx.files(), QStringList{QStringLiteral("ck.mdb")});
    QVERIFY(fx.warehousesMade().isEmpty());
}

void TestSignIn::wrongPasswordAsksAgainWithZero()
{
    WarehouseFixture fx;
    endWhenUnscripted(fx);
    fx.responder.answer(QStringLiteral("5"));
    fx.responder.answer(QStringLiteral("5"));
    const QString right = WarehouseFixture::defaultPassword();
    // The first password, the right one with x appended, is refused without any message; the loop
    // asks again, and 5 with the right password then succeeds.
    signInWith({right + QStringLiteral("x"), right});
    QCOMPARE(chooseWarehouseAndSignIn(nullptr), std::optional<int>(5));
    QCOMPARE(fx.responder.prompts.size(), 2);
    QCOMPARE(fx.responder.prompts[1].preset, QStringLiteral("0"));
    QVERIFY(fx.responder.messages.isEmpty());
    QVERIFY(stock::hasWarehouse());

    // Any number of attempts; a case difference is a wrong password.
    fx.responder.prompts.clear();
    fx.responder.answer(QStringLiteral("5"));
    fx.responder.answer(QStringLiteral("5"));
    fx.responder.answer(QStringLiteral("5"));
    // The password in the other letter case, when it has letters; a password without letters reads
    // the same in both cases, so the right one with ? appended becomes the first wrong attempt
    // instead.
    const QString otherCase = right.toUpper() != right ? right.toUpper() : right.toLower();
    // Three sign-ins follow, each after its own prompt answered 5: the wrong-case or altered
    // password, an empty password, then the right one.
    signInWith({otherCase != right ? otherCase : right + QStringLiteral("?"), QString(QLatin1String("")), right});
    QCOMPARE(chooseWarehouseAndSignIn(nullptr), std::optional<int>(5));
    QCOMPARE(fx.responder.prompts.size(), 3);
}

void TestSignIn::closingTheSignInIsAFailedSignIn()
{
    WarehouseFixture fx;
    endWhenUnscripted(fx);
    const QString right = WarehouseFixture::defaultPassword();
    fx.responder.answer(QStringLiteral("1"));
    // A first successful sign-in, so a password has already been typed once before the dialog is
    // later closed.
    signInWith({right});
    QCOMPARE(chooseWarehouseAndSignIn(nullptr), std::optional<int>(1));

    // 换库 later: closing the dialog with Esc does not reuse the earlier password.
    fx.responder.prompts.clear();
    fx.responder.answer(QStringLiteral("1"));
    // A null password stands for closing the dialog. That counts as a failed sign-in: the loop
    // asks again, and the unscripted -1 ends it.
    signInWith({QString()});
    QCOMPARE(chooseWarehouseAndSignIn(nullptr), std::nullopt);
    QCOMPARE(fx.responder.prompts.size(), 2); // the -1 that ended it came second
    // The failed sign-in leaves no warehouse open, although warehouse 1 was open before it.
    QVERIFY(!stock::hasWarehouse());
}

void TestSignIn::faultyWarehousesAskAgain_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("mentioned");         // on a file
    QTest::addColumn<QString>("mentionedOnServer"); // null: a fault only a file can have
    // template missing removes ck.mdb, and not a database overwrites ck3.mdb with plain text. The
    // other three damage the 账号 table of a warehouse 3 made beforehand: no rows, a null 密码, or no
    // table at all. The wording of the no-table error differs between a file and a server.
    QTest::newRow("template missing") << QStringLiteral("template missing") << QStringLiteral("ck.mdb")
                                      << QStringLiteral("ck.mdb");
    QTest::newRow("not a database") << QStringLiteral("not a database") << QStringLiteral("file is not a database")
                                    << QString();
    QTest::newRow("no account row") << QStringLiteral("no account row") << QStringLiteral("账号")
                                    << QStringLiteral("账号");
    QTest::newRow("null digest") << QStringLiteral("null digest") << QStringLiteral("账号") << QStringLiteral("账号");
    QTest::newRow("no account table") << QStringLiteral("no account table") << QStringLiteral("no such table: 账号")
                                      << QStringLiteral("relation \"账号\" does not exist");
}

void TestSignIn::faultyWarehousesAskAgain()
{
    QFETCH(QString, fault);
    QFETCH(QString, mentioned);
    QFETCH(QString, mentionedOnServer);
    const bool onServer = WarehouseFixture::onServer();
    // A server warehouse has no file that can be overwritten with text, so that fault cannot be
    // set up there.
    if (onServer && mentionedOnServer.isNull())
        QSKIP("a warehouse on a server is no file");
    WarehouseFixture fx;
    endWhenUnscripted(fx);
    const QString file = fx.path(QStringLiteral("ck3.mdb"));
    if (fault == QLatin1String("template missing")) {
        QVERIFY(QFile::remove(fx.path(QStringLiteral("ck.mdb"))));
    } else if (fault == QLatin1String("not a database")) {
        QVERIFY(writeFile(file, QByteArray("not a database, only words\n").repeated(100)));
    } else {
        // openWarehouse makes warehouse 3 so that its account table can be damaged; the returned
        // handle is released at the end of this block, before the sign-in runs.
        const std::unique_ptr<stock::StockDatabase> db = stock::openWarehouse(3);
        if (fault == QLatin1String("no account row"))
            db->execute(QStringLiteral("delete from 账号"));
        else if (fault == QLatin1String("null digest"))
            db->execute(QStringLiteral("update  账号 set 密码=?"), {platform::Variant::null()});
        else
            db->execute(QStringLiteral("drop table 账号"));
    }
    // Snapshots are taken after the damage, so the checks at the end show that the failed sign-in
    // made and overwrote nothing.
    const QStringList filesBefore = fx.files();
    const QList<int> warehousesBefore = fx.warehousesMade();
    const QByteArray contentBefore = readFile(file);

    // Only 3 is scripted; after the error message comes a second prompt, which endWhenUnscripted
    // answers -1.
    fx.responder.answer(QStringLiteral("3"));
    QCOMPARE(chooseWarehouseAndSignIn(nullptr), std::nullopt);
    QCOMPARE(fx.responder.messages.size(), 1);
    const auto& message = fx.responder.messages[0];
    QCOMPARE(message.title, QStringLiteral("错误提示"));
    // A warehouse on the server is named by its schema, also when it cannot be made.
    const QString where = onServer ? QStringLiteral("ck3") : file;
    // The message must name both where the warehouse lives and the fault; if it does not, the
    // whole message text is printed with the failure.
    QVERIFY2(message.text.contains(where) && message.text.contains(onServer ? mentionedOnServer : mentioned),
             qPrintable(message.text));
    QCOMPARE(fx.responder.prompts.size(), 2);
    QCOMPARE(fx.programEnds, 1);
    QVERIFY(!stock::hasWarehouse());
    // Nothing made, nothing overwritten.
    QCOMPARE(fx.files(), filesBefore);
    QCOMPARE(fx.warehousesMade(), warehousesBefore);
    QCOMPARE(readFile(file), contentBefore);
}

void TestSignIn::signInDialog()
{
    WarehouseFixture fx;
    // Form7 fills its user-name box from programState().accountUser when it is made, so the name
    // is set before construction.
    stock::programState().accountUser = QStringLiteral("admin");
    stock::Form7 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("账号验证"));
    QCOMPARE(form.size(), QSize(304, 202));
    QCOMPARE(form.Label1->text(), QStringLiteral("用户名："));
    QCOMPARE(form.Label1->pos(), QPoint(24, 40));
    QCOMPARE(form.Text1->geometry(), QRect(88, 40, 129, 18));
    QCOMPARE(form.Text1->text(), QStringLiteral("admin"));
    QCOMPARE(form.Label2->text(), QStringLiteral("密码："));
    QCOMPARE(form.Label2->pos(), QPoint(24, 88));
    QCOMPARE(form.Text2->geometry(), QRect(88, 88, 129, 18));
    QCOMPARE(form.Text2->echoMode(), QLineEdit::Password);
    QCOMPARE(form.Text2->maxLength(), stock::kPasswordMaxLength);
    QCOMPARE(form.Command1->text(), QStringLiteral("确定"));
    QCOMPARE(form.Command1->geometry(), QRect(96, 144, 97, 17));
    QVERIFY(form.Command1->isDefault());

    form.show();
    // Focus is only reported for the active window, so the test waits for activation before
    // checking it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The tab order cycles Text1, Text2, Command1 and back to Text1.
    QCOMPARE(QApplication::focusWidget(), form.Text1);
    QTest::keyClick(form.Text1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Text2);
    QTest::keyClick(form.Text2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Command1);
    QTest::keyClick(form.Command1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Text1);

    // Enter presses 确定, which hands the password over.
    typeInto(form.Text2, QString(200, u'x'));
    // 200 characters are typed, but maxLength keeps only the first kPasswordMaxLength; that
    // shortened text is what reaches passwordBuffer.
    QCOMPARE(form.Text2->text(), QString(stock::kPasswordMaxLength, u'x'));
    // Return in the password box presses Command1, because it is the default button, and accepts
    // the dialog.
    QTest::keyClick(form.Text2, Qt::Key_Return);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(stock::programState().passwordBuffer, QString(stock::kPasswordMaxLength, u'x'));
}

void TestSignIn::userNameAndPasswordAreTakenExactly()
{
    WarehouseFixture fx;
    endWhenUnscripted(fx);
    // A quote, percent signs, Chinese and an emoji check that neither value is escaped, trimmed or
    // re-encoded on its way into or out of the account row.
    const QString user = QStringLiteral("O'Brien 100% 张三😀");
    const QString password = QStringLiteral("it's 100% 密码😀");
    // Both values are bound to the ? placeholders, and the password is stored as its
    // PasswordDigest.
    stock::openWarehouse(2)->execute(QStringLiteral("update  账号 set 用户=?, 密码=?"),
                                     {user, stock::PasswordDigest(password)});
    fx.responder.answer(QStringLiteral("2"));
    QStringList shown;
    // shown collects each user name the dialog displays; exactly one showing, carrying the stored
    // name, is expected.
    signInWith({password}, &shown);
    QCOMPARE(chooseWarehouseAndSignIn(nullptr), std::optional<int>(2));
    QCOMPARE(shown, QStringList{user});
}

QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
