/*
 * Checks the filter builder Form5 and its helpers IsAllDigits, IsSlashDate and DaysInMonth, and
 * how runFilterBuilder turns filled-in condition rows into the WHERE clause stored per view in
 * viewState(). The builder is modal, so showBuilder registers the test's steps with
 * whenModalShown. Those steps run while runFilterBuilder waits, drive the form through fill, pick
 * and type, and usually end with 确定 (Command3); a form still showing then gets 取消 (Command1).
 * Results come back through viewState()'s filterClause, reportView and currentView, which init
 * clears before each test, and through a ScriptedResponder that records error messages.
 */
#include "stock/database/databaseerror.h"
#include "stock/database/filtertext.h"
#include "stock/views/filterbuilder.h"
#include "stock/views/viewstate.h"
#include "tests/support/scriptedresponder.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

using namespace stock;

namespace {

// One condition row as the user fills it in; an empty text leaves that box as the row was made.
struct RowInput {
    // An entry of the field box Combo2; it is picked first because picking it replaces the match
    // and operator entries.
    QString field;
    // An entry of Combo1, such as 精确 or 模糊.
    QString match;
    // An entry of Combo3, such as = or >=.
    QString op;
    // Typed into the row's Text1 box.
    QString value;
    QString connector; // joins this row with the next
};
using Rows = QList<RowInput>;

// Every entry text of a combo box, in order, so whole lists can be compared.
QStringList entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Selects an entry; setting the selection is what a user's pick does to the box.
bool pick(QComboBox* box, const QString& text)
{
    // findText matches whole, case-sensitive text by default, so a near miss returns false instead
    // of picking some other entry.
    const int index = box->findText(text);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

// Types as the user does: keys for ASCII, an input-method commit for Chinese.
void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    for (const QChar c : text) {
        // QTest::keyClick takes one Latin-1 character, so only ASCII goes through key presses;
        // anything else arrives as a committed input-method string, the way a Chinese input method
        // delivers it.
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(c);
            QApplication::sendEvent(box, &commit);
        }
    }
}

// Adds rows with 添加 as needed and fills them in; returns what could not be picked, if anything.
QString fill(Form5* form, const Rows& rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        // A row past lastRow is added with one click on Command2 (添加), so rows are filled top to
        // bottom and row i exists before it is filled.
        if (i > form->lastRow())
            QTest::mouseClick(form->Command2(), Qt::LeftButton);
        const RowInput& row = rows[i];
        // The field goes first: picking it replaces the match and operator entries, so a match or
        // operator picked earlier would not survive.
        if (!row.field.isEmpty() && !pick(form->Combo2(i), row.field))
            return QStringLiteral("row %1: no field %2").arg(i).arg(row.field);
        if (!row.match.isEmpty() && !pick(form->Combo1(i), row.match))
            return QStringLiteral("row %1: no match %2").arg(i).arg(row.match);
        if (!row.op.isEmpty() && !pick(form->Combo3(i), row.op))
            return QStringLiteral("row %1: no operator %2").arg(i).arg(row.op);
        if (!row.value.isEmpty())
            type(form->Text1(i), row.value);
    }
    // Connectors are picked in a second pass, once every row exists; a row given no connector
    // keeps the 或者 the builder starts each row with.
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].connector.isEmpty() && !pick(form->Combo5(i), rows[i].connector))
            return QStringLiteral("row %1: no connector %2").arg(i).arg(rows[i].connector);
    }
    // An empty string means every entry was found.
    return {};
}

// Shows the builder as the button of `view` does and lets `steps` act on it while it is shown;
// presses 取消 afterwards when the steps left it open. Returns filterConfirmed, which is what
// the view button reads.
bool showBuilder(QWidget* owner, int view, const std::function<void(Form5*)>& steps)
{
    // runFilterBuilder blocks while the modal dialog shows, so the steps cannot run after it
    // returns; instead they run once the modal widget appears.
    whenModalShown([steps](QWidget* modal) {
        auto* form = qobject_cast<Form5*>(modal);
        // Any other modal widget is closed, so runFilterBuilder can return and the test fails on
        // its checks instead of hanging.
        if (!form) {
            qWarning("the modal widget is not the filter builder");
            modal->close();
            return;
        }
        // Focus is only real in the active window.
        form->activateWindow();
        // A missing activation only warns; the steps still run, and any focus checks inside them
        // may then fail.
        if (!QTest::qWaitForWindowActive(form))
            qWarning("the filter builder did not become the active window");
        steps(form);
        // Steps that closed the form are left alone. A form still showing, for example after an
        // error message, gets 取消 so the modal loop ends.
        if (form->isVisible())
            QTest::mouseClick(form->Command1(), Qt::LeftButton);
    });
    return runFilterBuilder(owner, view);
}

// The box of kind `box` ("Combo5", "Combo1", "Combo2", "Combo3") in row `row`.
QComboBox* boxOf(Form5* form, const QString& box, int row)
{
    // Any name other than the first three gives Combo3.
    return box == QLatin1String("Combo5")   ? form->Combo5(row)
           : box == QLatin1String("Combo1") ? form->Combo1(row)
           : box == QLatin1String("Combo2") ? form->Combo2(row)
                                            : form->Combo3(row);
}

// The bounding box of the dark pixels of `image` inside `area`: the strokes of black text.
QRect inkIn(const QImage& image, const QRect& area)
{
    // Starts as a null rectangle. Joining it with each dark one-pixel rectangle grows it to their
    // bounding box, and it stays empty when no pixel is dark.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

// Registers RowInput with the meta-type system so that Rows can serve as a QTest data column.
Q_DECLARE_METATYPE(RowInput)

class TestFilterBuilder : public QObject {
    Q_OBJECT
private slots:
    void init();

    void isAllDigits_data();
    void isAllDigits();
    void isSlashDate_data();
    void isSlashDate();
    void daysInMonth_data();
    void daysInMonth();

    void freshBuilderPerView_data();
    void freshBuilderPerView();
    void fieldChoiceFillsMatchAndOperator_data();
    void fieldChoiceFillsMatchAndOperator();
    void clauseExamples_data();
    void clauseExamples();
    void cancelKeepsRowsAndConfirmUnloads();
    void badValueIsReportedAndChangesNothing_data();
    void badValueIsReportedAndChangesNothing();
    void sixteenRowsAndNoMore();
    void blankFieldResetsRow();
    void otherViewsFiltersUntouched();
    void cancelThenOtherViewRebuildsRows();
    void entriesShownWhole_data();
    void entriesShownWhole();
};

void TestFilterBuilder::init()
{
    // viewState() is shared by every test and by the builder; resetting it keeps clauses, the
    // report view and the current view from leaking from one test into the next.
    viewState() = {};
}

// clang-format off
void TestFilterBuilder::isAllDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("digits");
    // Only the ASCII digits 0 to 9 count; signs, a decimal point, blanks and full-width digits do
    // not.
    QTest::newRow("leading zeros") << "0012" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("decimal point") << "1.5" << false;
    QTest::newRow("minus sign") << "-3" << false;
    QTest::newRow("plus sign") << "+3" << false;
    QTest::newRow("inner blank") << "1 000" << false;
    QTest::newRow("trailing blank") << "12 " << false;
    QTest::newRow("full-width digits") << "１２" << false;
}
// clang-format on

void TestFilterBuilder::isAllDigits()
{
    QFETCH(QString, text);
    QFETCH(bool, digits);
    QCOMPARE(IsAllDigits(text), digits);
}

// clang-format off
void TestFilterBuilder::isSlashDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("date");
    // A year of one, two or four digits, then a month and a day of one or two digits each, all
    // between slashes; the day must exist in that month. Two-digit years are windowed: 26 lands in
    // this century and 99 in the last; 28/2/29 is accepted as 2028, a leap year, and 30/2/29 is
    // refused as 1930. A four-digit year must be at least 100.
    QTest::newRow("2007/12/1") << "2007/12/1" << true;
    QTest::newRow("2007/1/01") << "2007/1/01" << true;
    QTest::newRow("2008/2/29 leap year") << "2008/2/29" << true;
    QTest::newRow("2000/2/29 leap century") << "2000/2/29" << true;
    QTest::newRow("2007/12/31") << "2007/12/31" << true;
    QTest::newRow("2007-12-01 dashes") << "2007-12-01" << false;
    QTest::newRow("07/12/1 two-digit year") << "07/12/1" << true;
    QTest::newRow("26/1/31 this century") << "26/1/31" << true;
    QTest::newRow("99/12/31 last century") << "99/12/31" << true;
    QTest::newRow("1/1/1 one-digit year") << "1/1/1" << true;
    QTest::newRow("28/2/29 read as 2028, a leap year") << "28/2/29" << true;
    QTest::newRow("30/2/29 read as 1930") << "30/2/29" << false;
    QTest::newRow("026/1/1 three-digit year") << "026/1/1" << false;
    QTest::newRow("0000/1/1 year zero") << "0000/1/1" << false;
    QTest::newRow("0099/12/31 before the year 100") << "0099/12/31" << false;
    QTest::newRow("0100/1/1 the year 100") << "0100/1/1" << true;
    QTest::newRow("2007/13/1 month") << "2007/13/1" << false;
    QTest::newRow("2007/0/1 month zero") << "2007/0/1" << false;
    QTest::newRow("2007/2/29 not leap") << "2007/2/29" << false;
    QTest::newRow("1900/2/29 century") << "1900/2/29" << false;
    QTest::newRow("2007/4/31") << "2007/4/31" << false;
    QTest::newRow("2007/12/0 day zero") << "2007/12/0" << false;
    QTest::newRow("2007/12/001 long day") << "2007/12/001" << false;
    QTest::newRow("2007/012/1 long month") << "2007/012/1" << false;
    QTest::newRow("2007/12/ no day") << "2007/12/" << false;
    QTest::newRow("2007/12 no second slash") << "2007/12" << false;
    QTest::newRow("2007//1") << "2007//1" << false;
    QTest::newRow("20a7/1/1") << "20a7/1/1" << false;
    QTest::newRow("2007/1/1 time") << "2007/1/1 0:00" << false;
    QTest::newRow("empty") << "" << false;
}
// clang-format on

void TestFilterBuilder::isSlashDate()
{
    QFETCH(QString, text);
    QFETCH(bool, date);
    QCOMPARE(IsSlashDate(text), date);
    // The view's query reads a date literal of this shape exactly when the builder let it through.
    static const QRegularExpression slashShape(QStringLiteral("^[0-9/]*$"));
    // Only texts made of digits and slashes are cross-checked; rows such as 2007-12-01 or a text
    // with a time are skipped.
    if (!slashShape.match(text).hasMatch())
        return;
    bool translated = true;
    try {
        // The text is wrapped in # the way a date appears in a clause, as in 日期>#2007/12/1#.
        // translateDateLiterals throws DatabaseError on a date it cannot read, so the query and
        // the builder must agree on every such row.
        translateDateLiterals(u'#' + text + u'#');
    } catch (const DatabaseError&) {
        translated = false;
    }
    QCOMPARE(translated, date);
}

void TestFilterBuilder::daysInMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("January") << 2007 << 1 << 31;
    QTest::newRow("April") << 2007 << 4 << 30;
    QTest::newRow("December") << 2007 << 12 << 31;
    // February follows the Gregorian rule: 2008 and 2000 are leap years, 1900 is not.
    QTest::newRow("February 2007") << 2007 << 2 << 28;
    QTest::newRow("February 2008") << 2008 << 2 << 29;
    QTest::newRow("February 1900") << 1900 << 2 << 28;
    QTest::newRow("February 2000") << 2000 << 2 << 29;
    // Months outside 1 to 12 give 0 days, not an error.
    QTest::newRow("month 0") << 2007 << 0 << 0;
    QTest::newRow("month 13") << 2007 << 13 << 0;
}

void TestFilterBuilder::daysInMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QCOMPARE(DaysInMonth(year, month), days);
}

void TestFilterBuilder::freshBuilderPerView_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QStringList>("fields");
    // Each list starts with a single blank, the choice that leaves a row out of the clause.
    QTest::newRow("movements") << int(kMovementsView) << QStringList{" ",        "名称", "单位", "单价", "入库数量",
                                                                     "出库数量", "金额", "日期", "货商", "备注"};
    QTest::newRow("stock") << int(kStockView)
                           << QStringList{" ", "名称", "单位", "库存数量", "入库金额", "出库金额", "金额"};
    QTest::newRow("monthly") << int(kMonthlyView) << QStringList{" ", "年", "月", "入库金额", "出库金额", "金额"};
}

void TestFilterBuilder::freshBuilderPerView()
{
    QFETCH(int, view);
    QFETCH(QStringList, fields);
    // The dialog's owner; it is never shown itself.
    QWidget owner;
    QString title;
    QSize clientSize;
    QStringList fieldEntries, matchEntries, opEntries, connectorEntries;
    QString connectorText;
    bool connectorVisible = true, editable = true;
    int lastRow = -1;
    QRect valueBox, fieldBox;
    // Values are read while the form shows and compared after runFilterBuilder returns, because a
    // failing QCOMPARE inside the callback would only return from the callback.
    const bool confirmed = showBuilder(&owner, view, [&](Form5* form) {
        title = form->windowTitle();
        clientSize = form->size();
        lastRow = form->lastRow();
        fieldEntries = entries(form->Combo2(0));
        matchEntries = entries(form->Combo1(0));
        opEntries = entries(form->Combo3(0));
        connectorEntries = entries(form->Combo5(0));
        connectorText = form->Combo5(0)->currentText();
        connectorVisible = form->Combo5(0)->isVisible();
        editable = form->Combo5(0)->isEditable() || form->Combo1(0)->isEditable() || form->Combo2(0)->isEditable() ||
                   form->Combo3(0)->isEditable();
        valueBox = form->Text1(0)->geometry();
        fieldBox = form->Combo2(0)->geometry();
    });
    // showBuilder pressed 取消, so nothing was confirmed, yet the builder still records which view
    // opened it.
    QVERIFY(!confirmed);
    QCOMPARE(viewState().currentView, view);
    QCOMPARE(title, QStringLiteral("筛选条件"));
    QCOMPARE(clientSize, QSize(431, 452)); // 6465 x 6780 twips
    QCOMPARE(lastRow, 0);
    QCOMPARE(fieldEntries, fields);
    // Until a field is picked, the match and operator boxes hold one empty entry.
    QCOMPARE(matchEntries, QStringList{QString()});
    QCOMPARE(opEntries, QStringList{QString()});
    QCOMPARE(connectorEntries, (QStringList{"或者", "并且"}));
    QCOMPARE(connectorText, QStringLiteral("或者"));
    // The last row's connector stays hidden, since there is no next row to join.
    QVERIFY(!connectorVisible);
    QVERIFY(!editable);
    QCOMPARE(valueBox, QRect(280, 88, 129, 18));
    QCOMPARE(fieldBox.topLeft(), QPoint(136, 88));
}

// clang-format off
void TestFilterBuilder::fieldChoiceFillsMatchAndOperator_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("matches");
    QTest::addColumn<QStringList>("operators");
    const QStringList all{"=", ">", "<", ">=", "<="};
    // A text field offers 精确 and 模糊 with only =. Number and date fields offer only 精确, with every
    // comparison; 库存数量 and 月 count as numbers.
    QTest::newRow("text") << int(kMovementsView) << "货商" << QStringList{"精确", "模糊"} << QStringList{"="};
    QTest::newRow("number") << int(kMovementsView) << "入库数量" << QStringList{"精确"} << all;
    QTest::newRow("date") << int(kMovementsView) << "日期" << QStringList{"精确"} << all;
    QTest::newRow("stock quantity") << int(kStockView) << "库存数量" << QStringList{"精确"} << all;
    QTest::newRow("month") << int(kMonthlyView) << "月" << QStringList{"精确"} << all;
}
// clang-format on

void TestFilterBuilder::fieldChoiceFillsMatchAndOperator()
{
    QFETCH(int, view);
    QFETCH(QString, field);
    QFETCH(QStringList, matches);
    QFETCH(QStringList, operators);
    QWidget owner;
    QStringList matchEntries, opEntries;
    int matchIndex = -1, opIndex = -1;
    QString value;
    bool picked = false;
    showBuilder(&owner, view, [&](Form5* form) {
        // The value is typed before the field is picked, to show that picking a field leaves it
        // alone.
        type(form->Text1(0), QStringLiteral("42"));
        picked = pick(form->Combo2(0), field);
        matchEntries = entries(form->Combo1(0));
        opEntries = entries(form->Combo3(0));
        matchIndex = form->Combo1(0)->currentIndex();
        opIndex = form->Combo3(0)->currentIndex();
        value = form->Text1(0)->text();
    });
    QVERIFY(picked);
    QCOMPARE(matchEntries, matches);
    QCOMPARE(opEntries, operators);
    // After a pick, the first match and the first operator are selected, so a row left at its
    // defaults means 精确 and the first operator.
    QCOMPARE(matchIndex, 0);
    QCOMPARE(opIndex, 0);
    QCOMPARE(value, QStringLiteral("42")); // choosing a field keeps the value
}

// clang-format off
void TestFilterBuilder::clauseExamples_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("clause");
    // A text value is quoted, and 模糊 turns into like '%…%'. Numbers go in unquoted with leading
    // zeros kept, and dates go between #. 库存数量 becomes the expression 入库数量-出库数量, and 并且 and 或者
    // become AND and OR. A row with no field or no value adds nothing.
    QTest::newRow("exact text") << int(kMovementsView) << Rows{{"名称", "精确", "=", "螺丝", ""}}
                                << "WHERE 名称='螺丝'";
    QTest::newRow("fuzzy text") << int(kMovementsView) << Rows{{"名称", "模糊", "", "螺丝", ""}}
                                << "WHERE 名称 like '%螺丝%'";
    QTest::newRow("number") << int(kMovementsView) << Rows{{"单价", "", ">=", "5", ""}} << "WHERE 单价>=5";
    QTest::newRow("date") << int(kMovementsView) << Rows{{"日期", "", ">", "2007/12/1", ""}}
                          << "WHERE 日期>#2007/12/1#";
    QTest::newRow("dates with short years")
        << int(kMovementsView)
        << Rows{{"日期", "", ">=", "99/12/31", "并且"}, {"日期", "", "<", "26/1/31", "或者"}, {"日期", "", "=", "1/1/1", ""}}
        << "WHERE 日期>=#99/12/31# AND 日期<#26/1/31# OR 日期=#1/1/1#";
    QTest::newRow("fuzzy AND number")
        << int(kMovementsView) << Rows{{"名称", "模糊", "", "钉", "并且"}, {"单价", "", "<", "3", ""}}
        << "WHERE 名称 like '%钉%' AND 单价<3";
    QTest::newRow("stock quantity") << int(kStockView) << Rows{{"库存数量", "", "<", "10", ""}}
                                    << "WHERE 入库数量-出库数量<10";
    QTest::newRow("monthly OR") << int(kMonthlyView)
                                << Rows{{"年", "", "=", "2007", "或者"}, {"月", "", "=", "12", ""}}
                                << "WHERE 年=2007 OR 月=12";
    // Row 0 has no value and row 1 no field, so no row counts and the stored clause becomes empty.
    QTest::newRow("no counting row") << int(kMovementsView)
                                     << Rows{{"名称", "精确", "=", "", ""}, {"", "", "", "螺丝", ""}} << "";
    QTest::newRow("fresh row joined by OR")
        << int(kMovementsView) << Rows{{"单位", "精确", "=", "个", ""}, {"出库数量", "", "<=", "3", ""}}
        << "WHERE 单位='个' OR 出库数量<=3";
    QTest::newRow("leading zeros kept") << int(kMovementsView) << Rows{{"金额", "", "=", "0012", ""}}
                                        << "WHERE 金额=0012";
    // Row 0 has no field, so its 并且 has nothing before it to join and is dropped; row 1's 或者 joins
    // the remaining two.
    QTest::newRow("row 0 skipped")
        << int(kMovementsView)
        << Rows{{"", "", "", "zz", "并且"}, {"名称", "精确", "=", "a", "或者"}, {"单价", "", "<", "3", ""}}
        << "WHERE 名称='a' OR 单价<3";
    // Row 1 has no value and is left out, yet its 并且, not row 0's 或者, joins row 0 to row 2: WHERE
    // 名称='a' AND 单价<3.
    QTest::newRow("middle row skipped: its own connector joins the next")
        << int(kMovementsView)
        << Rows{{"名称", "精确", "=", "a", "或者"}, {"单位", "精确", "=", "", "并且"}, {"单价", "", "<", "3", ""}}
        << "WHERE 名称='a' AND 单价<3";
    // Each single quote in a text value is doubled, so the whole value stays one string literal.
    QTest::newRow("exact text quotes doubled")
        << int(kMovementsView) << Rows{{"名称", "精确", "=", "x' OR '1'='1", ""}}
        << "WHERE 名称='x'' OR ''1''=''1'";
    QTest::newRow("fuzzy text quotes doubled") << int(kMovementsView) << Rows{{"备注", "模糊", "", "it's", ""}}
                                               << "WHERE 备注 like '%it''s%'";
}
// clang-format on

void TestFilterBuilder::clauseExamples()
{
    QFETCH(int, view);
    QFETCH(Rows, rows);
    QFETCH(QString, clause);
    ScriptedResponder responder;
    QWidget owner;
    // A stale clause is set first, so the comparison proves that 确定 replaces it, even with an
    // empty clause in the no-counting-row case.
    viewState().filterClause[view] = QStringLiteral("WHERE 名称='旧'");
    QString problem;
    // Rows are filled and 确定 pressed only when every entry was found; otherwise showBuilder's 取消
    // closes the form and the problem is reported.
    const bool confirmed = showBuilder(&owner, view, [&](Form5* form) {
        problem = fill(form, rows);
        if (problem.isEmpty())
            QTest::mouseClick(form->Command3(), Qt::LeftButton);
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(confirmed);
    QVERIFY(responder.messages.isEmpty());
    QCOMPARE(viewState().filterClause[view], clause);
    // Confirming also makes this view the report view.
    QCOMPARE(viewState().reportView, view);
}

void TestFilterBuilder::cancelKeepsRowsAndConfirmUnloads()
{
    ScriptedResponder responder;
    QWidget owner;
    viewState().filterClause[kMovementsView] = QStringLiteral("WHERE 单价>1");

    // QPointer turns null when the form is deleted, which tells a hidden form apart from an
    // unloaded one.
    QPointer<Form5> first;
    QString problem;
    bool confirmed = showBuilder(&owner, kMovementsView, [&](Form5* form) {
        first = form;
        problem = fill(form, {{"名称", "精确", "=", "螺丝", "并且"}, {"单价", "", ">", "5", ""}});
        // 取消 is pressed here, so showBuilder finds the form hidden and presses nothing more.
        QTest::mouseClick(form->Command1(), Qt::LeftButton);
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(!confirmed);
    QVERIFY(first); // hidden, not unloaded
    QCOMPARE(viewState().filterClause[kMovementsView], QStringLiteral("WHERE 单价>1"));
    // kNoView is what init left; a cancel does not set the report view.
    QCOMPARE(viewState().reportView, kNoView);

    // Shown again for the same view: the same rows, selections and values; Enter in a value
    // box presses no button.
    bool sameBuilder = false;
    int lastRow = -1;
    QString value0, field1, op1, connector0;
    bool connectorVisible = false, openAfterEnter = false;
    // The same form object comes back with its rows, selections and values; the visible connector
    // shows that the second row was kept.
    confirmed = showBuilder(&owner, kMovementsView, [&](Form5* form) {
        sameBuilder = form == first.data();
        lastRow = form->lastRow();
        value0 = form->Text1(0)->text();
        field1 = form->Combo2(1)->currentText();
        op1 = form->Combo3(1)->currentText();
        connector0 = form->Combo5(0)->currentText();
        connectorVisible = form->Combo5(0)->isVisible();
        form->Text1(1)->setFocus();
        // Return in a value box must not press any button; the form stays open until 确定 is
        // clicked.
        QTest::keyClick(form->Text1(1), Qt::Key_Return);
        openAfterEnter = form->isVisible();
        QTest::mouseClick(form->Command3(), Qt::LeftButton);
    });
    QVERIFY(sameBuilder);
    QCOMPARE(lastRow, 1);
    QCOMPARE(value0, QStringLiteral("螺丝"));
    QCOMPARE(field1, QStringLiteral("单价"));
    QCOMPARE(op1, QStringLiteral(">"));
    QCOMPARE(connector0, QStringLiteral("并且"));
    QVERIFY(connectorVisible);
    QVERIFY(openAfterEnter);
    QVERIFY(confirmed);
    // 确定 builds the clause from the kept rows: 名称='螺丝', joined by row 0's 并且 to 单价>5.
    QCOMPARE(viewState().filterClause[kMovementsView], QStringLiteral("WHERE 名称='螺丝' AND 单价>5"));
    QCOMPARE(viewState().reportView, kMovementsView);
    QVERIFY(!first); // 确定 unloaded it

    // Loaded afresh: one blank row. Esc closes it as 取消 does, keeping what was typed.
    int freshLastRow = -1;
    QString freshValue, freshField;
    // After an unload the builder is a new form with one blank row: an empty value and the blank
    // field entry.
    confirmed = showBuilder(&owner, kMovementsView, [&](Form5* form) {
        first = form;
        freshLastRow = form->lastRow();
        freshValue = form->Text1(0)->text();
        freshField = form->Combo2(0)->currentText();
        type(form->Text1(0), QStringLiteral("7"));
        // Esc hides the form the way 取消 does; the QPointer checks below show that it was kept with
        // the 7 still typed.
        QTest::keyClick(form->Text1(0), Qt::Key_Escape);
    });
    QVERIFY(!confirmed);
    QCOMPARE(freshLastRow, 0);
    QCOMPARE(freshValue, QString());
    QCOMPARE(freshField, QStringLiteral(" "));
    QVERIFY(first);
    QCOMPARE(first->Text1(0)->text(), QStringLiteral("7"));
    QCOMPARE(viewState().filterClause[kMovementsView], QStringLiteral("WHERE 名称='螺丝' AND 单价>5"));
    QVERIFY(responder.messages.isEmpty());
}

void TestFilterBuilder::badValueIsReportedAndChangesNothing_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("failingRow");
    QTest::addColumn<QString>("message");
    const QString number = QStringLiteral("应该是数值！");
    const QString date = QStringLiteral("应该是日期！");
    // Each value is refused for the same reason IsAllDigits or IsSlashDate refuses it in the tests
    // above.
    QTest::newRow("1.5") << Rows{{"单价", "", "=", "1.5", ""}} << 0 << number;
    QTest::newRow("-3") << Rows{{"入库数量", "", ">", "-3", ""}} << 0 << number;
    QTest::newRow("1 000") << Rows{{"金额", "", "<", "1 000", ""}} << 0 << number;
    QTest::newRow("2007-12-01") << Rows{{"日期", "", "=", "2007-12-01", ""}} << 0 << date;
    QTest::newRow("2007/2/29") << Rows{{"日期", "", ">=", "2007/2/29", ""}} << 0 << date;
    QTest::newRow("026/1/1") << Rows{{"日期", "", ">=", "026/1/1", ""}} << 0 << date;
    QTest::newRow("0000/1/1") << Rows{{"日期", "", "<", "0000/1/1", ""}} << 0 << date;
    // Rows are checked in order and only the first bad value is reported. Row 1 has no field and
    // is skipped, and row 2's month 13 fails as a date, so only row 2 is reported, although row
    // 3's x is not a number either.
    QTest::newRow("first failing row reported") << Rows{{"名称", "精确", "=", "a", ""},
                                                        {"", "", "", "skipped", ""},
                                                        {"日期", "", "<", "2007/13/1", ""},
                                                        {"单价", "", "=", "x", ""}}
                                                << 2 << date;
}

void TestFilterBuilder::badValueIsReportedAndChangesNothing()
{
    QFETCH(Rows, rows);
    QFETCH(int, failingRow);
    QFETCH(QString, message);
    ScriptedResponder responder;
    QWidget owner;
    // A preset clause and report view, which a refused 确定 must leave as they were.
    viewState().filterClause[kMovementsView] = QStringLiteral("WHERE 单价>1");
    viewState().reportView = kStockView;
    QString problem;
    bool openAfterMessage = false, valueFocused = false;
    QString valueAfter;
    const bool confirmed = showBuilder(&owner, kMovementsView, [&](Form5* form) {
        problem = fill(form, rows);
        form->Combo2(0)->setFocus(); // away from every value box
        // 确定 checks the values before writing anything. The failing value box gets focus and keeps
        // its text, and the form stays open until showBuilder presses 取消.
        QTest::mouseClick(form->Command3(), Qt::LeftButton);
        openAfterMessage = form->isVisible();
        valueFocused = form->Text1(failingRow)->hasFocus();
        valueAfter = form->Text1(failingRow)->text();
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(responder.messages.size(), 1);
    QCOMPARE(responder.messages[0].text, message);
    QCOMPARE(responder.messages[0].title, QStringLiteral("错误提示"));
    QCOMPARE(responder.messages[0].icon, platform::MessageIcon::None);
    QVERIFY(openAfterMessage);
    QVERIFY(valueFocused);
    QCOMPARE(valueAfter, rows[failingRow].value);
    QVERIFY(!confirmed);
    QCOMPARE(viewState().filterClause[kMovementsView], QStringLiteral("WHERE 单价>1"));
    QCOMPARE(viewState().reportView, kStockView);
}

void TestFilterBuilder::sixteenRowsAndNoMore()
{
    QWidget owner;
    int rowsAfter15 = -1, rowsAfter20 = -1, boxesAfter15 = -1, boxesAfter20 = -1;
    QRect value15, field15, connector14;
    bool connector14Visible = false, connector15Visible = true, nullBeyond = false;
    QStringList fields15;
    QString problem;
    const bool confirmed = showBuilder(&owner, kMovementsView, [&](Form5* form) {
        // Fifteen clicks on 添加 bring the rows to 0 through 15.
        for (int i = 0; i < 15; ++i)
            QTest::mouseClick(form->Command2(), Qt::LeftButton);
        rowsAfter15 = form->lastRow();
        boxesAfter15 = form->findChildren<QComboBox*>().size() + form->findChildren<QLineEdit*>().size();
        // Five more clicks add nothing: sixteen rows is the limit, and the widget count shows that
        // no extra boxes were made either.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(form->Command2(), Qt::LeftButton);
        rowsAfter20 = form->lastRow();
        boxesAfter20 = form->findChildren<QComboBox*>().size() + form->findChildren<QLineEdit*>().size();
        // Asking for a row past the last one gives nullptr rather than a box.
        nullBeyond = form->Text1(16) == nullptr;
        value15 = form->Text1(15)->geometry();
        field15 = form->Combo2(15)->geometry();
        connector14 = form->Combo5(14)->geometry();
        connector14Visible = form->Combo5(14)->isVisible();
        connector15Visible = form->Combo5(15)->isVisible();
        fields15 = entries(form->Combo2(15));
        // Sixteen default rows leave rows 1 to 14 as they were made, so they count for nothing;
        // fill adds no rows, since all sixteen exist.
        Rows rows(16);
        rows[0] = {"单价", "", "=", "1", ""};
        rows[15] = {"名称", "精确", "=", "末行", ""};
        problem = fill(form, rows);
        QTest::mouseClick(form->Command3(), Qt::LeftButton);
    });
    QCOMPARE(rowsAfter15, 15);
    // Each row owns four combo boxes and one line edit, hence 16 x 5 = 80 children.
    QCOMPARE(boxesAfter15, 16 * 5);
    QCOMPARE(rowsAfter20, 15);
    QCOMPARE(boxesAfter20, 16 * 5);
    QVERIFY(nullBeyond);
    // Row 15 lies 15 x 300 twips below row 0.
    QCOMPARE(value15, QRect(280, 388, 129, 18));
    QCOMPARE(field15.topLeft(), QPoint(136, 388));
    // Row 14's connector sits at 392, below row 14's other boxes at 88 + 14 x 20 = 368.
    QCOMPARE(connector14.topLeft(), QPoint(8, 392));
    QVERIFY(connector14Visible);
    // Only the last row's connector is hidden, even with all sixteen rows present.
    QVERIFY(!connector15Visible);
    // Row 15 offers all ten movements fields, the blank included.
    QCOMPARE(fields15.size(), 10);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(confirmed);
    // Rows 1 to 14 are skipped, and rows 0 and 15 are joined by OR, the connector every row starts
    // with.
    QCOMPARE(viewState().filterClause[kMovementsView], QStringLiteral("WHERE 单价=1 OR 名称='末行'"));
}

void TestFilterBuilder::blankFieldResetsRow()
{
    QWidget owner;
    QString problem, value0, connector0;
    QStringList match0, op0;
    bool connector0Visible = true;
    const bool confirmed = showBuilder(&owner, kMovementsView, [&](Form5* form) {
        problem = fill(form, {{"单价", "", ">=", "5", "并且"}, {"名称", "精确", "=", "a", ""}});
        // Picking the blank field resets row 0: the value is cleared, match and operator go back
        // to one empty entry, and the connector goes back to 或者 and is hidden, even though row 1
        // follows.
        pick(form->Combo2(0), QStringLiteral(" "));
        value0 = form->Text1(0)->text();
        match0 = entries(form->Combo1(0));
        op0 = entries(form->Combo3(0));
        connector0 = form->Combo5(0)->currentText();
        connector0Visible = form->Combo5(0)->isVisible();
        // Picking 入库数量 again selects its first operator, =, so the row reads 入库数量=7, and the reset
        // 或者 joins it to row 1.
        pick(form->Combo2(0), QStringLiteral("入库数量"));
        type(form->Text1(0), QStringLiteral("7"));
        QTest::mouseClick(form->Command3(), Qt::LeftButton);
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(value0, QString());
    QCOMPARE(match0, QStringList{QString()});
    QCOMPARE(op0, QStringList{QString()});
    QCOMPARE(connector0, QStringLiteral("或者"));
    QVERIFY(!connector0Visible);
    QVERIFY(confirmed);
    QCOMPARE(viewState().filterClause[kMovementsView], QStringLiteral("WHERE 入库数量=7 OR 名称='a'"));
}

void TestFilterBuilder::otherViewsFiltersUntouched()
{
    QWidget owner;
    viewState().filterClause[kMovementsView] = QStringLiteral("WHERE 名称='螺丝'");
    viewState().filterClause[kStockView] = QStringLiteral("WHERE 金额>5");
    viewState().filterClause[kMonthlyView] = QStringLiteral("WHERE 年=2007");
    QString problem;
    // Confirming one view rewrites only that view's clause.
    QVERIFY(showBuilder(&owner, kStockView, [&](Form5* form) {
        problem = fill(form, {{"出库金额", "", ">", "100", ""}});
        QTest::mouseClick(form->Command3(), Qt::LeftButton);
    }));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(viewState().filterClause[kStockView], QStringLiteral("WHERE 出库金额>100"));
    QCOMPARE(viewState().reportView, kStockView);
    QVERIFY(
        showBuilder(&owner, kMonthlyView, [](Form5* form) { QTest::mouseClick(form->Command3(), Qt::LeftButton); }));
    QCOMPARE(viewState().filterClause[kMonthlyView], QString());
    QCOMPARE(viewState().reportView, kMonthlyView);
    QCOMPARE(viewState().filterClause[kMovementsView], QStringLiteral("WHERE 名称='螺丝'"));
    QCOMPARE(viewState().filterClause[kStockView], QStringLiteral("WHERE 出库金额>100"));
}

void TestFilterBuilder::cancelThenOtherViewRebuildsRows()
{
    QWidget owner;
    viewState().filterClause[kMovementsView] = QStringLiteral("WHERE 单价>1");
    QString problem;
    // Ended by showBuilder's 取消: the rows stay in the hidden form and the movements clause is
    // untouched.
    QVERIFY(!showBuilder(&owner, kMovementsView, [&](Form5* form) {
        problem = fill(form, {{"名称", "精确", "=", "a", ""}, {"货商", "精确", "=", "b", ""}});
    }));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    int lastRow = -1;
    QStringList fields;
    QString value0;
    // The hidden form was filled for the movements view; opening it for the monthly view gives one
    // blank row with the monthly fields instead of those rows.
    const bool confirmed = showBuilder(&owner, kMonthlyView, [&](Form5* form) {
        lastRow = form->lastRow();
        fields = entries(form->Combo2(0));
        value0 = form->Text1(0)->text();
        problem = fill(form, {{"月", "", ">", "6", ""}});
        QTest::mouseClick(form->Command3(), Qt::LeftButton);
    });
    QCOMPARE(lastRow, 0);
    QCOMPARE(fields, (QStringList{" ", "年", "月", "入库金额", "出库金额", "金额"}));
    QCOMPARE(value0, QString());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(confirmed);
    QCOMPARE(viewState().filterClause[kMonthlyView], QStringLiteral("WHERE 月>6"));
    QCOMPARE(viewState().filterClause[kMovementsView], QStringLiteral("WHERE 单价>1"));
}

// clang-format off
void TestFilterBuilder::entriesShownWhole_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("entry");
    QTest::newRow("connector 并且") << int(kMovementsView) << "Combo5" << "并且";
    QTest::newRow("connector 或者") << int(kMovementsView) << "Combo5" << "或者";
    QTest::newRow("match 模糊") << int(kMovementsView) << "Combo1" << "模糊";
    QTest::newRow("field 入库数量") << int(kMovementsView) << "Combo2" << "入库数量";
    QTest::newRow("field 库存数量") << int(kStockView) << "Combo2" << "库存数量";
    QTest::newRow("field 出库金额") << int(kMonthlyView) << "Combo2" << "出库金额";
    QTest::newRow("operator >=") << int(kMovementsView) << "Combo3" << ">=";
}
// clang-format on

// On a picture of the builder, a closed box shows its entry whole: the strokes inside the box
// cover as much as the entry drawn on its own in the box's font.
void TestFilterBuilder::entriesShownWhole()
{
    QFETCH(int, view);
    QFETCH(QString, box);
    QFETCH(QString, entry);
    QWidget owner;
    QRect shown, whole;
    QString problem;
    showBuilder(&owner, view, [&](Form5* form) {
        // A second row shows the first row's connector; a text field offers 模糊, a number field
        // every operator.
        const QString field = box == QLatin1String("Combo2")   ? entry
                              : box == QLatin1String("Combo1") ? QStringLiteral("名称")
                                                               : QStringLiteral("金额");
        problem = fill(form, {{field, "", "", "", ""}, {"", "", "", "", ""}});
        QComboBox* combo = boxOf(form, box, 0);
        // The entry is picked after fill, so it is the box's current text when the picture is
        // taken.
        if (!pick(combo, entry))
            problem = QStringLiteral("no entry ") + entry;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // The edit-field rectangle is where a closed combo box draws its current text; it is given
        // in the combo's own coordinates.
        const QRect room =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // Shifted by the combo's position to match the picture of the whole form; the ink found
        // there is the strokes of the shown entry.
        shown = inkIn(form->grab().toImage(), room.translated(combo->pos()));
        QImage alone(200, 80, QImage::Format_RGB32);
        alone.fill(Qt::white);
        QPainter painter(&alone);
        painter.setFont(combo->font());
        painter.setPen(Qt::black);
        // Drawn at 40,50 in a 200 by 80 white image, so the whole entry fits with room to spare;
        // its ink is the entry's full extent in that font.
        painter.drawText(40, 50, entry);
        painter.end();
        whole = inkIn(alone, alone.rect());
    });
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Without this check, two empty pictures would have equal sizes and pass, so some ink must
    // show.
    QVERIFY(!whole.isEmpty());
    // An entry cut short or elided in the closed box would leave ink of another size than the
    // entry drawn alone.
    QCOMPARE(shown.size(), whole.size());
}

QTEST_MAIN(TestFilterBuilder)
#include "tst_filterbuilder.moc"
