/*
 * Tests the password-change procedure and its Form8 dialog against a WarehouseFixture database. It
 * covers layout and tab order, and checks that the old password is tested before the two new ones
 * are compared. It also covers storing the new PasswordDigest in the 账号 table and in programState,
 * signing in afterwards, cancelling, an account table without a row, and an update refused by a
 * trigger. The dialog is driven from `whenModalShown` callbacks while `changePassword` blocks on
 * it. Message boxes are checked through `fx.responder.messages`, and sign-in runs through
 * `chooseWarehouseAndSignIn` with scripted answers.
 */
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/rules/passworddigest.h"
#include "stock/startup/form8.h"
#include "stock/startup/passwordchange.h"
#include "stock/startup/programstate.h"
#include "stock/startup/warehousesignin.h"
#include "tests/stock/warehousefixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString storedDigest()
{
    // Reads the 密码 field of the 账号 query, which here holds one account row, so this is that
    // account's stored digest.
    return stock::warehouse().query(QStringLiteral("select * from 账号")).field(QStringLiteral("密码")).toText();
}

void openWarehouse(int number)
{
    // Makes the opened warehouse the one `stock::warehouse()` returns for later queries.
    stock::setWarehouse(stock::openWarehouse(number));
}

struct Entry {
    QString oldPassword, newPassword, repeated;
};

// Fills the three boxes of the shown password-change dialog, the focus moving on with Tab,
// and presses Enter.
void fillAndConfirm(QWidget* dialog, const Entry& e)
{
    // The dialog arrives as a plain QWidget, so its boxes are looked up by object name.
    auto* text1 = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* text2 = dialog->findChild<QLineEdit*>(QStringLiteral("Text2"));
    auto* text3 = dialog->findChild<QLineEdit*>(QStringLiteral("Text3"));
    // Clearing first lets a second call on the same dialog replace text that a refusal left in the
    // boxes.
    for (QLineEdit* box : {text1, text2, text3})
        box->clear();
    text1->setFocus();
    typeInto(text1, e.oldPassword);
    QTest::keyClick(text1, Qt::Key_Tab);
    typeInto(text2, e.newPassword);
    QTest::keyClick(text2, Qt::Key_Tab);
    typeInto(text3, e.repeated);
    // Return acts on Command1, the default button, as dialogLayout checks.
    QTest::keyClick(text3, Qt::Key_Return);
}

// Signs in to `number` with `password` through the real procedure; true when it succeeded at
// the first attempt (a failed attempt is followed by -1).
bool signsIn(WarehouseFixture& fx, int number, const QString& password)
{
    // Any prompt the script does not answer gets "-1". A refused password then ends the procedure
    // instead of waiting for another attempt.
    fx.responder.onUnscriptedInput = [](const ScriptedResponder::Prompt&) { return QStringLiteral("-1"); };
    fx.responder.answer(QString::number(number));
    signInWith({password});
    // A nullopt result or another warehouse number means the sign-in failed.
    return stock::chooseWarehouseAndSignIn(nullptr) == std::optional<int>(number);
}

} // namespace

class TestPasswordChange : public QObject {
    Q_OBJECT
private slots:
    void dialogLayout();
    void checksThenChanges();
    void newPasswordsSignIn_data();
    void newPasswordsSignIn();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void accountWithoutRowIsReported();
    void failedUpdateKeepsTheDialog();
};

void TestPasswordChange::dialogLayout()
{
    WarehouseFixture fx;
    stock::Form8 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("修改密码"));
    QCOMPARE(form.size(), QSize(304, 202));
    QCOMPARE(form.Label1->text(), QStringLiteral("原密码："));
    QCOMPARE(form.Label1->pos(), QPoint(32, 32));
    QCOMPARE(form.Label2->text(), QStringLiteral("新密码："));
    QCOMPARE(form.Label2->pos(), QPoint(32, 72));
    QCOMPARE(form.Label3->text(), QStringLiteral("重复新密码："));
    QCOMPARE(form.Label3->pos(), QPoint(16, 120));
    QCOMPARE(form.Text1->geometry(), QRect(104, 32, 145, 18));
    QCOMPARE(form.Text2->geometry(), QRect(104, 72, 145, 18));
    QCOMPARE(form.Text3->geometry(), QRect(104, 112, 145, 18));
    QCOMPARE(form.Command1->text(), QStringLiteral("确定"));
    QCOMPARE(form.Command1->geometry(), QRect(160, 152, 89, 17));
    QVERIFY(form.Command1->isDefault());
    QCOMPARE(form.Command2->text(), QStringLiteral("取消"));
    QCOMPARE(form.Command2->geometry(), QRect(56, 152, 73, 17));
    for (QLineEdit* box : {form.Text1, form.Text2, form.Text3}) {
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        // All three boxes hide what is typed and cap input at the same maximum length.
        QCOMPARE(box->maxLength(), stock::kPasswordMaxLength);
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The list ends with Text1 again, so the last Tab checks that focus wraps from Command2 back
    // to the first box.
    const QList<QWidget*> order = {form.Text1, form.Text2, form.Text3, form.Command1, form.Command2, form.Text1};
    QCOMPARE(QApplication::focusWidget(), order[0]);
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
}

void TestPasswordChange::checksThenChanges()
{
    WarehouseFixture fx;
    openWarehouse(0);
    const QString old = WarehouseFixture::defaultPassword();
    // Kept to prove below that the stored digest really changed.
    const QString before = storedDigest();

    QStringList messagesSeen;
    bool stayedOpen = true;
    // All three attempts happen inside one showing of the modal dialog; `changePassword` returns
    // only after the last one is accepted.
    whenModalShown([&](QWidget* dialog) {
        // The old password is tested first, even when the new ones differ.
        fillAndConfirm(dialog, {old + QStringLiteral("x"), QStringLiteral("new"), QStringLiteral("other")});
        stayedOpen = stayedOpen && dialog->isVisible();
        // Boxes keep what was typed after a refusal.
        stayedOpen =
            stayedOpen && dialog->findChild<QLineEdit*>(QStringLiteral("Text2"))->text() == QStringLiteral("new");
        // New passwords differing only in case are different.
        fillAndConfirm(dialog, {old, QStringLiteral("Secret"), QStringLiteral("secret")});
        stayedOpen = stayedOpen && dialog->isVisible();
        // Messages are copied before the final, valid attempt, so the list holds only the two
        // refusals.
        for (const auto& m : fx.responder.messages)
            messagesSeen.append(m.title + u'|' + m.text);
        fillAndConfirm(dialog, {old, QStringLiteral("Secret"), QStringLiteral("Secret")});
    });
    stock::changePassword(nullptr);

    QVERIFY(stayedOpen);
    QCOMPARE(messagesSeen,
             (QStringList{QStringLiteral("错误提示|原密码不对！"), QStringLiteral("错误提示|两次新密码不一样！")}));
    // Still two messages after the callback: the successful change adds none.
    QCOMPARE(fx.responder.messages.size(), 2);
    QVERIFY(stock::programState().passwordChanged);
    QCOMPARE(storedDigest(), stock::PasswordDigest(QStringLiteral("Secret")));
    QVERIFY(storedDigest() != before);
    // The in-memory password buffer holds the new digest, the same text as the stored one.
    QCOMPARE(stock::programState().passwordBuffer, storedDigest());

    // The old password no longer signs in; the new one does.
    QVERIFY(!signsIn(fx, 0, old));
    QVERIFY(signsIn(fx, 0, QStringLiteral("Secret")));
}

void TestPasswordChange::newPasswordsSignIn_data()
{
    QTest::addColumn<QString>("password");
    // An empty password is built from an empty Latin-1 string, so the entry is empty but not null.
    QTest::newRow("empty") << QString(QLatin1String(""));
    QTest::newRow("quotes, percent and unicode") << QStringLiteral("it's 100% \"密码\"😀");
    // 56 and 64 bytes are lengths PasswordDigest prepares differently from plain MD5. Changing and
    // signing in must still agree, since both use the same digest.
    QTest::newRow("56 bytes") << QString(56, u'k');
    QTest::newRow("64 bytes of chinese") << QString(32, u'库');
    // A leading U+FEFF is kept as a character of the password, not dropped.
    QTest::newRow("leading U+FEFF") << QStringLiteral("\uFEFFpw");
}

void TestPasswordChange::newPasswordsSignIn()
{
    QFETCH(QString, password);
    WarehouseFixture fx;
    openWarehouse(4);
    whenModalShown([&](QWidget* dialog) {
        fillAndConfirm(dialog, {WarehouseFixture::defaultPassword(), password, password});
    });
    stock::changePassword(nullptr);
    QVERIFY(fx.responder.messages.isEmpty());
    QCOMPARE(storedDigest(), stock::PasswordDigest(password));
    stock::closeWarehouse();
    QVERIFY(signsIn(fx, 4, password));
}

void TestPasswordChange::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("escape");
    // Cancelling through the 取消 button (Command2) and through Esc must act the same.
    QTest::newRow("取消") << false;
    QTest::newRow("Esc") << true;
}

void TestPasswordChange::cancelChangesNothing()
{
    QFETCH(bool, escape);
    WarehouseFixture fx;
    openWarehouse(0);
    const QString before = storedDigest();
    whenModalShown([&](QWidget* dialog) {
        const QString old = WarehouseFixture::defaultPassword();
        auto* text1 = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
        typeInto(text1, old);
        typeInto(dialog->findChild<QLineEdit*>(QStringLiteral("Text2")), QStringLiteral("n"));
        typeInto(dialog->findChild<QLineEdit*>(QStringLiteral("Text3")), QStringLiteral("n"));
        if (escape)
            QTest::keyClick(text1, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    });
    stock::changePassword(nullptr);
    // Neither the changed flag nor the stored digest moves, and no message appears.
    QVERIFY(!stock::programState().passwordChanged);
    QCOMPARE(storedDigest(), before);
    QVERIFY(fx.responder.messages.isEmpty());
}

void TestPasswordChange::accountWithoutRowIsReported()
{
    WarehouseFixture fx;
    openWarehouse(0);
    stock::warehouse().execute(QStringLiteral("delete from 账号"));
    stock::changePassword(nullptr); // no dialog may open: it would block
    // Exactly one error is reported, and its text names the open warehouse.
    QCOMPARE(fx.responder.messages.size(), 1);
    QCOMPARE(fx.responder.messages[0].title, QStringLiteral("错误提示"));
    QVERIFY2(fx.responder.messages[0].text.contains(fx.warehouseName(0)), qPrintable(fx.responder.messages[0].text));
}

void TestPasswordChange::failedUpdateKeepsTheDialog()
{
    WarehouseFixture fx;
    openWarehouse(0);
    const QString before = storedDigest();
    // A trigger that refuses updates of 账号 with the text 账号被锁定. Its `make` statements create it
    // and its `drop` statements remove it.
    const RefusingTrigger locked =
        refusingTrigger(QStringLiteral("账号"), QStringLiteral("update"), QStringLiteral("账号被锁定"));
    for (const QString& statement : locked.make)
        stock::warehouse().execute(statement);
    QStringList typed;
    bool openAfterFailure = false;
    whenModalShown([&](QWidget* dialog) {
        const Entry entry{WarehouseFixture::defaultPassword(), QStringLiteral("新密码"), QStringLiteral("新密码")};
        fillAndConfirm(dialog, entry);
        // A failed update must leave the dialog open with the typed text intact.
        openAfterFailure = dialog->isVisible();
        for (const char* name : {"Text1", "Text2", "Text3"})
            typed.append(dialog->findChild<QLineEdit*>(QLatin1String(name))->text());
        // Once the account can be written, the same 确定 stores the change.
        for (const QString& statement : locked.drop)
            stock::warehouse().execute(statement);
        // 确定 is clicked again without retyping, so the boxes' kept text is what gets stored.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    stock::changePassword(nullptr);
    QVERIFY(openAfterFailure);
    QCOMPARE(typed,
             (QStringList{WarehouseFixture::defaultPassword(), QStringLiteral("新密码"), QStringLiteral("新密码")}));
    // Only the refusal is reported; the later successful update adds no message.
    QCOMPARE(fx.responder.messages.size(), 1);
    QCOMPARE(fx.responder.messages[0].title, QStringLiteral("错误提示"));
    QVERIFY2(fx.responder.messages[0].text.contains(QStringLiteral("账号被锁定")),
             qPrintable(fx.responder.messages[0].text));
    QVERIFY(storedDigest() != before);
    QCOMPARE(storedDigest(), stock::PasswordDigest(QStringLiteral("新密码")));
    QVERIFY(stock::programState().passwordChanged);
}

QTEST_MAIN(TestPasswordChange)
#include "tst_passwordchange.moc"
