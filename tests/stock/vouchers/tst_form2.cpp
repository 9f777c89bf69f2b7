/*
 * Tests of the inbound voucher form stock::Form2, driven through real focus, key and mouse events
 * against a warehouse fixture. Each test builds an Inbound, which opens the form over four
 * catalogued names, two units and one merchant. It then types, presses keys or clicks, and checks
 * where the focus went, which pick lists are visible, the field texts, the messages the fixture's
 * responder collected and the rows written to 入出库表. Data-driven cases pair a _data slot that adds
 * rows with the slot of the same name that fetches them. stock::voucherState() is global, and its
 * inboundSaved flag tells whether the last voucher was saved.
 */
#include "platform/locale.h"
#include "stock/database/stockdatabase.h"
#include "stock/vouchers/form2.h"
#include "stock/vouchers/picklist.h"
#include "tests/stock/vouchers/voucherfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using platform::twipsToPixels;

namespace {

// An open inbound voucher on a warehouse with a small catalogue, two units and a merchant.
struct Inbound : OpenVoucher<stock::Form2> {
    // The catalogue order is the order the name list shows, so tests pick entries by row. Two rows
    // share the name 大米 under different numbers and codes, and one code holds a percent sign for
    // the wildcard checks.
    Inbound()
    {
        // Arguments are number, name and code; List1 shows code then name, so this row is listed
        // as "xab大米".
        fx.catalogue(QStringLiteral("00001"), QStringLiteral("大米"), QStringLiteral("xab"));
        fx.catalogue(QStringLiteral("00002"), QStringLiteral("面粉"), QStringLiteral("mf"));
        fx.catalogue(QStringLiteral("00003"), QStringLiteral("大米"), QStringLiteral("dm"));
        fx.catalogue(QStringLiteral("00004"), QStringLiteral("百分"), QStringLiteral("a%b"));
        fx.addUnit(QStringLiteral("箱"));
        fx.addUnit(QStringLiteral("袋"));
        fx.addMerchant(QStringLiteral("粮站"));
        // Showing the form active lets the key presses and focus checks below reach its widgets.
        showActive(&form);
    }

    // Fills the fields as they stand, without the focus passing through them.
    void set(const QString& name, const QString& unit, const QString& price, const QString& quantity,
             const QString& amount)
    {
        // Since the focus never leaves a field here, the amount is not recomputed from price and
        // quantity, which lets rejectedData pair any amount with them.
        form.Text2->setText(name);
        form.Text3->setText(unit);
        form.Text4->setText(price);
        form.Text5->setText(quantity);
        form.Text6->setText(amount);
    }
    void clickSave()
    {
        // Text8 (备注) is the field just before 保存 in the Enter order, so the click comes from where
        // a user finishing a voucher would stand.
        form.Text8->setFocus();
        QTest::mouseClick(form.Command2, Qt::LeftButton);
    }
};

} // namespace

// QTest runs each private slot in turn; a slot named X_data supplies rows, and X runs once per
// row.
class TestForm2 : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void opening();
    void tabOrder();
    void keyboardTable_data();
    void keyboardTable();
    void nameSearch_data();
    void nameSearch();
    void nameSearchTrimsAndRunsOnFocus();
    void nameSearchOverRowsChangedOutside();
    void chooseNameByEnter();
    void chooseByDoubleClick();
    void chooseWithNothingSelectedTakesTheBlankRow();
    void enterInNameKeepsTheTypedName();
    void upFromFirstEntry_data();
    void upFromFirstEntry();
    void aListOpenedByDownStaysUntilItLosesTheFocus();
    void numberLookup_data();
    void numberLookup();
    void priceQuantityAmount_data();
    void priceQuantityAmount();
    void savedWidths_data();
    void savedWidths();
    void savedNumbersAndEnterOnSave();
    void rejectedData_data();
    void rejectedData();
    void datesWithShortYears_data();
    void datesWithShortYears();
    void closingWithoutSaving_data();
    void closingWithoutSaving();
    void failedWriteKeepsTheVoucher();
};

void TestForm2::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // The row tag doubles as the widget's object name, which layout() looks up.
    auto row = [](const char* name, int left, int top, int width, int height) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height);
    };
    // Fields stand 480 twips apart from top 120 to 3960; Text9 (货商) sits above Text8 (备注).
    row("Text1", 1320, 120, 1575, 270);
    row("Text2", 1320, 600, 1575, 270);
    row("Text3", 1320, 1080, 1575, 270);
    row("Text4", 1320, 1560, 1575, 270);
    row("Text5", 1320, 2040, 1575, 270);
    row("Text6", 1320, 2520, 1575, 270);
    row("Text7", 1320, 3000, 1575, 270);
    row("Text9", 1320, 3480, 1575, 270);
    row("Text8", 1320, 3960, 1575, 270);
    row("Label_Text1", 720, 120, 615, 255);
    row("Label_Text5", 360, 2040, 975, 255);
    row("Label_Text8", 720, 3960, 615, 255);
    row("Command1", 480, 4800, 1215, 255);
    row("Command2", 2040, 4800, 1335, 255);
    // Each list starts 90 twips below the field it serves: Text2 ends at 600+270=870 and List1
    // starts at 960, Text3 ends at 1350 and List2 at 1440, Text9 ends at 3750 and List3 at 3840.
    row("List1", 1320, 960, 1575, 2040);
    row("List2", 1320, 1440, 1575, 1860);
    row("List3", 1320, 3840, 3015, 2040);
}

void TestForm2::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    stock::Form2 form;
    const QWidget* w = form.findChild<QWidget*>(name);
    QVERIFY(w);
    // The comparison is exact, so the form must convert its twip geometry with the same rounding
    // as pixelsOfTwips.
    QCOMPARE(w->geometry(), pixelsOfTwips(twips));
}

void TestForm2::opening()
{
    Inbound v;
    QCOMPARE(v.form.windowTitle(), QStringLiteral("入库单"));
    QCOMPARE(v.form.size(), QSize(twipsToPixels(3735), twipsToPixels(5880)));
    // The seventh text is the date field, which opens filled with today's date in the platform's
    // short format; every other field starts empty.
    QCOMPARE(v.texts(), QStringList({"", "", "", "", "", "", platform::formatShortDate(QDate::currentDate()), "", ""}));
    QVERIFY(!v.form.List1->isVisible() && !v.form.List2->isVisible() && !v.form.List3->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Text1"));
    const QStringList captions = {"编号：", "名称：", "单位：", "单价：", "入库数量：",
                                  "金额：", "日期：", "货商：", "备注："};
    // Fields are in on-screen order, so Text9 comes before Text8 to line up with the captions 货商
    // and 备注.
    const QStringList fields = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text9", "Text8"};
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(v.form.findChild<QLabel*>(QStringLiteral("Label_") + fields[i])->text(), captions[i]);
    QCOMPARE(v.form.Command1->text(), QStringLiteral("取消"));
    QCOMPARE(v.form.Command2->text(), QStringLiteral("保存"));
    // No default button: Enter in a field only moves the focus (see keyboardTable), and presses 保存
    // only once the focus is on it.
    QVERIFY(!v.form.Command1->isDefault() && !v.form.Command2->isDefault());
}

void TestForm2::tabOrder()
{
    Inbound v;
    QStringList order;
    // Eleven presses go round every stop once and end back on Text1. Tab order differs from the
    // Enter order: the buttons follow Text6, then Text7, Text8, Text9. No list is a tab stop.
    for (int i = 0; i < 11; ++i) {
        press(Qt::Key_Tab);
        order.append(focusName());
    }
    QCOMPARE(order, QStringList({"Text2", "Text3", "Text4", "Text5", "Text6", "Command1", "Command2", "Text7", "Text8",
                                 "Text9", "Text1"}));
}

// Each row focuses one field, presses one key, and names where the focus lands and which lists are
// visible after.
void TestForm2::keyboardTable_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("shown"); // the lists shown afterwards
    const int enter = Qt::Key_Return, down = Qt::Key_Down, up = Qt::Key_Up;
    auto row = [](const char* field, const char* key, int k, const char* focus, const QStringList& shown) {
        QTest::addRow("%s %s", field, key) << QString::fromLatin1(field) << k << QString::fromLatin1(focus) << shown;
    };
    // Enter and Down move to the next field, except that Down in Text2, Text3 and Text9 enters the
    // field's own list. Arriving in one of those three fields opens its list, whichever way the
    // focus came.
    row("Text1", "Enter", enter, "Text2", {"List1"});
    row("Text1", "Down", down, "Text2", {"List1"});
    // Up in the first field and Down in the last (Text8) leave the focus where it is.
    row("Text1", "Up", up, "Text1", {});
    row("Text2", "Enter", enter, "Text3", {"List2"});
    row("Text2", "Down", down, "List1", {"List1"});
    row("Text2", "Up", up, "Text1", {});
    row("Text3", "Enter", enter, "Text4", {});
    row("Text3", "Down", down, "List2", {"List2"});
    row("Text3", "Up", up, "Text2", {"List1"});
    row("Text4", "Enter", enter, "Text5", {});
    row("Text4", "Down", down, "Text5", {});
    row("Text4", "Up", up, "Text3", {"List2"});
    row("Text5", "Enter", enter, "Text6", {});
    row("Text5", "Down", down, "Text6", {});
    row("Text5", "Up", up, "Text4", {});
    row("Text6", "Enter", enter, "Text7", {});
    row("Text6", "Down", down, "Text7", {});
    row("Text6", "Up", up, "Text5", {});
    row("Text7", "Enter", enter, "Text9", {"List3"});
    row("Text7", "Down", down, "Text9", {"List3"});
    row("Text7", "Up", up, "Text6", {});
    row("Text9", "Enter", enter, "Text8", {});
    row("Text9", "Down", down, "List3", {"List3"});
    row("Text9", "Up", up, "Text7", {});
    // Enter in Text8 reaches 保存 without pressing it; keyboardTable checks that nothing is written.
    row("Text8", "Enter", enter, "Command2", {});
    row("Text8", "Down", down, "Text8", {});
    row("Text8", "Up", up, "Text9", {"List3"});
}

void TestForm2::keyboardTable()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(QStringList, shown);
    Inbound v;
    v.field(field)->setFocus();
    press(key);
    QCOMPARE(focusName(), focus);
    QStringList visible;
    for (const char* list : {"List1", "List2", "List3"})
        if (v.list(QLatin1String(list))->isVisible())
            visible.append(QLatin1String(list));
    QCOMPARE(visible, shown);
    // Down into a list selects its first entry.
    if (auto* list = qobject_cast<stock::PickList*>(QApplication::focusWidget()))
        QCOMPARE(list->currentRow(), 0);
    // No key in the table raises a message or saves a line.
    QCOMPARE(v.fx.responder.messages.size(), 0);
    QCOMPARE(v.fx.count(QStringLiteral("入出库表")), 0);
}

// clang-format off
void TestForm2::nameSearch_data()
{
    // Entries are code followed by name, and the list always ends with the add entry 添加名称.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("contained anywhere") << "ab" << QStringList({"xab大米", "添加名称"});
    QTest::newRow("whole catalogue for nothing typed")
        << "" << QStringList({"xab大米", "mf面粉", "dm大米", "a%b百分", "添加名称"});
    // % and _ are matched literally, not as LIKE wildcards: "%" finds only a%b百分, and "_" finds
    // nothing although every entry has characters.
    QTest::newRow("percent is no wildcard") << "%" << QStringList({"a%b百分", "添加名称"});
    QTest::newRow("underscore is no wildcard") << "_" << QStringList({"添加名称"});
    // An apostrophe in the search yields just the add entry and raises no message.
    QTest::newRow("apostrophe") << "x'" << QStringList({"添加名称"});
    QTest::newRow("nothing found") << "zz" << QStringList({"添加名称"});
}
// clang-format on

void TestForm2::nameSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    Inbound v;
    // Typing only filters the list; nothing is chosen, so Text1 stays empty.
    typeIn(v.form.Text2, typed);
    QCOMPARE(v.form.List1->entries(), listed);
    QVERIFY(v.form.List1->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Text2")); // the list opens, the focus stays
    QCOMPARE(v.form.Text2->text(), typed);
    QCOMPARE(v.form.Text1->text(), QString());
    QCOMPARE(v.fx.responder.messages.size(), 0);
}

void TestForm2::nameSearchTrimsAndRunsOnFocus()
{
    Inbound v;
    // Setting the text trims the blanks around it and reruns the search without any key press.
    v.form.Text2->setText(QStringLiteral("  mf "));
    QCOMPARE(v.form.Text2->text(), QStringLiteral("mf"));
    QCOMPARE(v.form.List1->entries(), QStringList({"mf面粉", "添加名称"}));
    // A name added meanwhile shows up when the field gets the focus again.
    v.fx.catalogue(QStringLiteral("00005"), QStringLiteral("米粉"), QStringLiteral("mf2"));
    v.form.Text2->setFocus();
    QCOMPARE(v.form.List1->entries(), QStringList({"mf面粉", "mf2米粉", "添加名称"}));
}

void TestForm2::nameSearchOverRowsChangedOutside()
{
    Inbound v;
    // Rows another program left: no code, no name, no number, a code stored as a number.
    v.fx.db().execute(QStringLiteral("insert into 名称表(编号,名称,编码) values('00007','无码',NULL)"));
    v.fx.db().execute(QStringLiteral("insert into 名称表(编号,名称,编码) values(NULL,NULL,'nn')"));
    v.fx.db().execute(QStringLiteral("insert into 名称表(编号,名称,编码) values('00008','数码',12)"));
    // This is the full listing in row order: a row with a NULL name lists as its bare code "nn",
    // and the numeric code 12 lists as "12". The NULL-code row is absent.
    const QStringList all{"xab大米", "mf面粉", "dm大米", "a%b百分", "nn", "12数码", "添加名称"};
    // Each pass filters the full listing by containment; typing "1" keeps "12数码" and the add
    // entry, and "n" keeps "nn" and the add entry.
    for (const QString& typed : {QString(), QStringLiteral("1"), QStringLiteral("n")}) {
        retype(v.form.Text2, typed);
        QStringList expected;
        for (const QString& entry : all)
            if (entry == QStringLiteral("添加名称") || entry.contains(typed))
                expected << entry;
        // A row without a code is never listed, whatever is typed.
        QCOMPARE(v.form.List1->entries(), expected);
    }
    // The rows behind the entries: the one without name and number fills both fields empty.
    retype(v.form.Text2, QStringLiteral("nn"));
    // Row 0 is "nn" itself, whose 编号 and 名称 are NULL.
    v.form.List1->setCurrentRow(0);
    QTest::keyClick(v.form.List1, Qt::Key_Return);
    QCOMPARE(v.form.Text1->text(), QString());
    QCOMPARE(v.form.Text2->text(), QString());
    retype(v.form.Text2, QStringLiteral("12"));
    v.form.List1->setCurrentRow(0);
    // The code stored as the number 12 is still found by the text "12", and choosing it fills
    // 00008 and 数码.
    QTest::keyClick(v.form.List1, Qt::Key_Return);
    QCOMPARE(v.form.Text1->text(), QStringLiteral("00008"));
    QCOMPARE(v.form.Text2->text(), QStringLiteral("数码"));
}

void TestForm2::chooseNameByEnter()
{
    Inbound v;
    v.form.Text2->setFocus();
    // The first Down enters List1 at row 0; the second moves to row 1, 面粉, the second catalogued
    // name.
    press(Qt::Key_Down);
    QCOMPARE(focusName(), QStringLiteral("List1"));
    press(Qt::Key_Down);
    QCOMPARE(v.form.List1->currentRow(), 1);
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text1->text(), QStringLiteral("00002"));
    QCOMPARE(v.form.Text2->text(), QStringLiteral("面粉"));
    QVERIFY(!v.form.List1->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Text3"));
    // Moving into Text3 opens the unit list, which shows units in the order they were added and
    // ends with its add entry.
    QCOMPARE(v.form.List2->entries(), QStringList({"箱", "袋", "添加单位"}));
    // The unit list the same way.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text3->text(), QStringLiteral("袋"));
    QVERIFY(!v.form.List2->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Text4"));
    // And the merchant list.
    v.form.Text9->setFocus();
    QCOMPARE(v.form.List3->entries(), QStringList({"粮站", "添加货商"}));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text9->text(), QStringLiteral("粮站"));
    QVERIFY(!v.form.List3->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Text8"));
}

void TestForm2::chooseByDoubleClick()
{
    Inbound v;
    // Typing "dm" leaves only dm大米 in row 0, so the choice tells the two 大米 rows apart by number
    // (00003, not 00001).
    typeIn(v.form.Text2, QStringLiteral("dm"));
    const QRect entry = v.form.List1->entryRect(0);
    QTest::mouseDClick(v.form.List1->viewport(), Qt::LeftButton, {}, entry.center());
    QCOMPARE(v.form.Text1->text(), QStringLiteral("00003"));
    QCOMPARE(v.form.Text2->text(), QStringLiteral("大米"));
    QVERIFY(!v.form.List1->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Text3"));

    const QRect unit = v.form.List2->entryRect(0);
    // A single click in the list only takes the focus; choosing needs the double click.
    QTest::mouseClick(v.form.List2->viewport(), Qt::LeftButton, {}, unit.center());
    QCOMPARE(focusName(), QStringLiteral("List2")); // a click into the list keeps it open
    QVERIFY(v.form.List2->isVisible());
    QTest::mouseDClick(v.form.List2->viewport(), Qt::LeftButton, {}, unit.center());
    QCOMPARE(v.form.Text3->text(), QStringLiteral("箱"));
    QCOMPARE(focusName(), QStringLiteral("Text4"));

    v.form.Text9->setFocus();
    // No typing is needed here, since the list opened when Text9 got the focus.
    QTest::mouseDClick(v.form.List3->viewport(), Qt::LeftButton, {}, v.form.List3->entryRect(0).center());
    QCOMPARE(v.form.Text9->text(), QStringLiteral("粮站"));
    QCOMPARE(focusName(), QStringLiteral("Text8"));
}

void TestForm2::chooseWithNothingSelectedTakesTheBlankRow()
{
    Inbound v;
    v.form.Text1->setText(QStringLiteral("00009"));
    typeIn(v.form.Text2, QStringLiteral("m"));
    press(Qt::Key_Down);
    // With the current row cleared to -1, Enter still chooses: number and name both come out
    // empty, so the 00009 typed earlier is lost. The focus moves on to Text3 as after any choice.
    v.form.List1->setCurrentRow(-1);
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text1->text(), QString());
    QCOMPARE(v.form.Text2->text(), QString());
    QCOMPARE(focusName(), QStringLiteral("Text3"));
}

void TestForm2::enterInNameKeepsTheTypedName()
{
    Inbound v;
    v.form.Text1->setText(QStringLiteral("00001"));
    typeIn(v.form.Text2, QStringLiteral("mf"));
    // Enter with the focus still in Text2 chooses nothing: the typed search text and the earlier
    // number stay, and only the list hides.
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text2->text(), QStringLiteral("mf"));
    QCOMPARE(v.form.Text1->text(), QStringLiteral("00001"));
    QVERIFY(!v.form.List1->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Text3"));
}

// clang-format off
void TestForm2::upFromFirstEntry_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("list");
    // Each row pairs a field with the list it opens.
    QTest::newRow("names") << "Text2" << "List1";
    QTest::newRow("units") << "Text3" << "List2";
    QTest::newRow("merchants") << "Text9" << "List3";
}
// clang-format on

void TestForm2::upFromFirstEntry()
{
    QFETCH(QString, field);
    QFETCH(QString, list);
    Inbound v;
    v.field(field)->setFocus();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // Two Downs go to row 1; the first Up then moves within the list, and a second Up from row 0
    // hands the focus back.
    QCOMPARE(v.list(list)->currentRow(), 1);
    press(Qt::Key_Up); // inside the list
    QCOMPARE(focusName(), list);
    QCOMPARE(v.list(list)->currentRow(), 0);
    press(Qt::Key_Up); // from the first entry back to the field
    QCOMPARE(focusName(), field);
    // Returning to the field leaves its list shown.
    QVERIFY(v.list(list)->isVisible());
    // The list lost the focus, so leaving the field now hides it.
    press(Qt::Key_Return);
    QVERIFY(!v.list(list)->isVisible());
}

void TestForm2::aListOpenedByDownStaysUntilItLosesTheFocus()
{
    Inbound v;
    v.form.Text2->setFocus();
    press(Qt::Key_Down);
    QCOMPARE(focusName(), QStringLiteral("List1"));
    QVERIFY(v.form.List1->isVisible()); // Text2 lost the focus with its flag cleared
    v.form.Text5->setFocus();
    QVERIFY(v.form.List1->isVisible()); // a list never hides itself
    // Passing through Text2 and leaving it again is what hides List1.
    v.form.Text2->setFocus();
    v.form.Text5->setFocus();
    QVERIFY(!v.form.List1->isVisible()); // its flag was set again when it lost the focus
}

// clang-format off
void TestForm2::numberLookup_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    // Enter in Text1 looks the number up exactly, after trimming blanks. "2" is not padded to
    // 00002 and finds nothing, so the name typed before stays.
    QTest::newRow("catalogued") << "00002" << "面粉";
    QTest::newRow("blanks around") << " 00002 " << "面粉";
    QTest::newRow("not as stored") << "2" << "typed";
    QTest::newRow("unknown") << "99999" << "typed";
    QTest::newRow("apostrophe") << "0'1" << "typed";
}
// clang-format on

void TestForm2::numberLookup()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    Inbound v;
    // Text2 is preset so that a failed lookup shows as an unchanged name rather than an empty one.
    v.form.Text2->setText(QStringLiteral("typed"));
    typeIn(v.form.Text1, number);
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text2->text(), name);
    // Whether or not the lookup succeeds, the focus moves to Text2 and no message appears.
    QCOMPARE(focusName(), QStringLiteral("Text2"));
    QCOMPARE(v.fx.responder.messages.size(), 0);
}

// clang-format off
void TestForm2::priceQuantityAmount_data()
{
    // Leaving the quantity sets amount = price × the quantity's leading number, so 2.5 × "4kg" =
    // 10. Leaving the amount sets price = amount ÷ quantity, so 30 ÷ 4 = 7.5.
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");     // after leaving the quantity
    QTest::addColumn<QString>("typedAmount");
    QTest::addColumn<QString>("newPrice");   // after leaving the amount
    QTest::newRow("2.5 x 4") << "2.5" << "4" << "10" << "30" << "7.5";
    QTest::newRow("quantity with a unit") << "2.5" << "4kg" << "10" << "30" << "7.5";
    // For a quantity of 0 or below no division happens and the price stays; −2 × 2.5 still gives
    // the amount −5.
    QTest::newRow("quantity 0: the price stays") << "2.5" << "0" << "0" << "30" << "2.5";
    QTest::newRow("negative quantity: the price stays") << "2.5" << "-2" << "-5" << "30" << "2.5";
    // Results print as general text with 15 significant digits: 1 ÷ 3 gives 0.333333333333333,
    // 1e20 ÷ 3 gives 3.33333333333333E+19, and 0.1 × 3 prints as 0.3.
    QTest::newRow("one third") << "1" << "3" << "3" << "1" << "0.333333333333333";
    QTest::newRow("general text") << "0.1" << "3" << "0.3" << "1e20" << "3.33333333333333E+19";
    // Text without a leading number counts as 0: "abc" × 4 is 0, and "x" ÷ 4 makes the price 0.
    QTest::newRow("no number") << "abc" << "4" << "0" << "x" << "0";
}
// clang-format on

void TestForm2::priceQuantityAmount()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, typedAmount);
    QFETCH(QString, newPrice);
    Inbound v;
    typeIn(v.form.Text4, price);
    // The Enter leaves Text4 and moves the focus to Text5, where typeIn continues.
    press(Qt::Key_Return); // leaving the price computes with no quantity yet
    QCOMPARE(v.form.Text6->text(), QStringLiteral("0"));
    typeIn(v.form.Text5, quantity);
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text6->text(), amount);
    retype(v.form.Text6, typedAmount);
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text4->text(), newPrice);
    // Leaving the amount rewrites only the price; the typed amount stands.
    QCOMPARE(v.form.Text6->text(), typedAmount);
    // Leaving the price again overwrites the typed amount.
    v.form.Text4->setFocus();
    press(Qt::Key_Return);
    // Expected amount follows the same rule, for example 7.5 × 4 = 30 in the first row.
    QCOMPARE(v.form.Text6->text(),
             platform::generalText(platform::leadingNumber(newPrice) * platform::leadingNumber(quantity)));
}

// clang-format off
void TestForm2::savedWidths_data()
{
    // Stored widths are 编号 8, 名称 10, 单位 4, 备注 20 and 货商 40. Longer text is cut to these widths,
    // and 备注 and 货商 are padded with blanks, so an empty merchant comes back as 40 blanks.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("merchant");
    QTest::addColumn<QStringList>("stored"); // 编号, 名称, 单位, 备注, 货商
    const QString forty = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
    QTest::newRow("short fields")
        << "00001" << "大米" << "袋" << "abc" << ""
        << QStringList({"00001", "大米", "袋", QStringLiteral("abc") + QString(17, u' '), QString(40, u' ')});
    // Cut to width: "123456789" becomes "12345678", the twelve-character name keeps its first ten,
    // "boxes" becomes "boxe", and the 45-character merchant keeps the first 40.
    QTest::newRow("long fields")
        << "123456789" << "一二三四五六七八九十甲乙" << "boxes" << "abcdefghijklmnopqrstuvwxy" << forty + "EFGHI"
        << QStringList({"12345678", "一二三四五六七八九十", "boxe", "abcdefghijklmnopqrst", forty});
    // Apostrophes are stored as typed; "it's" gains 16 blanks to reach 20.
    QTest::newRow("apostrophes")
        << "0'1" << "O'Brien" << "o'z" << "it's" << "Bob's"
        << QStringList({"0'1", "O'Brien", "o'z", QStringLiteral("it's") + QString(16, u' '),
                        QStringLiteral("Bob's") + QString(35, u' ')});
}
// clang-format on

void TestForm2::savedWidths()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, remark);
    QFETCH(QString, merchant);
    QFETCH(QStringList, stored);
    Inbound v;
    typeIn(v.form.Text1, number);
    typeIn(v.form.Text2, name);
    typeIn(v.form.Text3, unit);
    // A quantity is required for the save to pass; the price is left empty.
    typeIn(v.form.Text5, QStringLiteral("1"));
    typeIn(v.form.Text9, merchant);
    typeIn(v.form.Text8, remark);
    v.clickSave();
    QVERIFY(stock::voucherState().inboundSaved);
    QVERIFY(!v.form.isVisible());
    QCOMPARE(v.fx.responder.messages.size(), 0);
    const QList<StoredLine> lines = v.fx.lines();
    QCOMPARE(lines.size(), 1);
    // The comparison goes by the stored line as fx.lines() reads it back.
    QCOMPARE(QStringList({lines[0].number, lines[0].name, lines[0].unit, lines[0].remark, lines[0].merchant}), stored);
    // The record keeps its fixed widths.
    QCOMPARE(stock::voucherState().voucherRecord.number.size(), 8);
    QCOMPARE(stock::voucherState().voucherRecord.name.size(), 10);
    QCOMPARE(stock::voucherState().voucherRecord.unit.size(), 4);
    QCOMPARE(stock::voucherState().voucherRecord.merchant.size(), 40);
    QCOMPARE(stock::voucherState().voucherRecord.remark.size(), 20);
}

void TestForm2::savedNumbersAndEnterOnSave()
{
    Inbound v;
    typeIn(v.form.Text2, QStringLiteral("大米"));
    typeIn(v.form.Text3, QStringLiteral("袋"));
    typeIn(v.form.Text4, QStringLiteral("2.5"));
    typeIn(v.form.Text5, QStringLiteral("12kg"));
    // Retyping the date moves the focus out of Text5, which computes the amount 2.5 × 12 = 30
    // checked below.
    retype(v.form.Text7, QStringLiteral("2024-5-6 8:30"));
    v.form.Text8->setFocus();
    QCOMPARE(v.form.Text6->text(), QStringLiteral("30"));
    press(Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("Command2"));
    press(Qt::Key_Return); // presses 保存
    QVERIFY(stock::voucherState().inboundSaved);
    const StoredLine l = v.fx.lines().value(0);
    // The unit price is stored as currency and the quantities as single-precision floats.
    QCOMPARE(l.unitPrice.type(), platform::Variant::Currency);
    QCOMPARE(l.unitPrice.toDouble(), 2.5);
    QCOMPARE(l.quantityIn.type(), platform::Variant::Single);
    QCOMPARE(l.quantityIn.toDouble(), 12.0);
    QCOMPARE(l.quantityOut.toDouble(), 0.0);
    QCOMPARE(l.amountIn.toDouble(), 30.0);
    QCOMPARE(l.amountOut.toDouble(), 0.0);
    QCOMPARE(l.amount.toDouble(), 30.0);
    // The time typed with the date is kept and read back as UTC.
    QCOMPARE(l.date.toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(8, 30), Qt::UTC));
    QCOMPARE(stock::voucherState().voucherRecord.quantityIn, 12.0f);
    // An inbound voucher sets only the inbound quantity; the outbound one is 0.
    QCOMPARE(stock::voucherState().voucherRecord.quantityOut, 0.0f);
}

// clang-format off
void TestForm2::rejectedData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Failures of the data return the focus to Text1, failures of the date to Text7.
    const QString bad = QStringLiteral("数据不符合要求!");
    const QString badDate = QStringLiteral("日期格式不正确!");
    QTest::newRow("empty quantity") << "大米" << "袋" << "1" << "" << "0" << "2024/1/2" << bad << "Text1";
    QTest::newRow("quantity 0") << "大米" << "袋" << "1" << "0" << "0" << "2024/1/2" << bad << "Text1";
    QTest::newRow("negative quantity") << "大米" << "袋" << "1" << "-1" << "-1" << "2024/1/2" << bad << "Text1";
    QTest::newRow("quantity starts with a letter") << "大米" << "袋" << "1" << "x5" << "0" << "2024/1/2" << bad << "Text1";
    QTest::newRow("empty name") << "" << "袋" << "1" << "5" << "5" << "2024/1/2" << bad << "Text1";
    QTest::newRow("empty unit") << "大米" << "" << "1" << "5" << "5" << "2024/1/2" << bad << "Text1";
    QTest::newRow("all-blank unit") << "大米" << "   " << "1" << "5" << "5" << "2024/1/2" << bad << "Text1";
    // A float holds values up to about 3.4e38, so 1e39, −1e39 and 4e38 are all refused.
    QTest::newRow("quantity beyond a float") << "大米" << "袋" << "1" << "1e39" << "1" << "2024/1/2" << bad << "Text1";
    QTest::newRow("price beyond a float") << "大米" << "袋" << "-1e39" << "1" << "1" << "2024/1/2" << bad << "Text1";
    QTest::newRow("amount beyond a float") << "大米" << "袋" << "1" << "1" << "4e38" << "2024/1/2" << bad << "Text1";
    // A price of 1e15 fits a float but is still refused.
    QTest::newRow("price beyond the money range") << "大米" << "袋" << "1e15" << "1" << "1" << "2024/1/2" << bad << "Text1";
    QTest::newRow("no date") << "大米" << "袋" << "1" << "5" << "5" << "" << badDate << "Text7";
    QTest::newRow("not a date") << "大米" << "袋" << "1" << "5" << "5" << "yesterday" << badDate << "Text7";
    // 2023 is not a leap year, so February has no 29th.
    QTest::newRow("no such day") << "大米" << "袋" << "1" << "5" << "5" << "2023/2/29" << badDate << "Text7";
    // When both the date and the data are bad, only the date message appears.
    QTest::newRow("bad date and bad data: the date first") << "" << "" << "1" << "" << "" << "2024/13/1" << badDate << "Text7";
}
// clang-format on

void TestForm2::rejectedData()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Inbound v;
    v.set(name, unit, price, quantity, amount);
    v.form.Text7->setText(date);
    // A remark is set so that a non-empty 备注 is among the texts that must survive the refusal.
    v.form.Text8->setText(QStringLiteral("remark"));
    const QStringList before = v.texts();
    v.clickSave();
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].text, message);
    QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(focusName(), focus);
    QVERIFY(v.form.isVisible());
    QVERIFY(!stock::voucherState().inboundSaved);
    // A refused save leaves every field as typed and keeps the form open.
    QCOMPARE(v.texts(), before);
    QCOMPARE(v.fx.count(QStringLiteral("入出库表")), 0);
}

// clang-format off
void TestForm2::datesWithShortYears_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    // Rows show two-digit years 00–29 going to 20xx and 30–99 to 19xx: "26" becomes 2026, "30"
    // becomes 1930, and "1" becomes 2001.
    QTest::newRow("26/1/31") << "26/1/31" << "2026-01-31 00:00:00";
    QTest::newRow("99/12/31") << "99/12/31" << "1999-12-31 00:00:00";
    QTest::newRow("1/1/1") << "1/1/1" << "2001-01-01 00:00:00";
    QTest::newRow("30-6-1 8:05") << "30-6-1 8:05" << "1930-06-01 08:05:00";
    // A three-digit year and the year 0000 are refused.
    QTest::newRow("026/1/1") << "026/1/1" << "";
    QTest::newRow("0000/1/1") << "0000/1/1" << "";
}
// clang-format on

// Years of one or two digits are read as the platform's date conversion reads them; a year of
// three digits is no date.
void TestForm2::datesWithShortYears()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Inbound v;
    v.set(QStringLiteral("大米"), QStringLiteral("袋"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("5"));
    v.form.Text7->setText(typed);
    v.clickSave();
    if (stored.isEmpty()) {
        QCOMPARE(v.fx.responder.messages.size(), 1);
        QCOMPARE(v.fx.responder.messages[0].text, QStringLiteral("日期格式不正确!"));
        QCOMPARE(focusName(), QStringLiteral("Text7"));
        QCOMPARE(v.fx.count(QStringLiteral("入出库表")), 0);
        return;
    }
    QVERIFY(stock::voucherState().inboundSaved);
    QCOMPARE(v.fx.responder.messages.size(), 0);
    QCOMPARE(v.fx.texts(QStringLiteral("入出库表"), QStringLiteral("日期")).size(), 1);
    // Concatenating with '' returns the date as the text stored in the table, so the check sees
    // its exact stored form.
    stock::Cursor c = v.fx.db().query(QStringLiteral("select 日期 || '' as 文本 from 入出库表"));
    QCOMPARE(c.field(QStringLiteral("文本")).toText(), stored);
}

void TestForm2::closingWithoutSaving_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("取消") << "cancel";
    QTest::newRow("Esc in a field") << "esc";
    QTest::newRow("Esc in a list") << "esc in list";
    QTest::newRow("close box") << "close";
}

void TestForm2::closingWithoutSaving()
{
    QFETCH(QString, how);
    Inbound v;
    // The flag is set beforehand so the check below proves that closing cleared it.
    stock::voucherState().inboundSaved = true;
    v.set(QStringLiteral("大米"), QStringLiteral("袋"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("5"));
    if (how == QLatin1String("cancel")) {
        QTest::mouseClick(v.form.Command1, Qt::LeftButton);
    } else if (how == QLatin1String("esc")) {
        v.form.Text5->setFocus();
        press(Qt::Key_Escape);
    } else if (how == QLatin1String("esc in list")) {
        v.form.Text3->setFocus();
        press(Qt::Key_Down);
        QCOMPARE(focusName(), QStringLiteral("List2"));
        // Esc in an open list closes the whole form, as it does from a field.
        press(Qt::Key_Escape);
    } else {
        v.form.close();
    }
    QVERIFY(!v.form.isVisible());
    QVERIFY(!stock::voucherState().inboundSaved);
    QCOMPARE(v.fx.count(QStringLiteral("入出库表")), 0);
}

void TestForm2::failedWriteKeepsTheVoucher()
{
    Inbound v;
    // Inserts into 入出库表 now fail with this error text.
    v.fx.refuseInserts(QStringLiteral("入出库表"), QStringLiteral("disk is full"));
    v.set(QStringLiteral("大米"), QStringLiteral("袋"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("10"));
    v.form.Text8->setText(QStringLiteral("keep me"));
    const QStringList typed = v.texts();
    v.clickSave();
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("错误提示"));
    // The error message carries the database's own error text under the title 错误提示.
    QVERIFY(v.fx.responder.messages[0].text.contains(QStringLiteral("disk is full")));
    QVERIFY(v.form.isVisible());
    QVERIFY(!stock::voucherState().inboundSaved);
    // A failed write keeps the form open with every field as typed, so the user can retry.
    QCOMPARE(v.texts(), typed);
    QCOMPARE(v.fx.count(QStringLiteral("入出库表")), 0);

    // Once the cause is gone, the same voucher saves.
    v.fx.allowInserts(QStringLiteral("入出库表"));
    v.clickSave();
    QVERIFY(stock::voucherState().inboundSaved);
    QVERIFY(!v.form.isVisible());
    // "keep me" has 7 characters, so 13 blanks pad it to the remark's width of 20.
    QCOMPARE(v.fx.lines().value(0).remark, QStringLiteral("keep me") + QString(13, u' '));
}

// QTEST_MAIN provides main, which creates the application object and runs every slot of TestForm2.
QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
