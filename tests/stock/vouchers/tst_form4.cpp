/*
 * Exercises stock::Form4, the outbound voucher, through Qt Test by driving its fields with keys
 * and mouse clicks and then checking field texts, focus, the messages recorded by the fixture's
 * responder, and the rows added to 入出库表. The Outbound fixture seeds catalogue entries, units and
 * movement lines, counts the rows, and only then shows the form, so newLines returns just what the
 * form itself saves. valuedByTheSteps independently computes the first-in, first-out valuation
 * that the form's stock check must reproduce bit for bit in 32-bit floats. The shared
 * stock::voucherState() carries the saved flag and voucher record between the form and the tests.
 */
#include "platform/locale.h"
#include "stock/database/stockdatabase.h"
#include "stock/vouchers/form4.h"
#include "stock/vouchers/picklist.h"
#include "tests/stock/vouchers/voucherfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using platform::twipsToPixels;

namespace {

// An open outbound voucher. 大米 in 袋: inbound 10 at 2, 10 at 3 and 5 at 4, issued 7 and 5,
// so 13 are on hand: the first line is used up and 8 remain of the second. 面粉 in 袋: the same
// lines with exactly 10 issued. 豆 and 芝麻 in 袋: a line of 10 at 2 and one of 100 whose 出库数量
// is NULL, so the inbound lines found hold less than the totals; of 芝麻 105 are issued, which
// would put the first line with stock beyond the last inbound line.
struct Outbound : OpenVoucher<stock::Form4> {
    Outbound()
    {
        fx.catalogue(QStringLiteral("00001"), QStringLiteral("大米"), QStringLiteral("dm"));
        fx.catalogue(QStringLiteral("00002"), QStringLiteral("面粉"), QStringLiteral("mf"));
        fx.addUnit(QStringLiteral("袋"));
        fx.addUnit(QStringLiteral("箱"));
        for (const QString& item : {QStringLiteral("大米"), QStringLiteral("面粉")}) {
            fx.inbound(item, QStringLiteral("袋"), 10, 2);
            fx.inbound(item, QStringLiteral("袋"), 10, 3);
            fx.inbound(item, QStringLiteral("袋"), 5, 4);
        }
        fx.outbound(QStringLiteral("大米"), QStringLiteral("袋"), 7, 14);
        fx.outbound(QStringLiteral("大米"), QStringLiteral("袋"), 5, 12);
        fx.outbound(QStringLiteral("面粉"), QStringLiteral("袋"), 10, 20);
        for (const QString& item : {QStringLiteral("豆"), QStringLiteral("芝麻")}) {
            fx.inbound(item, QStringLiteral("袋"), 10, 2);
            // Inserted directly rather than through fx.inbound so that 出库数量 can be NULL; the date
            // is fixed because the row only has to exist.
            fx.db().execute(QStringLiteral("insert into 入出库表(名称,单位,单价,入库数量,出库数量,日期) "
                                           "values(?,'袋',9,100,NULL,'2024-03-01 00:00:00')"),
                            {item});
        }
        // Of 芝麻 110 are taken in, so 5 remain; rows expect those 5 to be valued at the first
        // line's price of 2.
        fx.outbound(QStringLiteral("芝麻"), QStringLiteral("袋"), 105, 210);
        // The apostrophe checks that a name with a quote still finds its lines.
        fx.inbound(QStringLiteral("O'Neil"), QStringLiteral("袋"), 5, 2);
        // Taken after all seeding, so newLines later returns only rows the form adds.
        lineCount = fx.count(QStringLiteral("入出库表"));
        showActive(&form);
    }

    // Name, unit, and a price and amount that a run of the check overwrites.
    void prepare(const QString& name, const QString& unit)
    {
        form.Text2->setText(name);
        form.Text3->setText(unit);
        // The markers "p" and "a" stay when the check shows a message instead of valuing, so a
        // test comparing against them proves nothing was written.
        form.Text4->setText(QStringLiteral("p"));
        form.Text6->setText(QStringLiteral("a"));
    }
    // Rows are appended at the end, so skipping the seeded count leaves the form's own rows.
    QList<StoredLine> newLines() { return fx.lines().mid(lineCount); }

    int lineCount = 0;
};

// The stock check's arithmetic, written down step by step as the voucher's rules give it, apart
// from the program's code: inbound lines oldest first, every quantity and amount a 32-bit float
// rounded after each step.
struct Inbound {
    double price; // as stored: a fixed-point amount
    float quantity;
};

struct Valuation {
    QString amount;
    QString unitPrice;
};

// Worked through for 大米 (10 at 2, 10 at 3, 5 at 4; 12 issued; 10 asked): the stock is 13, the
// first line is skipped, 8 are open on the second, giving 8×3 + 2×4 = 32 and the price "3.2".
Valuation valuedByTheSteps(const QList<Inbound>& lines, float issued, float q)
{
    // Rounds a step to 32 bits; a step between two 32-bit values already is.
    const auto r = [](auto v) { return static_cast<float>(v); };
    double sumIn = 0; // the engine's sum over the lines
    for (const Inbound& line : lines)
        sumIn += static_cast<double>(line.quantity);
    // The total is rounded once, after the whole sum, not after each line.
    const float inTotal = r(sumIn);
    // This is what remains on hand; the valuation starts at the line holding the oldest unissued
    // unit.
    const float stock = r(inTotal - issued);
    // Skip the consumed lines.
    float rest = inTotal;
    qsizetype i = 0;
    // rest is what lines i onward hold; a line is wholly consumed while dropping it still leaves
    // at least the stock.
    while (i < lines.size()) {
        const float n = lines[i].quantity;
        // In the 大米 example, 25−10 = 15 ≥ 13 skips the first line, then 15−10 = 5 < 13 stops at
        // the second.
        if (r(rest - n) < stock)
            break;
        rest = r(rest - n);
        ++i;
    }
    // The unconsumed part of the first line with stock: 10 − (15 − 13) = 8.
    float open = r(lines[i].quantity - r(rest - stock));
    // Value the quantity first in, first out.
    float need = q;
    float amount = 0;
    // Also ends when the lines run out, so a quantity beyond what the found lines hold is valued
    // only as far as they go.
    while (need > 0 && i < lines.size()) {
        // When the need fits inside the open part, only the need is priced and the loop ends.
        if (r(need - open) < 0) {
            amount = r(amount + r(lines[i].price * static_cast<double>(need)));
            break;
        }
        amount = r(amount + r(lines[i].price * static_cast<double>(open)));
        need = r(need - open);
        // Exact zero stops before stepping to a line that would otherwise be opened for nothing.
        if (need == 0)
            break;
        ++i;
        if (i == lines.size())
            break;
        // Every line after the first one with stock is wholly open.
        open = lines[i].quantity;
    }
    // The amount with at most 7 significant digits; the price with at most 4 decimals and the
    // point kept.
    QString price = QString::number(static_cast<double>(amount) / static_cast<double>(q), 'f', 4);
    // Strips trailing zeros but not the point, so 18/6 = 3.0000 becomes "3." as the form shows it.
    while (price.endsWith(u'0'))
        price.chop(1);
    // At most 7 significant digits, matching a single-precision value printed in full.
    return {QString::number(static_cast<double>(amount), 'g', 7), price};
}

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry a list of Inbound rows.
Q_DECLARE_METATYPE(QList<Inbound>)

class TestForm4 : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void opening();
    void tabOrder();
    void keyboardTable_data();
    void keyboardTable();
    void listsWithoutAddEntries();
    void choosingEntries();
    void noArithmetic();
    void stockCheck_data();
    void stockCheck();
    void fractionalValuationFollowsTheSteps_data();
    void fractionalValuationFollowsTheSteps();
    void whenTheCheckRuns_data();
    void whenTheCheckRuns();
    void listShownAfterAStockMessage_data();
    void listShownAfterAStockMessage();
    void savedOutboundLine();
    void savingAfterTheWarning();
    void rejectedData_data();
    void rejectedData();
    void databaseFailures();
    void closingWithoutSaving();
};

void TestForm4::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    auto row = [](const char* name, int left, int top, int width, int height) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height);
    };
    const char* fields[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8"};
    // Fields are 480 twips apart, so Text5 (index 4) sits at top 2160, level with Label_Text5.
    for (int i = 0; i < 8; ++i)
        row(fields[i], 1560, 240 + 480 * i, 1335, 270);
    row("Label_Text1", 960, 240, 615, 255);
    row("Label_Text5", 600, 2160, 975, 255);
    row("Label_Text8", 960, 3600, 615, 255);
    row("Command1", 600, 4440, 975, 255);
    row("Command2", 2400, 4440, 975, 255);
    row("List1", 1560, 1080, 1335, 1860);
    row("List2", 1560, 1560, 1335, 2040);
}

void TestForm4::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    stock::Form4 form;
    const QWidget* w = form.findChild<QWidget*>(name);
    QVERIFY(w);
    // pixelsOfTwips converts the expected rectangle the same way the form's layout must.
    QCOMPARE(w->geometry(), pixelsOfTwips(twips));
}

void TestForm4::opening()
{
    Outbound v;
    QCOMPARE(v.form.windowTitle(), QStringLiteral("出库单"));
    QCOMPARE(v.form.size(), QSize(twipsToPixels(4560), twipsToPixels(5910)));
    // Every field starts empty except the date, which holds today in the platform's short date
    // format.
    QCOMPARE(v.texts(), QStringList({"", "", "", "", "", "", platform::formatShortDate(QDate::currentDate()), ""}));
    QVERIFY(!v.form.List1->isVisible() && !v.form.List2->isVisible());
    QVERIFY(!v.form.findChild<QLineEdit*>(QStringLiteral("Text9")));
    const QStringList captions = {"编号：", "名称：", "单位：", "单价：", "出库数量：", "金额：", "日期：", "备注："};
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(v.form.findChild<QLabel*>(QStringLiteral("Label_Text%1").arg(i + 1))->text(), captions[i]);
    // Neither button is the default button.
    QVERIFY(!v.form.Command1->isDefault() && !v.form.Command2->isDefault());
}

void TestForm4::tabOrder()
{
    Outbound v;
    QStringList order;
    // Ten presses cover the ten widgets in the chain once; the lists are not in it, and the last
    // press returns to Text1 where the form opened.
    for (int i = 0; i < 10; ++i) {
        press(Qt::Key_Tab);
        order.append(focusName());
    }
    // The buttons come before the remark field, so the order is pinned as it stands.
    QCOMPARE(order, QStringList({"Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Command1", "Command2", "Text8",
                                 "Text1"}));
}

void TestForm4::keyboardTable_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    const int enter = Qt::Key_Return, down = Qt::Key_Down, up = Qt::Key_Up;
    auto row = [](const char* field, const char* key, int k, const char* focus) {
        QTest::addRow("%s %s", field, key) << QString::fromLatin1(field) << k << QString::fromLatin1(focus);
    };
    row("Text1", "Enter", enter, "Text2");
    row("Text1", "Down", down, "Text2");
    row("Text1", "Up", up, "Text1");
    row("Text2", "Enter", enter, "Text3");
    // Down from the name and the unit enters their pick lists instead of the next field; elsewhere
    // Down acts like Enter.
    row("Text2", "Down", down, "List1");
    row("Text2", "Up", up, "Text1");
    row("Text3", "Enter", enter, "Text4");
    row("Text3", "Down", down, "List2");
    row("Text3", "Up", up, "Text2");
    row("Text4", "Enter", enter, "Text5");
    row("Text4", "Down", down, "Text5");
    row("Text4", "Up", up, "Text3");
    row("Text5", "Enter", enter, "Text6");
    row("Text5", "Down", down, "Text6");
    row("Text5", "Up", up, "Text4");
    row("Text6", "Enter", enter, "Text7");
    row("Text6", "Down", down, "Text7");
    row("Text6", "Up", up, "Text5");
    row("Text7", "Enter", enter, "Text8");
    row("Text7", "Down", down, "Text8");
    row("Text7", "Up", up, "Text6");
    // Enter in the remark goes to the save button, where a further Enter saves.
    row("Text8", "Enter", enter, "Command2");
    row("Text8", "Down", down, "Text8");
    row("Text8", "Up", up, "Text7");
}

void TestForm4::keyboardTable()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(QString, focus);
    Outbound v;
    v.field(field)->setFocus();
    press(key);
    QCOMPARE(focusName(), focus);
    // Entering a list shows it with its first entry current.
    if (auto* list = qobject_cast<stock::PickList*>(QApplication::focusWidget())) {
        QVERIFY(list->isVisible());
        QCOMPARE(list->currentRow(), 0);
    }
    // The quantity is empty, so leaving a field never runs the stock check here.
    QCOMPARE(v.fx.responder.messages.size(), 0);
}

void TestForm4::listsWithoutAddEntries()
{
    Outbound v;
    v.form.Text2->setFocus();
    // Entries join the third catalogue value with the name, in catalogue order.
    QCOMPARE(v.form.List1->entries(), QStringList({"dm大米", "mf面粉"}));
    // Getting the focus selects nothing here.
    v.form.List1->setFocus();
    QCOMPARE(v.form.List1->currentRow(), -1);
    // No entry matches, so the list empties but stays visible.
    typeIn(v.form.Text2, QStringLiteral("zz"));
    QCOMPARE(v.form.List1->entries(), QStringList());
    QVERIFY(v.form.List1->isVisible()); // shown even when empty
    press(Qt::Key_Down);                // an empty list is not entered
    QCOMPARE(focusName(), QStringLiteral("Text2"));
    press(Qt::Key_Return);
    QVERIFY(!v.form.List1->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Text3"));
    QCOMPARE(v.form.List2->entries(), QStringList({"袋", "箱"}));
    QCOMPARE(v.fx.responder.messages.size(), 0); // no quantity: no check
}

void TestForm4::choosingEntries()
{
    Outbound v;
    v.form.Text2->setFocus();
    // The first Down enters the list at row 0; the second moves to row 1, 面粉, which fills both its
    // code and its name.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text1->text(), QStringLiteral("00002"));
    QCOMPARE(v.form.Text2->text(), QStringLiteral("面粉"));
    QVERIFY(!v.form.List1->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Text3"));
    // A double-click on the unit list chooses as Enter does.
    QTest::mouseDClick(v.form.List2->viewport(), Qt::LeftButton, {}, v.form.List2->entryRect(1).center());
    QCOMPARE(v.form.Text3->text(), QStringLiteral("箱"));
    QVERIFY(!v.form.List2->isVisible());
    QCOMPARE(focusName(), QStringLiteral("Text4"));
    // Up from a list's first entry returns to its field.
    v.form.Text3->setFocus();
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    QCOMPARE(focusName(), QStringLiteral("Text3"));
    // The item-number lookup as on the inbound voucher.
    retype(v.form.Text1, QStringLiteral("00001"));
    // Enter in the item number looks up the name and moves on to the name field.
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text2->text(), QStringLiteral("大米"));
    QCOMPARE(focusName(), QStringLiteral("Text2"));
}

void TestForm4::noArithmetic()
{
    Outbound v;
    typeIn(v.form.Text4, QStringLiteral("2.5"));
    typeIn(v.form.Text5, QStringLiteral("4"));
    typeIn(v.form.Text6, QStringLiteral("30"));
    press(Qt::Key_Return);
    // The amount 30 is not 4 × 2.5 = 10, and all three fields stay as typed.
    QCOMPARE(v.texts().mid(3, 3), QStringList({"2.5", "4", "30"}));
}

// clang-format off
void TestForm4::stockCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    // 8 of the second line are open at 3, so 6 cost 18 and the price prints as "3.".
    QTest::newRow("6 from the second line") << "大米" << "袋" << "6" << "18" << "3." << "";
    QTest::newRow("10 across two lines") << "大米" << "袋" << "10" << "32" << "3.2" << "";
    // 8×3 + 5×4 = 44, and 44/13 = 3.38461… shows as "3.3846".
    QTest::newRow("13: all stock") << "大米" << "袋" << "13" << "44" << "3.3846" << "";
    // More than the 13 on hand: only the message, and the markers remain.
    QTest::newRow("14: not enough") << "大米" << "袋" << "14" << "a" << "p" << "库存数量不够!";
    QTest::newRow("exactly 10 issued: the second line all open") << "面粉" << "袋" << "10" << "30" << "3." << "";
    QTest::newRow("exactly 10 issued, 12 out") << "面粉" << "袋" << "12" << "38" << "3.1667" << "";
    QTest::newRow("no movement line") << "糖" << "袋" << "1" << "a" << "p" << "没有库存！";
    QTest::newRow("other unit: no movement line") << "大米" << "箱" << "1" << "a" << "p" << "没有库存！";
    QTest::newRow("blanks around name and unit") << " 大米 " << "袋 " << "6" << "18" << "3." << "";
    // Only the 10 at 2 are valued: 20 for 30, so 20/30 gives "0.6667".
    QTest::newRow("lines short of the totals: only what is found") << "豆" << "袋" << "30" << "20" << "0.6667" << "";
    QTest::newRow("lines short of the totals, stock past them") << "芝麻" << "袋" << "5" << "10" << "2." << "";
    QTest::newRow("apostrophe in the name") << "O'Neil" << "袋" << "5" << "10" << "2." << "";
    // Only the leading number of "6kg" is read, so it values as 6.
    QTest::newRow("quantity with a unit") << "大米" << "袋" << "6kg" << "18" << "3." << "";
}
// clang-format on

void TestForm4::stockCheck()
{
    // Each row starts from the seeded fixture and a name and unit set without running the check,
    // then leaves the quantity with Enter.
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, price);
    QFETCH(QString, message);
    Outbound v;
    v.prepare(name, unit);
    typeIn(v.form.Text5, quantity);
    press(Qt::Key_Return);
    QCOMPARE(v.form.Text6->text(), amount);
    QCOMPARE(v.form.Text4->text(), price);
    if (message.isEmpty()) {
        QCOMPARE(v.fx.responder.messages.size(), 0);
    } else {
        QCOMPARE(v.fx.responder.messages.size(), 1);
        QCOMPARE(v.fx.responder.messages[0].text, message);
        QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("库存情况"));
    }
    // Focus moves on to the amount whether or not a message came up.
    QCOMPARE(focusName(), QStringLiteral("Text6"));
    QCOMPARE(v.newLines().size(), 0); // checking writes nothing
}

// clang-format off
void TestForm4::fractionalValuationFollowsTheSteps_data()
{
    QTest::addColumn<QList<Inbound>>("lines");
    QTest::addColumn<float>("issued");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount"); // as the steps give it
    QTest::newRow("19.7 on hand, 8.9 out")
        << QList<Inbound>{{42.22, 4.8f}, {56.84, 16.2f}, {33.59, 10}, {80.06, 3.3f}, {0.27, 14.7f}, {85.79, 16.2f}}
        << 45.5f << "8.9" << "464.2111";
    QTest::newRow("15.9 across three lines")
        << QList<Inbound>{{85.31, 8.2f}, {4.44, 16.5f}, {8.56, 11.9f}, {81.88, 4.7f}} << 3.3f << "15.9" << "466.859";
    // Issued 3.1 of 41.7 leaves 0.6 open on the first line: 0.6×46.12 + 18.7×30.85 + 2.3×38.01 ≈
    // 27.672 + 576.895 + 87.423 = 691.99, so the third line is reached too.
    QTest::newRow("21.6 from the first two lines")
        << QList<Inbound>{{46.12, 3.7f}, {30.85, 18.7f}, {38.01, 19.3f}} << 3.1f << "21.6" << "691.99";
    QTest::newRow("27.2 over four lines")
        << QList<Inbound>{{30.68, 7.3f}, {44.75, 16}, {6.28, 2.3f}, {24.37, 14.1f}} << 2.5f << "27.2" << "977.6251";
    QTest::newRow("8.1 from the second line")
        << QList<Inbound>{{55.76, 2.8f}, {5.65, 13.8f}, {47.81, 9.9f}, {69.91, 17.7f}} << 2.5f << "8.1" << "60.798";
}
// clang-format on

void TestForm4::fractionalValuationFollowsTheSteps()
{
    QFETCH(QList<Inbound>, lines);
    QFETCH(float, issued);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    // The expected price comes only from the oracle; the amount is also checked against the hand
    // figure.
    const Valuation expected = valuedByTheSteps(lines, issued, quantity.toFloat());
    QCOMPARE(expected.amount, amount); // the oracle itself, against the figure worked out by hand

    VoucherFixture fx;
    for (const Inbound& line : lines)
        fx.inbound(QStringLiteral("铜线"), QStringLiteral("米"), line.quantity, static_cast<float>(line.price));
    // Only the issued quantity matters to the check; the outbound amount of 1 does not enter the
    // valuation.
    fx.outbound(QStringLiteral("铜线"), QStringLiteral("米"), issued, 1);
    stock::Form4 form;
    showActive(&form);
    form.Text2->setText(QStringLiteral("铜线"));
    form.Text3->setText(QStringLiteral("米"));
    typeIn(form.Text5, quantity);
    press(Qt::Key_Return);
    QCOMPARE(fx.responder.messages.size(), 0);
    QCOMPARE(form.Text6->text(), expected.amount);
    QCOMPARE(form.Text4->text(), expected.unitPrice);
}

// clang-format off
void TestForm4::whenTheCheckRuns_data()
{
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("runs");
    QTest::newRow("Enter in the quantity") << "Text5 Enter" << true;
    QTest::newRow("Tab from the item number") << "Text1 Tab" << true;
    QTest::newRow("Enter in the name") << "Text2 Enter" << true;
    QTest::newRow("Up from the name") << "Text2 Up" << true;
    QTest::newRow("Tab from the unit") << "Text3 Tab" << true;
    QTest::newRow("Down from the name into its list") << "Text2 Down" << false;
    QTest::newRow("Down from the unit into its list") << "Text3 Down" << false;
    QTest::newRow("leaving the price") << "Text4 Enter" << false;
    QTest::newRow("leaving the amount") << "Text6 Enter" << false;
    QTest::newRow("quantity 0") << "Text5 Enter 0" << false;
    QTest::newRow("no quantity") << "Text5 Enter empty" << false;
    QTest::newRow("no unit") << "Text5 Enter nounit" << false;
    QTest::newRow("a blank unit counts as filled in") << "Text5 Enter blankunit" << true;
}
// clang-format on

void TestForm4::whenTheCheckRuns()
{
    QFETCH(QString, leave);
    QFETCH(bool, runs);
    // Each row names the field, the key, and an optional third word altering the quantity or unit.
    const QStringList how = leave.split(u' ');
    Outbound v;
    // A code holding the name, so that the name list has an entry to go down into.
    v.fx.catalogue(QStringLiteral("00001"), QStringLiteral("大米"), QStringLiteral("大米"));
    v.prepare(QStringLiteral("大米"), QStringLiteral("袋"));
    QVERIFY(v.form.List1->count() > 0);
    v.form.Text5->setText(how.value(2) == QLatin1String("0")       ? QStringLiteral("0")
                          : how.value(2) == QLatin1String("empty") ? QString()
                                                                   : QStringLiteral("6"));
    if (how.value(2) == QLatin1String("nounit"))
        v.form.Text3->setText(QString());
    if (how.value(2) == QLatin1String("blankunit"))
        v.form.Text3->setText(QStringLiteral(" "));
    v.field(how[0])->setFocus();
    // Focusing the start field may already run the check, so earlier messages are dropped first.
    v.fx.responder.messages.clear();
    // Reset after the focus change, so only the key press under test can write the amount.
    v.form.Text6->setText(QStringLiteral("a"));
    press(how[1] == QLatin1String("Enter") ? Qt::Key_Return
          : how[1] == QLatin1String("Tab") ? Qt::Key_Tab
          : how[1] == QLatin1String("Up")  ? Qt::Key_Up
                                           : Qt::Key_Down);
    // A single blank is not empty, so the check runs, but after trimming no movement line matches.
    if (how.value(2) == QLatin1String("blankunit")) {
        // Trimmed for the lookup, the blank unit finds no stock.
        QCOMPARE(v.fx.responder.messages.size(), 1);
        QCOMPARE(v.fx.responder.messages[0].text, QStringLiteral("没有库存！"));
        return;
    }
    // 18 is 6 from the second 大米 line at 3, the mark that the check ran.
    QCOMPARE(v.form.Text6->text(), runs ? QStringLiteral("18") : QStringLiteral("a"));
    QCOMPARE(v.fx.responder.messages.size(), 0);
}

// clang-format off
void TestForm4::listShownAfterAStockMessage_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("list");
    QTest::newRow("Up from the unit, not enough") << "Text3" << int(Qt::Key_Up) << "14" << "库存数量不够!" << "Text2" << "List1";
    QTest::newRow("Up from the unit, no message") << "Text3" << int(Qt::Key_Up) << "6" << "" << "Text2" << "List1";
    QTest::newRow("Enter in the name, not enough") << "Text2" << int(Qt::Key_Return) << "14" << "库存数量不够!" << "Text3" << "List2";
    QTest::newRow("Enter in the name, no stock") << "Text2" << int(Qt::Key_Return) << "1" << "没有库存！" << "Text3" << "List2";
    QTest::newRow("Enter in the name, no message") << "Text2" << int(Qt::Key_Return) << "6" << "" << "Text3" << "List2";
}
// clang-format on

// The message comes up as a real window on the way from one field to the next; the field that
// has the focus afterwards still lists its entries.
void TestForm4::listShownAfterAStockMessage()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    QFETCH(QString, to);
    QFETCH(QString, list);
    Outbound v;
    // A code holding the name, so that the name list has an entry.
    v.fx.catalogue(QStringLiteral("00001"), QStringLiteral("大米"), QStringLiteral("大米"));
    // The message appears as a real window, so focus and list visibility are only polled after it.
    v.fx.responder.showsWindows = true;
    v.field(from)->setFocus();
    // "面" matches no movement line exactly, giving the no-stock message, while a name list entry
    // for it still exists.
    v.form.Text2->setText(message == QStringLiteral("没有库存！") ? QStringLiteral("面") : QStringLiteral("大米"));
    v.form.Text3->setText(QStringLiteral("袋"));
    v.form.Text5->setText(quantity);
    // Hidden so that seeing it later proves the list was shown on entering the field.
    v.form.List1->hide(); // shown by the name search just now
    press(key);
    // QTRY_ waits while the message window holds the event loop.
    QTRY_COMPARE(focusName(), to);
    QCOMPARE(v.fx.responder.messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(v.fx.responder.messages[0].text, message);
    QTRY_VERIFY(v.list(list)->isVisible());
    QVERIFY(v.list(list)->count() > 0);
}

void TestForm4::savedOutboundLine()
{
    Outbound v;
    // A sentinel showing that saving does not write the merchant into the shared voucher record.
    stock::voucherState().voucherRecord.merchant = QStringLiteral("untouched");
    v.form.Text2->setFocus();
    press(Qt::Key_Down);
    // Down enters the name list at row 0 and Enter picks 大米 with its code 00001.
    press(Qt::Key_Return); // 大米
    typeIn(v.form.Text3, QStringLiteral("袋"));
    typeIn(v.form.Text5, QStringLiteral("6"));
    typeIn(v.form.Text8, QStringLiteral("领用"));
    // Leaving the quantity for the remark ran the check, filling amount and price.
    QCOMPARE(v.form.Text6->text(), QStringLiteral("18"));
    QCOMPARE(v.form.Text4->text(), QStringLiteral("3."));
    // The first Enter moves from the remark to the save button and the second presses it.
    press(Qt::Key_Return);
    press(Qt::Key_Return); // 保存
    QVERIFY(stock::voucherState().outboundSaved);
    QVERIFY(!v.form.isVisible());
    const QList<StoredLine> lines = v.newLines();
    QCOMPARE(lines.size(), 1);
    const StoredLine& l = lines[0];
    QCOMPARE(l.number, QStringLiteral("00001"));
    QCOMPARE(l.name, QStringLiteral("大米"));
    QCOMPARE(l.unit, QStringLiteral("袋"));
    QCOMPARE(l.unitPrice.toDouble(), 3.0);
    QCOMPARE(l.quantityIn.toDouble(), 0.0);
    QCOMPARE(l.quantityOut.type(), platform::Variant::Single);
    QCOMPARE(l.quantityOut.toDouble(), 6.0);
    QCOMPARE(l.amountIn.toDouble(), 0.0);
    QCOMPARE(l.amountOut.type(), platform::Variant::Currency);
    QCOMPARE(l.amountOut.toDouble(), 18.0);
    // The signed amount is in minus out: 0 − 18.
    QCOMPARE(l.amount.toDouble(), -18.0);
    // Only the day is kept, at midnight.
    QCOMPARE(l.date.toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC));
    // The remark is padded with blanks to 20 characters: two typed plus 18.
    QCOMPARE(l.remark, QStringLiteral("领用") + QString(18, u' '));
    // An empty merchant is stored as four blanks.
    QCOMPARE(l.merchant, QStringLiteral("    "));
    QCOMPARE(stock::voucherState().voucherRecord.merchant, QStringLiteral("untouched"));
    QCOMPARE(stock::voucherState().voucherRecord.quantityIn, 0.0f);
    QCOMPARE(stock::voucherState().voucherRecord.quantityOut, 6.0f);
}

void TestForm4::savingAfterTheWarning()
{
    Outbound v;
    v.prepare(QStringLiteral("大米"), QStringLiteral("袋"));
    typeIn(v.form.Text5, QStringLiteral("14"));
    // The click takes focus from the quantity, so the check warns before saving, and the save
    // still goes ahead.
    QTest::mouseClick(v.form.Command2, Qt::LeftButton); // leaving the quantity warns first
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].text, QStringLiteral("库存数量不够!"));
    QVERIFY(stock::voucherState().outboundSaved);
    const StoredLine l = v.newLines().value(0);
    QCOMPARE(l.quantityOut.toDouble(), 14.0);
    // The amount field still holds the marker "a", which reads as 0.
    QCOMPARE(l.amountOut.toDouble(), 0.0); // the typed "a" reads as 0
}

// clang-format off
void TestForm4::rejectedData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString bad = QStringLiteral("数据不符合要求!");
    QTest::newRow("empty name") << "" << "袋" << "1" << "2024/1/2" << bad << "Text1";
    QTest::newRow("empty unit") << "大米" << "" << "1" << "2024/1/2" << bad << "Text1";
    QTest::newRow("quantity 0") << "大米" << "袋" << "0" << "2024/1/2" << bad << "Text1";
    // 1e39 is beyond the largest float, about 3.4e38.
    QTest::newRow("quantity beyond a float") << "大米" << "袋" << "1e39" << "2024/1/2" << bad << "Text1";
    // Day 32 does not exist; a bad date sends focus to the date field, other rejections to the
    // item number.
    QTest::newRow("not a date") << "大米" << "袋" << "1" << "2024/1/32" << "日期格式不正确!" << "Text7";
}
// clang-format on

void TestForm4::rejectedData()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, quantity);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Outbound v;
    v.form.Text2->setText(name);
    v.form.Text3->setText(unit);
    v.form.Text5->setText(quantity);
    v.form.Text7->setText(date);
    // Moving the focus here first means the click leaves only the remark, which runs no check.
    v.form.Text8->setFocus(); // leaving the item number may check the stock
    v.fx.responder.messages.clear();
    const QStringList before = v.texts();
    QTest::mouseClick(v.form.Command2, Qt::LeftButton);
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].text, message);
    QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("提示"));
    // A rejected save leaves every field as typed and adds no row.
    QCOMPARE(focusName(), focus);
    QVERIFY(v.form.isVisible());
    QVERIFY(!stock::voucherState().outboundSaved);
    QCOMPARE(v.texts(), before);
    QCOMPARE(v.newLines().size(), 0);
}

void TestForm4::databaseFailures()
{
    Outbound v;
    // Without the stock view the check fails and reports through the error title.
    v.fx.db().execute(QStringLiteral("drop view 总库存表"));
    v.prepare(QStringLiteral("大米"), QStringLiteral("袋"));
    typeIn(v.form.Text5, QStringLiteral("6"));
    const QStringList typed = v.texts();
    press(Qt::Key_Return);
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("错误提示"));
    QCOMPARE(v.texts(), typed);
    QVERIFY(v.form.isVisible());
    // The voucher still saves what was typed.
    v.fx.refuseInserts(QStringLiteral("入出库表"), QStringLiteral("locked"));
    // With inserts refused the save reports an error and keeps the form open.
    QTest::mouseClick(v.form.Command2, Qt::LeftButton);
    QCOMPARE(v.fx.responder.messages.size(), 2);
    QCOMPARE(v.fx.responder.messages[1].title, QStringLiteral("错误提示"));
    QVERIFY(v.form.isVisible());
    QVERIFY(!stock::voucherState().outboundSaved);
    // Once inserts are allowed again, the same click saves the typed quantity.
    v.fx.allowInserts(QStringLiteral("入出库表"));
    QTest::mouseClick(v.form.Command2, Qt::LeftButton);
    QVERIFY(stock::voucherState().outboundSaved);
    QCOMPARE(v.newLines().value(0).quantityOut.toDouble(), 6.0);
}

void TestForm4::closingWithoutSaving()
{
    Outbound v;
    // Preset true so that the test shows closing with Escape clears the flag.
    stock::voucherState().outboundSaved = true;
    v.prepare(QStringLiteral("大米"), QStringLiteral("袋"));
    v.form.Text5->setText(QStringLiteral("1"));
    v.form.Text8->setFocus();
    press(Qt::Key_Escape);
    QVERIFY(!v.form.isVisible());
    QVERIFY(!stock::voucherState().outboundSaved);
    QCOMPARE(v.newLines().size(), 0);
}

// The moc include is needed because TestForm4 declares Q_OBJECT inside this source.
QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
