/*
 * Tests the add-name dialog Form3 and adding units and merchants from the inbound voucher's pick
 * lists, checking what reaches 名称表, 单位, 货商 and the counter table 编号. Inbound builds a fixture with
 * two units, one merchant and a shown voucher; its addName reaches the dialog by keyboard through
 * the name list's last entry and hands it to a callback registered with whenModalShown before
 * Return is pressed. One Form3 outlives its openings and keeps its texts, so init deletes any left
 * over and each test starts with none. Fixture responders stand in for message and input boxes,
 * and their records are checked afterwards.
 */
#include "platform/locale.h"
#include "stock/database/stockdatabase.h"
#include "stock/vouchers/catalogue.h"
#include "stock/vouchers/form2.h"
#include "stock/vouchers/form3.h"
#include "stock/vouchers/picklist.h"
#include "tests/stock/vouchers/voucherfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::twipsToPixels;

namespace {

stock::Form3* existingAddNameDialog()
{
    // The first top-level Form3 found is returned; nullptr when none exists.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<stock::Form3*>(w))
            return d;
    return nullptr;
}

// An open inbound voucher on a warehouse with two units and a merchant.
struct Inbound {
    VoucherFixture fx;
    stock::Form2 form;

    Inbound()
    {
        fx.addUnit(QStringLiteral("箱"));
        fx.addUnit(QStringLiteral("袋"));
        fx.addMerchant(QStringLiteral("粮站"));
        // The voucher is shown and activated only after the units and merchant are stored, so its
        // lists can hold them.
        showActive(&form);
    }

    // Chooses the name list's add entry and lets `act` answer the add-name dialog.
    void addName(const std::function<void(stock::Form3*)>& act)
    {
        // Registered before Return is pressed, since the modal dialog blocks until hidden; a wrong
        // modal only warns and is left open.
        whenModalShown([act](QWidget* modal) {
            auto* dialog = qobject_cast<stock::Form3*>(modal);
            if (!dialog) {
                qWarning("the modal dialog is not 添加名称");
                return;
            }
            act(dialog);
        });
        form.Text2->setFocus();
        // Down opens the name list and End moves to its last entry, which must be 添加名称.
        press(Qt::Key_Down);
        press(Qt::Key_End);
        QCOMPARE(form.List1->text(form.List1->currentRow()), QStringLiteral("添加名称"));
        press(Qt::Key_Return); // returns once the dialog is hidden
        // The voucher is activated again after the dialog so later key presses reach it.
        showActive(&form);
    }
    void addName(const QString& code, const QString& name)
    {
        addName([code, name](stock::Form3* d) {
            // Both fields are cleared first because a reused dialog shows the texts of its last
            // opening.
            d->Text2->clear();
            typeInto(d->Text2, code);
            d->Text3->clear();
            typeInto(d->Text3, name);
            QTest::mouseClick(d->Command2, Qt::LeftButton);
        });
    }
    // Each row reads as 编号|名称|编码, in ID order.
    QStringList catalogue()
    {
        QStringList rows;
        stock::Cursor c = fx.db().query(QStringLiteral("select * from 名称表 order by ID"));
        for (; !c.eof(); c.moveNext())
            rows.append(c.field(QStringLiteral("编号")).toText() + u'|' + c.field(QStringLiteral("名称")).toText() +
                        u'|' + c.field(QStringLiteral("编码")).toText());
        return rows;
    }
};

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void init();
    void addNameDialogLayout_data();
    void addNameDialogLayout();
    void addNameDialogKeys();
    void numbering();
    void longNamesAndCodesAreCut();
    void emptyCodeTakesANewNumber();
    void nothingAdded_data();
    void nothingAdded();
    void laterOpeningsShowTheLastTexts();
    void closeBoxDestroysTheDialog();
    void numbersRunOut();
    void catalogueFaults_data();
    void catalogueFaults();
    void unitsAndMerchants_data();
    void unitsAndMerchants();
    void unitListAfterARealInputBox();
};

void TestCatalogue::init()
{
    // Each test starts before the run's first opening of the dialog.
    delete existingAddNameDialog();
}

// clang-format off
void TestCatalogue::addNameDialogLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // Rectangles are in twips and are converted with pixelsOfTwips before comparing with the
    // widget's geometry.
    QTest::newRow("Label1") << "Label1" << QRect(480, 840, 1095, 255);
    QTest::newRow("Text2") << "Text2" << QRect(1560, 840, 1215, 270);
    QTest::newRow("Label2") << "Label2" << QRect(480, 1320, 1095, 255);
    QTest::newRow("Text3") << "Text3" << QRect(1560, 1320, 1215, 270);
    QTest::newRow("Command1") << "Command1" << QRect(600, 2040, 1335, 375);
    QTest::newRow("Command2") << "Command2" << QRect(2520, 2040, 1215, 375);
}
// clang-format on

void TestCatalogue::addNameDialogLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    stock::Form3 dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("添加名称"));
    QCOMPARE(dialog.size(), QSize(twipsToPixels(4560), twipsToPixels(3030)));
    QCOMPARE(dialog.Label1->text(), QStringLiteral("编码："));
    QCOMPARE(dialog.Label2->text(), QStringLiteral("名称："));
    QCOMPARE(dialog.Command1->text(), QStringLiteral("取消"));
    QCOMPARE(dialog.Command2->text(), QStringLiteral("保存"));
    const QWidget* w = dialog.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), pixelsOfTwips(twips));
}

void TestCatalogue::addNameDialogKeys()
{
    VoucherFixture fx;
    stock::Form3 dialog;
    showActive(&dialog);
    QCOMPARE(focusName(), QStringLiteral("Text2"));
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Tab);
        order.append(focusName());
    }
    // Tab cycles through four stops and comes back to Text2.
    QCOMPARE(order, QStringList({"Text3", "Command1", "Command2", "Text2"}));
    typeInto(dialog.Text2, QStringLiteral("ab"));
    // Return on a text field moves on: Text2 to Text3, then Text3 to Command2, where it presses
    // 保存.
    press(Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("Text3"));
    typeInto(dialog.Text3, QStringLiteral("cd"));
    press(Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("Command2"));
    QVERIFY(dialog.isVisible());
    press(Qt::Key_Return); // presses 保存
    QVERIFY(!dialog.isVisible());
    QVERIFY(stock::catalogueState().newNameSaved);
    // The saved texts are padded to fixed widths: the code "ab" to 8 characters and the name "cd"
    // to 10, the same widths longNamesAndCodesAreCut cuts to.
    QCOMPARE(stock::catalogueState().newNameRecord.code, QStringLiteral("ab      "));
    QCOMPARE(stock::catalogueState().newNameRecord.name, QStringLiteral("cd        "));
}

void TestCatalogue::numbering()
{
    Inbound v;
    v.form.Text1->setText(QStringLiteral("keep"));
    v.addName(QStringLiteral("xab"), QStringLiteral("大米"));
    QCOMPARE(v.catalogue(), QStringList({"00001|大米|xab"}));
    // A new name takes the next number from the counter, so the first becomes 00001 and the
    // counter 1.
    QCOMPARE(v.fx.counter(), 1);
    // The voucher stays as it was: fields, open list and focus.
    QCOMPARE(v.form.Text1->text(), QStringLiteral("keep"));
    QCOMPARE(v.form.Text2->text(), QString());
    QVERIFY(v.form.List1->isVisible());
    QCOMPARE(focusName(), QStringLiteral("List1"));

    v.addName(QStringLiteral("mf"), QStringLiteral("面粉"));
    QCOMPARE(v.fx.counter(), 2);
    // A second code for a catalogued name keeps its number.
    v.addName(QStringLiteral("dm"), QStringLiteral("大米"));
    // A pair already there changes nothing.
    v.addName(QStringLiteral("xab"), QStringLiteral("大米"));
    // 大米 with code dm keeps 00001, and the repeated pair xab/大米 adds no row, so the counter stays
    // at 2.
    QCOMPARE(v.catalogue(), QStringList({"00001|大米|xab", "00002|面粉|mf", "00001|大米|dm"}));
    QCOMPARE(v.fx.counter(), 2);
    QCOMPARE(v.fx.responder.messages.size(), 0);

    // The new names show at the next search.
    v.form.Text5->setFocus();
    // Moving the focus away and back to Text2 runs a new search, which lists each catalogued row
    // as code plus name before the add entry.
    v.form.Text2->setFocus();
    QCOMPARE(v.form.List1->entries(), QStringList({"xab大米", "mf面粉", "dm大米", "添加名称"}));
}

void TestCatalogue::longNamesAndCodesAreCut()
{
    Inbound v;
    v.addName(QStringLiteral("abcdefghij"), QStringLiteral("一二三四五六七八九十甲乙"));
    v.addName(QStringLiteral("12345678"), QStringLiteral("0123456789"));
    // Codes are cut to 8 characters and names to 10: "abcdefghij" stores "abcdefgh", and the
    // twelve-character name keeps its first ten.
    QCOMPARE(v.catalogue(), QStringList({"00001|一二三四五六七八九十|abcdefgh", "00002|0123456789|12345678"}));
}

void TestCatalogue::emptyCodeTakesANewNumber()
{
    Inbound v;
    v.addName(QStringLiteral("mf"), QStringLiteral("面粉"));
    v.addName(QString(), QStringLiteral("大米"));
    v.addName(QStringLiteral("  "), QStringLiteral(" 大米 ")); // trimmed: the same pair
    // The second and third openings give the same trimmed pair, an empty code with 大米, so only one
    // row is added and the counter stays at 2.
    QCOMPARE(v.catalogue(), QStringList({"00001|面粉|mf", "00002|大米|"}));
    QCOMPARE(v.fx.counter(), 2);
}

void TestCatalogue::nothingAdded_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("取消") << "cancel";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("empty name") << "empty";
    QTest::newRow("blank name") << "blank";
}

void TestCatalogue::nothingAdded()
{
    QFETCH(QString, how);
    Inbound v;
    // Cancel and Esc discard texts that would otherwise be saved; the empty and blank cases press
    // 保存 with nothing left after trimming.
    v.addName([how](stock::Form3* d) {
        typeInto(d->Text2, QStringLiteral("ab"));
        if (how == QLatin1String("cancel")) {
            typeInto(d->Text3, QStringLiteral("大米"));
            QTest::mouseClick(d->Command1, Qt::LeftButton);
        } else if (how == QLatin1String("esc")) {
            typeInto(d->Text3, QStringLiteral("大米"));
            QTest::keyClick(d->Text3, Qt::Key_Escape);
        } else {
            typeInto(d->Text3, how == QLatin1String("blank") ? QStringLiteral("   ") : QString());
            QTest::mouseClick(d->Command2, Qt::LeftButton);
        }
    });
    // An empty or blank name still sets newNameSaved, yet, like cancelling, stores no row and
    // takes no number.
    QCOMPARE(stock::catalogueState().newNameSaved, how == QLatin1String("empty") || how == QLatin1String("blank"));
    QCOMPARE(v.catalogue(), QStringList());
    QCOMPARE(v.fx.counter(), 0);
    // No number was taken: the next name gets the first one.
    v.addName(QStringLiteral("mf"), QStringLiteral("面粉"));
    QCOMPARE(v.catalogue(), QStringList({"00001|面粉|mf"}));
}

void TestCatalogue::laterOpeningsShowTheLastTexts()
{
    Inbound v;
    QStringList shown;
    auto look = [&shown](stock::Form3* d) { shown << d->Text2->text() + u'|' + d->Text3->text(); };
    v.addName([&](stock::Form3* d) {
        look(d);
        typeInto(d->Text2, QStringLiteral("ab"));
        typeInto(d->Text3, QStringLiteral("大米"));
        QTest::keyClick(d->Text3, Qt::Key_Escape);
    });
    v.addName([&](stock::Form3* d) {
        look(d);
        d->Text2->clear();
        typeInto(d->Text2, QStringLiteral("mf"));
        d->Text3->clear();
        typeInto(d->Text3, QStringLiteral("面粉"));
        QTest::mouseClick(d->Command2, Qt::LeftButton);
    });
    v.addName([&](stock::Form3* d) {
        look(d);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    // The first opening shows empty fields; after Esc the next opening still shows "ab" and 大米,
    // and after 保存 the next shows the saved texts.
    QCOMPARE(shown, QStringList({"|", "ab|大米", "mf|面粉"}));
    QCOMPARE(v.catalogue(), QStringList({"00001|面粉|mf"}));
}

void TestCatalogue::closeBoxDestroysTheDialog()
{
    Inbound v;
    QPointer<stock::Form3> first;
    v.addName([&first](stock::Form3* d) {
        first = d;
        typeInto(d->Text2, QStringLiteral("ab"));
        typeInto(d->Text3, QStringLiteral("大米"));
        d->close();
    });
    // The close box destroys the dialog, so the QPointer is null and nothing is saved.
    QVERIFY(first.isNull());
    QVERIFY(!stock::catalogueState().newNameSaved);
    QCOMPARE(v.catalogue(), QStringList());
    QString shown;
    v.addName([&shown](stock::Form3* d) {
        shown = d->Text2->text() + u'|' + d->Text3->text();
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    // The next opening builds a new dialog, so the texts typed before the close are gone.
    QCOMPARE(shown, QStringLiteral("|")); // made afresh
}

void TestCatalogue::numbersRunOut()
{
    Inbound v;
    // Setting the counter to 32766 leaves exactly one number: the next new name takes 32767.
    v.fx.db().execute(QStringLiteral("update 编号 set 编号=32766"));
    v.addName(QStringLiteral("a"), QStringLiteral("甲"));
    QCOMPARE(v.catalogue(), QStringList({"32767|甲|a"}));
    v.addName(QStringLiteral("b"), QStringLiteral("乙"));
    // The name after that is refused with one 提示 message mentioning 32767, and the counter stays
    // at 32767.
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("提示"));
    QVERIFY(v.fx.responder.messages[0].text.contains(QStringLiteral("32767")));
    QCOMPARE(v.fx.counter(), 32767);
    // A known name still takes a new code.
    v.addName(QStringLiteral("c"), QStringLiteral("甲"));
    // 甲 is already catalogued, so it takes code c under its number 32767 without a new number.
    QCOMPARE(v.catalogue(), QStringList({"32767|甲|a", "32767|甲|c"}));
}

// clang-format off
void TestCatalogue::catalogueFaults_data()
{
    QTest::addColumn<QString>("setup"); // a statement, or none
    QTest::addColumn<bool>("refused");  // inserts into 名称表 fail
    QTest::addColumn<QString>("name");
    // Each row breaks the counter or the catalogue in one way; every case must give one 错误提示,
    // leave 名称表 and the counter as they were and keep the voucher open.
    QTest::newRow("no counter row") << "delete from 编号" << false << "乙";
    QTest::newRow("empty counter") << "update 编号 set 编号=NULL" << false << "乙";
    QTest::newRow("negative counter") << "update 编号 set 编号=-5" << false << "乙";
    QTest::newRow("counter beyond the last number") << "update 编号 set 编号=40000" << false << "乙";
    QTest::newRow("catalogued number not a number") << "insert into 名称表(编号,名称,编码) values('x1','甲','a')" << false << "甲";
    QTest::newRow("the new row refused") << "" << true << "乙";
}
// clang-format on

void TestCatalogue::catalogueFaults()
{
    QFETCH(QString, setup);
    QFETCH(bool, refused);
    QFETCH(QString, name);
    Inbound v;
    if (!setup.isEmpty())
        v.fx.db().execute(setup);
    if (refused)
        v.fx.refuseInserts(QStringLiteral("名称表"), QStringLiteral("refused"));
    const QStringList before = v.catalogue();
    const QStringList counterBefore = v.fx.texts(QStringLiteral("编号"), QStringLiteral("编号"));
    v.addName(QStringLiteral("new"), name);
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("错误提示"));
    QCOMPARE(v.catalogue(), before);
    QCOMPARE(v.fx.texts(QStringLiteral("编号"), QStringLiteral("编号")), counterBefore); // no number taken
    QVERIFY(v.form.isVisible());
}

// clang-format off
void TestCatalogue::unitsAndMerchants_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("existing"); // stored before
    // A null answer makes the responder behave as if Cancel was pressed (std::nullopt); any other
    // text is typed as the answer.
    QTest::addColumn<QString>("answer");       // null: Cancel
    QTest::addColumn<QStringList>("stored");   // the table afterwards
    QTest::addColumn<QString>("text");         // the field afterwards
    // On a unit, Cancel stores the empty unit once and clears the field; a second Cancel with ""
    // already stored adds nothing and leaves "x".
    QTest::newRow("unit: Cancel stores the empty unit") << "Text3" << QStringList() << QString()
                                                        << QStringList({"箱", "袋", ""}) << "";
    QTest::newRow("unit: Cancel again stores nothing") << "Text3" << QStringList({""}) << QString()
                                                       << QStringList({"箱", "袋", ""}) << "x";
    QTest::newRow("unit: already there") << "Text3" << QStringList() << "箱" << QStringList({"箱", "袋"}) << "x";
    // Answers are trimmed before storing and before being written into the field; apostrophes are
    // stored as typed.
    QTest::newRow("unit: new, trimmed") << "Text3" << QStringList() << " 盒 " << QStringList({"箱", "袋", "盒"}) << "盒";
    QTest::newRow("unit: apostrophe") << "Text3" << QStringList() << "o'z" << QStringList({"箱", "袋", "o'z"}) << "o'z";
    // On a merchant, Cancel, a blank answer or a known name store nothing and leave the typed "x".
    QTest::newRow("merchant: Cancel") << "Text9" << QStringList() << QString() << QStringList({"粮站"}) << "x";
    QTest::newRow("merchant: blank") << "Text9" << QStringList() << "   " << QStringList({"粮站"}) << "x";
    QTest::newRow("merchant: already there") << "Text9" << QStringList() << "粮站" << QStringList({"粮站"}) << "x";
    QTest::newRow("merchant: new") << "Text9" << QStringList() << " Bob's " << QStringList({"粮站", "Bob's"}) << "Bob's";
}
// clang-format on

void TestCatalogue::unitsAndMerchants()
{
    QFETCH(QString, field);
    QFETCH(QStringList, existing);
    QFETCH(QString, answer);
    QFETCH(QStringList, stored);
    QFETCH(QString, text);
    Inbound v;
    const bool unit = field == QLatin1String("Text3");
    const QString table = unit ? QStringLiteral("单位") : QStringLiteral("货商");
    for (const QString& e : existing)
        unit ? v.fx.addUnit(e) : v.fx.addMerchant(e);
    auto* box = v.form.findChild<QLineEdit*>(field);
    auto* list = v.form.findChild<stock::PickList*>(unit ? QStringLiteral("List2") : QStringLiteral("List3"));
    // Typing "x" first shows afterwards whether the answer replaced the field's text.
    typeIn(box, QStringLiteral("x"));
    press(Qt::Key_Down);
    press(Qt::Key_End);
    QCOMPARE(list->text(list->currentRow()), unit ? QStringLiteral("添加单位") : QStringLiteral("添加货商"));
    // The answer is queued before Return so the input box sees it when the add entry is chosen.
    v.fx.responder.answer(answer.isNull() ? std::nullopt : std::optional<QString>(answer));
    press(Qt::Key_Return);

    QCOMPARE(v.fx.responder.prompts.size(), 1);
    // Exactly one prompt is expected, titled with the table name and with an empty preset.
    QCOMPARE(v.fx.responder.prompts[0].prompt, unit ? QStringLiteral("输入新单位") : QStringLiteral("输入新货商"));
    QCOMPARE(v.fx.responder.prompts[0].title, table);
    QCOMPARE(v.fx.responder.prompts[0].preset, QString());
    QCOMPARE(v.fx.texts(table, table), stored);
    QCOMPARE(box->text(), text);
    if (unit) {
        // Back in the unit field, whose list now holds the new unit.
        QCOMPARE(focusName(), QStringLiteral("Text3"));
        QCOMPARE(list->entries(), stored + QStringList{QStringLiteral("添加单位")});
    } else {
        // After a merchant the focus moves on to Text8 and the merchant list is hidden.
        QCOMPARE(focusName(), QStringLiteral("Text8"));
        QVERIFY(!list->isVisible());
    }
    QCOMPARE(v.fx.responder.messages.size(), 0);
}

// The input box comes up as a real window: the voucher loses the activation and gets it back
// only after the new unit is stored, with the focus on the unit field.
void TestCatalogue::unitListAfterARealInputBox()
{
    Inbound v;
    // With showsWindows the responder puts up a real window, so activation returns to the voucher
    // asynchronously and the focus and list checks below poll with QTRY.
    v.fx.responder.showsWindows = true;
    v.form.Text3->setFocus();
    press(Qt::Key_Down);
    press(Qt::Key_End);
    v.fx.responder.answer(QStringLiteral("盒"));
    press(Qt::Key_Return);
    QCOMPARE(v.fx.texts(QStringLiteral("单位"), QStringLiteral("单位")), QStringList({"箱", "袋", "盒"}));
    QTRY_COMPARE(focusName(), QStringLiteral("Text3"));
    QCOMPARE(v.form.Text3->text(), QStringLiteral("盒"));
    QTRY_COMPARE(v.form.List2->entries(), QStringList({"箱", "袋", "盒", "添加单位"}));
    QVERIFY(v.form.List2->isVisible());
    // The list hides again with the field, as after any other move.
    press(Qt::Key_Return);
    // Return in the unit field moves to Text4 and hides List2.
    QCOMPARE(focusName(), QStringLiteral("Text4"));
    QVERIFY(!v.form.List2->isVisible());
}

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
