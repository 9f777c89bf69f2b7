// The grid's in-place editors as they open and stand over their cell: the kinds and
// their parameters, SetEdit's rules, the place of each control and how it follows its
// cell when the grid scrolls, and what may be typed into them.
#include "editorfixture.h"

#include "controls/datetime/timetext.h"
#include "platform/locale.h"

#include <QClipboard>
#include <QScrollBar>
#include <QWindow>

using platform::Variant;
using tabulon::Tabulon;

namespace {

// Every number in these rows is a double Variant, including whole numbers such as 500.
Variant number(double value)
{
    return Variant(value);
}

// Wraps the entries given to SetEdit for the list kind.
Variant list(const QStringList& entries)
{
    return Variant(entries);
}

// The host fills the list of every list editor that opens with `entries`.
void giveEntries(RecordingHost& host, const QStringList& entries)
{
    // Replaces any earlier reply. The lambda captures the entries by value, so it outlives the
    // caller's list.
    host.reply = [entries](platform::DispId id, std::vector<Variant>& args) {
        if (id == tabulon::eventid::EditComboBox)
            args[2] = Variant(entries);
    };
}

QRect geometryOf(const QWidget* control)
{
    return control->geometry();
}

} // namespace

// QtTest runs these slots in declaration order, each *_data slot feeding the slot of the same
// name.
class TabulonEditorsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::installChineseLocale(); }
    void textEditorsOpenOnTheCell_data();
    void textEditorsOpenOnTheCell();
    void checkEditorOpens_data();
    void checkEditorOpens();
    void dateEditorOpens_data();
    void dateEditorOpens();
    void listEditorsOpen_data();
    void listEditorsOpen();
    void editorsStandOverTheirCell_data();
    void editorsStandOverTheirCell();
    void editorsFollowVerticalScrolling_data();
    void editorsFollowVerticalScrolling();
    void editorsFollowHorizontalScrolling_data();
    void editorsFollowHorizontalScrolling();
    void setEditRules();
    void anotherKindClosesTheFirst();
    void lengthLimitsTypingOnly();
    void numericCharacters_data();
    void numericCharacters();
    void overlongNumberTakesNoKeys();
};

// p2, p3 and p4 are passed unchanged to editableGrid. shown is the space-joined list of visible
// control names. alignment is compared against the horizontal flags only.
void TabulonEditorsTest::textEditorsOpenOnTheCell_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Variant>("p2");
    QTest::addColumn<Variant>("p3");
    QTest::addColumn<Variant>("p4");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<QString>("shown"); // the control that opens
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");

    const Variant none = Variant::null();
    const int left = Qt::AlignLeft;
    // The cell's caption is "caption", yet the editor opens on the value "abc": text editors read
    // the value, not the caption.
    QTest::newRow("text") << int(tabulon::TextType) << none << none << none << Variant("abc") << "Text1"
                          << "abc" << left;
    // A number opens as its text.
    QTest::newRow("text of a number") << int(tabulon::TextType) << none << none << none << number(2.5) << "Text1"
                                      << "2.5" << left;
    // For text, p3 sets the alignment: the number 1 aligns right, and the text "2" centres.
    QTest::newRow("text right") << int(tabulon::TextType) << none << number(1) << none << Variant("abc") << "Text1"
                                << "abc" << int(Qt::AlignRight);
    QTest::newRow("text centred") << int(tabulon::TextType) << none << Variant("2") << none << Variant("abc") << "Text1"
                                  << "abc" << int(Qt::AlignHCenter);
    // A limit shorter than the text limits typing only.
    QTest::newRow("text longer than its limit")
        << int(tabulon::TextType) << number(3) << none << none << Variant("abcdef") << "Text1"
        << "abcdef" << left;
    // The stored "\r\n" opens as a single line break.
    QTest::newRow("multi-line") << int(tabulon::TextCoLfType) << none << number(1) << none << Variant("a\r\nb")
                                << "Text2"
                                << "a\nb" << int(Qt::AlignRight);
    // For the numeric kind, p2 is the largest value, p3 the smallest and p4 the number of
    // decimals.
    QTest::newRow("numeric 12") << int(tabulon::NumericType) << number(500) << number(0) << number(0) << number(12)
                                << "Text1"
                                << "12" << left;
    // A value beyond a limit opens at that limit, 500 here and 10 in the next row.
    QTest::newRow("numeric 600 opens as 500")
        << int(tabulon::NumericType) << number(500) << number(0) << number(0) << number(600) << "Text1"
        << "500" << left;
    QTest::newRow("numeric below the smallest")
        << int(tabulon::NumericType) << number(500) << number(10) << number(0) << Variant("3") << "Text1"
        << "10" << left;
    // With two decimals, 3 opens as "3.00".
    QTest::newRow("numeric 3 with 2 decimals")
        << int(tabulon::NumericType) << none << none << number(2) << number(3) << "Text1"
        << "3.00" << left;
    // With no decimals, -2.5 rounds away from zero to -3.
    QTest::newRow("numeric rounds half away from zero")
        << int(tabulon::NumericType) << none << none << none << number(-2.5) << "Text1"
        << "-3" << left;
    // An empty cell opens as 0 with one decimal, "0.0".
    QTest::newRow("numeric of an empty cell")
        << int(tabulon::NumericType) << none << none << number(1) << Variant() << "Text1"
        << "0.0" << left;
    // Text that is not a number opens as an empty editor.
    QTest::newRow("numeric of a text") << int(tabulon::NumericType) << none << none << none << Variant("abc") << "Text1"
                                       << "" << left;
    // The button kind shows its text box and its button together.
    QTest::newRow("button") << int(tabulon::TextButton) << none << none << none << Variant("abc") << "Text1 Command1"
                            << "abc" << left;
}

// In every row the opened text is wholly selected, and the editor that opens takes the focus.
void TabulonEditorsTest::textEditorsOpenOnTheCell()
{
    QFETCH(int, kind);
    QFETCH(Variant, p2);
    QFETCH(Variant, p3);
    QFETCH(Variant, p4);
    QFETCH(Variant, value);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    RecordingHost host;
    auto grid = editableGrid(host, kind, p2, p3, p4);
    grid->SetValue(3, kEditCol, value, QStringLiteral("caption"));
    grid->Refresh();

    openEditor(host, *grid, 3);
    QCOMPARE(shownEditors(*grid).join(u' '), shown);
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editorKind(), kind);
    QCOMPARE(grid->editRow(), 3);
    QCOMPARE(grid->editCol(), kEditCol);
    QVERIFY(host.events.empty());
    if (kind == tabulon::TextCoLfType) {
        QCOMPARE(focused(), grid->text2());
        QCOMPARE(grid->text2()->toPlainText(), text);
        // The selection's length equals the text's length, so the whole text is selected.
        QCOMPARE(grid->text2()->textCursor().selectedText().size(), text.size());
        QCOMPARE(int(grid->text2()->document()->defaultTextOption().alignment()), alignment);
    } else {
        QCOMPARE(focused(), grid->text1());
        QCOMPARE(grid->text1()->text(), text);
        QCOMPARE(grid->text1()->selectedText(), text);
        // The vertical flags are masked out, so only the horizontal alignment is compared.
        QCOMPARE(int(grid->text1()->alignment() & Qt::AlignHorizontal_Mask), alignment);
    }
}

void TabulonEditorsTest::checkEditorOpens_data()
{
    QTest::addColumn<Variant>("value");
    QTest::addColumn<bool>("ticked");
    // These five values tick the box: "√", "true" in any case, Boolean True, the number 1 and the
    // text "1".
    QTest::newRow("√") << Variant("√") << true;
    QTest::newRow("tRuE") << Variant("tRuE") << true;
    QTest::newRow("Boolean True") << Variant(true) << true;
    QTest::newRow("1") << Variant(std::int32_t{1}) << true;
    QTest::newRow("text 1") << Variant("1") << true;
    QTest::newRow("0") << Variant(std::int32_t{0}) << false;
    // The number 2 and the text "yes" do not count as ticked.
    QTest::newRow("2") << Variant(std::int32_t{2}) << false;
    QTest::newRow("yes") << Variant("yes") << false;
    QTest::newRow("Null") << Variant::null() << false;
    QTest::newRow("Empty") << Variant() << false;
}

// The check box is first set to the opposite of the expected state, so the test proves that
// opening sets it.
void TabulonEditorsTest::checkEditorOpens()
{
    QFETCH(Variant, value);
    QFETCH(bool, ticked);
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::CheckType);
    grid->SetValue(3, kEditCol, value, QStringLiteral("caption"));
    // Opposite of the expected state, set before opening.
    grid->check1()->setCheckState(ticked ? Qt::Unchecked : Qt::Checked);
    openEditor(host, *grid, 3);
    QCOMPARE(shownEditors(*grid), QStringList{"Check1"});
    QCOMPARE(focused(), grid->check1());
    QCOMPARE(grid->check1()->checkState(), ticked ? Qt::Checked : Qt::Unchecked);
}

void TabulonEditorsTest::dateEditorOpens_data()
{
    QTest::addColumn<Variant>("value");
    QTest::addColumn<Variant>("pattern");
    QTest::addColumn<QString>("shown"); // the field's Value and box

    // Computed when the rows are built, for the rows whose value is no date.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The value is read as a date and time and shown with the pattern given as p2.
    QTest::newRow("date and time") << Variant("2024/3/5 14:30:00") << Variant("yyyy-MM-dd HH:mm") << "2024-03-05 14:30";
    QTest::newRow("a date value") << Variant::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30)))
                                  << Variant::null() << "2024-03-05";
    QTest::newRow("dashes") << Variant("2024-3-5") << Variant("yyyy/MM/dd") << "2024/03/05";
    QTest::newRow("no date") << Variant("abc") << Variant::null() << today;
    QTest::newRow("empty cell") << Variant() << Variant("yyyy-MM-dd") << today;
}

// Row 4 is opened first with a year-only pattern and closed with Escape. The pattern is then
// restored before row 3 opens, so this case checks that a field last used with another pattern
// reads the new value in full.
void TabulonEditorsTest::dateEditorOpens()
{
    QFETCH(Variant, value);
    QFETCH(Variant, pattern);
    QFETCH(QString, shown);
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::DateTimeType, pattern);
    grid->SetValue(3, kEditCol, value, QStringLiteral("caption"));
    // The field was last used with a pattern that keeps only the year: the value is still
    // read whole.
    grid->SetValue(4, kEditCol, Variant("2020/1/1"));
    grid->SetStyle(kEditCol, 80, tabulon::Left_Alignment, tabulon::CollStyle, true, tabulon::DateTimeType,
                   Variant("yyyy"));
    openEditor(host, *grid, 4);
    // Under "yyyy" only the year of "2020/1/1" shows.
    QCOMPARE(grid->timeText1()->Value(), "2020");
    pressKey(Qt::Key_Escape);
    grid->SetStyle(kEditCol, 80, tabulon::Left_Alignment, tabulon::CollStyle, true, tabulon::DateTimeType, pattern);

    openEditor(host, *grid, 3);
    QCOMPARE(shownEditors(*grid), QStringList{"TimeText1"});
    QVERIFY(grid->timeText1()->isAncestorOf(focused()));
    QCOMPARE(grid->timeText1()->Value(), shown);
    QCOMPARE(grid->timeText1()->box()->text(), shown);
    QVERIFY(host.events.empty());
}

void TabulonEditorsTest::listEditorsOpen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");

    const QStringList abc{"A", "B", "C"};
    // Caption "b" matches "B" regardless of case.
    QTest::newRow("caption b opens on B") << int(tabulon::ComboType) << abc << "b" << QStringList{"Combo1"} << 1 << "B"
                                          << QStringList{"EditComboBox(3,2,[])", "ComboClick(3,2,1,False)"};
    // With entries "x", "b" and "B", caption "b" picks the last match, index 2.
    QTest::newRow("the last match") << int(tabulon::ComboType) << QStringList{"x", "b", "B"} << "b"
                                    << QStringList{"Combo1"} << 2 << "B"
                                    << QStringList{"EditComboBox(3,2,[])", "ComboClick(3,2,2,False)"};
    // With no match the list opens on index 0, and ComboClick reports 0.
    QTest::newRow("no match opens on the first entry")
        << int(tabulon::ComboType) << abc << "z" << QStringList{"Combo1"} << 0 << "A"
        << QStringList{"EditComboBox(3,2,[])", "ComboClick(3,2,0,False)"};
    // An empty list raises EditComboBox but opens no control.
    QTest::newRow("empty list does not open") << int(tabulon::ComboType) << QStringList{} << "b" << QStringList{} << -1
                                              << "" << QStringList{"EditComboBox(3,2,[])"};
    // Free text: the caption stands in the box, whatever the entries; nothing is picked.
    QTest::newRow("combo text") << int(tabulon::ComboTextType) << abc << "free" << QStringList{"Combo2"} << 0 << "free"
                                << QStringList{"EditComboBox(3,2,[])"};
    // The free-text kind with no entries does not open either.
    QTest::newRow("combo text, empty list") << int(tabulon::ComboTextType) << QStringList{} << "free" << QStringList{}
                                            << -1 << "" << QStringList{"EditComboBox(3,2,[])"};
}

// The cell holds 7 with the row's caption. The log shows the argument of EditComboBox as "[]", the
// list the grid passes before the host fills it.
void TabulonEditorsTest::listEditorsOpen()
{
    QFETCH(int, kind);
    QFETCH(QStringList, entries);
    QFETCH(QString, caption);
    QFETCH(QStringList, shown);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    RecordingHost host;
    auto grid = editableGrid(host, kind);
    grid->SetValue(3, kEditCol, Variant(std::int32_t{7}), caption);
    giveEntries(host, entries);

    openEditor(host, *grid, 3);
    // openEditor forgot the events of its clicks: open once more to see them.
    grid->SetEdit(tabulon::NotEdit);
    clickCell(*grid, 3, kEditCol);
    QCOMPARE(eventLog(host), events);
    QCOMPARE(shownEditors(*grid), shown);
    QCOMPARE(grid->editorOpen(), !shown.isEmpty());
    if (shown.isEmpty())
        return;
    QComboBox* combo = kind == tabulon::ComboType ? grid->combo1() : grid->combo2();
    // The focus may be on the combo box or on a child of it, such as the free-text box's line
    // edit.
    QVERIFY(combo == focused() || combo->isAncestorOf(focused()));
    // The control holds exactly the host's entries.
    QCOMPARE(combo->count(), entries.size());
    QCOMPARE(combo->currentIndex(), index);
    QCOMPARE(combo->currentText(), text);
}

// A height of -1 stands for the control's own size-hint height, filled in by the test.
void TabulonEditorsTest::editorsStandOverTheirCell_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QRect>>("places"); // of the shown controls, in the order of shownEditors
    // Cell 3,2: left 60, top 44, 80 wide, 22 high.
    QTest::newRow("text") << int(tabulon::TextType) << QList<QRect>{QRect(61, 45, 79, 21)};
    QTest::newRow("multi-line") << int(tabulon::TextCoLfType) << QList<QRect>{QRect(61, 45, 79, 21)};
    QTest::newRow("numeric") << int(tabulon::NumericType) << QList<QRect>{QRect(61, 45, 79, 21)};
    // The text box is 57 wide and the button 22 wide, the row height, and the button starts at 61
    // + 57 = 118.
    QTest::newRow("button") << int(tabulon::TextButton) << QList<QRect>{QRect(61, 45, 57, 21), QRect(118, 45, 22, 21)};
    // Int(22 / 2 − 6.5) = 4; the list keeps its own height.
    QTest::newRow("list") << int(tabulon::ComboType) << QList<QRect>{QRect(60, 47, 80, -1)};
    // Same place as the list kind.
    QTest::newRow("combo text") << int(tabulon::ComboTextType) << QList<QRect>{QRect(60, 47, 80, -1)};
    // Int(80 / 2 − 6.5) + 1 = 34, Int(22 / 2 − 6.5) + 1 = 5.
    QTest::newRow("check") << int(tabulon::CheckType) << QList<QRect>{QRect(94, 49, 13, 13)};
    // Placed like a list, 22 pixels high.
    QTest::newRow("date") << int(tabulon::DateTimeType) << QList<QRect>{QRect(60, 47, 80, 22)};
}

// The cell's painted rectangle is checked first, so the expected places are measured from it.
void TabulonEditorsTest::editorsStandOverTheirCell()
{
    QFETCH(int, kind);
    QFETCH(QList<QRect>, places);
    RecordingHost host;
    auto grid = editableGrid(host, kind);
    giveEntries(host, {"A", "B"});
    openEditor(host, *grid, 3);
    QCOMPARE(paintedCell(*grid, 3, kEditCol), QRect(60, 44, 80, 22));
    const QStringList shown = shownEditors(*grid);
    QCOMPARE(shown.size(), places.size());
    for (int i = 0; i < shown.size(); ++i) {
        const QWidget* control = grid->findChild<QWidget*>(shown[i]);
        QRect expected = places[i];
        // Replaces the -1 marker with the control's size-hint height.
        if (expected.height() < 0)
            expected.setHeight(control->sizeHint().height());
        QCOMPARE(geometryOf(control), expected);
    }
}

// focusedAgain is whether the control takes the focus back once it is visible again; the two list
// kinds leave it on the grid.
void TabulonEditorsTest::editorsFollowVerticalScrolling_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("focusedAgain");
    QTest::newRow("text") << int(tabulon::TextType) << true;
    QTest::newRow("multi-line") << int(tabulon::TextCoLfType) << true;
    QTest::newRow("numeric") << int(tabulon::NumericType) << true;
    QTest::newRow("button") << int(tabulon::TextButton) << true;
    QTest::newRow("list") << int(tabulon::ComboType) << false;
    QTest::newRow("combo text") << int(tabulon::ComboTextType) << false;
    QTest::newRow("check") << int(tabulon::CheckType) << true;
    QTest::newRow("date") << int(tabulon::DateTimeType) << true;
}

// The grid has 40 rows in a 400 × 200 window, so row 5 can be scrolled out of view. The opened
// geometries are recorded to compare against after each move.
void TabulonEditorsTest::editorsFollowVerticalScrolling()
{
    QFETCH(int, kind);
    QFETCH(bool, focusedAgain);
    RecordingHost host;
    // Forty rows and a 200-pixel-high window.
    auto grid = editableGrid(host, kind, Variant::null(), Variant::null(), Variant::null(), 40, QSize(400, 200));
    giveEntries(host, {"A", "B"});
    openEditor(host, *grid, 5);
    const QStringList shown = shownEditors(*grid);
    QList<QRect> opened;
    for (const QString& name : shown)
        opened.append(grid->findChild<QWidget*>(name)->geometry());

    // Two rows down the edited row is the third one on the screen.
    grid->VScrollMove(1, 0);
    // Each single move shifts every control up by one row height.
    grid->VScrollMove(1, 0);
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(grid->findChild<QWidget*>(shown[i])->geometry(), opened[i].translated(0, -2 * kRowHeight));

    // Scrolled out of view: hidden, still open, the focus kept by the grid.
    grid->VScrollMove(3, 0);
    // The view is checked at position 7, with the edited row out of sight.
    QCOMPARE(grid->vScrollPos(), 7);
    QCOMPARE(shownEditors(*grid), QStringList{});
    QVERIFY(grid->editorOpen());
    QCOMPARE(focused(), grid.get());
    // The high 16 bits carry a position, 40 here; the row stays out of view.
    grid->VScrollMove(5 | (40 << 16), 0);
    QCOMPARE(shownEditors(*grid), QStringList{});

    // Back again: where it opened.
    grid->VScrollMove(5, 0);
    // The same controls reappear at their opening geometry.
    QCOMPARE(shownEditors(*grid), shown);
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(grid->findChild<QWidget*>(shown[i])->geometry(), opened[i]);
    // Every kind except the two lists takes the focus back; the lists leave it on the grid.
    QCOMPARE(focused() == grid.get(), !focusedAgain);
    QVERIFY(host.events.empty());
}

void TabulonEditorsTest::editorsFollowHorizontalScrolling_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("left"); // of the first shown control

    // Columns 300, 80 and 600 wide in a 400-pixel client: the edited column spans 300 to
    // 380 of the content.
    QTest::newRow("text, whole") << int(tabulon::TextType) << 0 << QStringList{"Text1"} << 301;
    // 301 − 379 = −78. At 380 only the cell's right edge is left, and the box hides.
    QTest::newRow("text, partly left") << int(tabulon::TextType) << 379 << QStringList{"Text1"} << -78;
    QTest::newRow("text, only its edge") << int(tabulon::TextType) << 380 << QStringList{} << 0;
    QTest::newRow("text, far") << int(tabulon::TextType) << 500 << QStringList{} << 0;
    // The list has no inset: 300 − 379 = −79.
    QTest::newRow("list, partly left") << int(tabulon::ComboType) << 379 << QStringList{"Combo1"} << -79;
    QTest::newRow("list, only its edge") << int(tabulon::ComboType) << 380 << QStringList{} << 0;
    // At scroll 360 the cell's left is −60. The box would end at −60 + 80 − 22 = −2 ≤ 0 and hides,
    // while the button stands at −2.
    QTest::newRow("button, whole") << int(tabulon::TextButton) << 0 << QStringList{"Text1", "Command1"} << 301;
    // The text box is gone (left + W − rowHeight ≤ 0) while the button still shows.
    QTest::newRow("button, only the button") << int(tabulon::TextButton) << 360 << QStringList{"Command1"} << -2;
    QTest::newRow("button, edge") << int(tabulon::TextButton) << 380 << QStringList{} << 0;
    QTest::newRow("date, partly left") << int(tabulon::DateTimeType) << 379 << QStringList{"TimeText1"} << -79;
    QTest::newRow("date, only its edge") << int(tabulon::DateTimeType) << 380 << QStringList{} << 0;
    // The check box sits at 300 + 34 = 334 and is 13 wide.
    QTest::newRow("check, whole") << int(tabulon::CheckType) << 0 << QStringList{"Check1"} << 334;
    // 334 − 346 = −12 leaves the box's last pixel at x 0; at 347 it would start at −13 and hides.
    QTest::newRow("check, its last pixel") << int(tabulon::CheckType) << 346 << QStringList{"Check1"} << -12;
    QTest::newRow("check, gone") << int(tabulon::CheckType) << 347 << QStringList{} << 0;
    // The cell is not painted at all: nothing shows in the corner of the grid.
    QTest::newRow("check, far") << int(tabulon::CheckType) << 500 << QStringList{} << 0;
}

// Columns 300, 80 and 600 wide in a 400-pixel client, with the edited column set to the row's kind
// and editing switched on. HScrollMove carries the target position in its high 16 bits, which
// hScrollPos reads back.
void TabulonEditorsTest::editorsFollowHorizontalScrolling()
{
    QFETCH(int, kind);
    QFETCH(int, scroll);
    QFETCH(QStringList, shown);
    QFETCH(int, left);
    RecordingHost host;
    auto grid = shownGrid(host, {300, 80, 600}, 6);
    grid->SetStyle(kEditCol, 80, tabulon::Left_Alignment, tabulon::CollStyle, true, kind);
    grid->setEdit(true);
    grid->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid.get()));
    giveEntries(host, {"A", "B"});
    openEditor(host, *grid, 3);
    // The expected positions assume a client exactly 400 pixels wide.
    QCOMPARE(grid->clientSize().width(), 400);

    grid->HScrollMove(5 | (scroll << 16), 0);
    QCOMPARE(grid->hScrollPos(), scroll);
    QCOMPARE(shownEditors(*grid), shown);
    if (!shown.isEmpty())
        QCOMPARE(grid->findChild<QWidget*>(shown.first())->x(), left);
    QVERIFY(grid->editorOpen());

    // Back to the start: every control where it opened.
    grid->HScrollMove(5, 0);
    // Back at the start, the button kind shows both its controls again and every other kind shows
    // one.
    QCOMPARE(shownEditors(*grid).size(), kind == tabulon::TextButton ? 2 : 1);
}

// SetEdit returns false in every call here, even when an editor opens, so the test reads
// editorOpen and editRow instead.
void TabulonEditorsTest::setEditRules()
{
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::TextType);

    // Nothing without a selected cell.
    QCOMPARE(grid->SetEdit(tabulon::TextType, Variant("x")), false);
    QVERIFY(!grid->editorOpen());
    QCOMPARE(grid->editRow(), 0);

    // SetEdit looks neither at Edit nor at header rows.
    grid->setEdit(false);
    // Row 1 is selected directly, with Edit switched off.
    grid->setSelectItem(1);
    grid->setSelectCol(kEditCol);
    // p3 = 1 aligns the text right, as it does for the text rows of textEditorsOpenOnTheCell.
    QCOMPARE(grid->SetEdit(tabulon::TextType, Variant("head"), Variant::null(), Variant(std::int32_t{1})), false);
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editRow(), 1);
    QCOMPARE(grid->text1()->text(), "head");
    QCOMPARE(int(grid->text1()->alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));

    // A kind the grid does not have changes nothing, not even the edited cell.
    grid->setSelectItem(4);
    // The selected row has moved to 4, but an unknown kind leaves the editor, its kind and editRow
    // 1 unchanged.
    QCOMPARE(grid->SetEdit(99, Variant("x")), false);
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editorKind(), int(tabulon::TextType));
    QCOMPARE(grid->editRow(), 1);
    QCOMPARE(shownEditors(*grid), QStringList{"Text1"});

    // NotEdit closes without storing or raising anything.
    typeText(QStringLiteral("typed"));
    // The typed text is dropped: row 1 keeps its value. editRow becomes 4, the selected row.
    QCOMPARE(grid->SetEdit(tabulon::NotEdit), false);
    QVERIFY(!grid->editorOpen());
    QCOMPARE(grid->editorKind(), int(tabulon::NotEdit));
    QCOMPARE(grid->editRow(), 4);
    QCOMPARE(shownEditors(*grid), QStringList{});
    QCOMPARE(grid->GetValue(1, kEditCol).toText(), "1,2");
    QVERIFY(host.events.empty());
    QCOMPARE(focused(), grid.get());
}

// Opening a second kind replaces the first editor's controls, and the focus goes to the new one.
void TabulonEditorsTest::anotherKindClosesTheFirst()
{
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::TextButton);
    openEditor(host, *grid, 3);
    QCOMPARE(shownEditors(*grid), (QStringList{"Text1", "Command1"}));
    // Opened by SetEdit on the same cell, with no event.
    grid->SetEdit(tabulon::CheckType, Variant("1"));
    QCOMPARE(shownEditors(*grid), QStringList{"Check1"});
    QCOMPARE(grid->editorKind(), int(tabulon::CheckType));
    QCOMPARE(focused(), grid->check1());
    // A list that cannot open closes the open editor all the same.
    grid->SetEdit(tabulon::ComboType, list({}));
    // The empty list opens nothing but still records ComboType as the kind.
    QCOMPARE(shownEditors(*grid), QStringList{});
    QVERIFY(!grid->editorOpen());
    QCOMPARE(grid->editorKind(), int(tabulon::ComboType));
    QVERIFY(host.events.empty());
}

// A limit of 3 on text that is already 6 long. The existing text stays, nothing can be added at
// the end, and after four Backspaces "ab" accepts only one more character.
void TabulonEditorsTest::lengthLimitsTypingOnly()
{
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::TextType, Variant(std::int32_t{3}));
    grid->SetValue(3, kEditCol, Variant("abcdef"));
    openEditor(host, *grid, 3);
    QCOMPARE(grid->text1()->text(), "abcdef");
    pressKey(Qt::Key_End);
    typeText(QStringLiteral("g"));
    QCOMPARE(grid->text1()->text(), "abcdef");
    for (int i = 0; i < 4; ++i)
        pressKey(Qt::Key_Backspace);
    QCOMPARE(grid->text1()->text(), "ab");
    typeText(QStringLiteral("xyz"));
    QCOMPARE(grid->text1()->text(), "abx");
    // A paste keeps what fits.
    pressKey(Qt::Key_Backspace);
    // Pasting "12345" after "ab" keeps only "1", to reach 3.
    QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid->text1()->text(), "ab1");

    // The numeric editor keeps the text editor's last limit.
    pressKey(Qt::Key_Escape);
    // Opens with "1"; of "2345", only "23" fit under the limit of 3.
    grid->SetEdit(tabulon::NumericType, Variant(std::int32_t{1}));
    QCOMPARE(grid->text1()->text(), "1");
    pressKey(Qt::Key_End);
    typeText(QStringLiteral("2345"));
    QCOMPARE(grid->text1()->text(), "123");

    // The multi-line editor has its own.
    grid->SetEdit(tabulon::TextCoLfType, Variant("long text"), Variant(std::int32_t{4}));
    // p2 = 4 limits the multi-line editor. "long text" is 9 long, so "!" is refused; "ab" takes
    // only "cd".
    QCOMPARE(grid->text2()->toPlainText(), "long text");
    pressKey(Qt::Key_End, Qt::ControlModifier);
    typeText(QStringLiteral("!"));
    QCOMPARE(grid->text2()->toPlainText(), "long text");
    grid->SetEdit(tabulon::TextCoLfType, Variant("ab"), Variant(std::int32_t{4}));
    pressKey(Qt::Key_End, Qt::ControlModifier);
    typeText(QStringLiteral("cdef"));
    QCOMPARE(grid->text2()->toPlainText(), "abcd");
}

// caret is where the cursor is put before typing; -1 leaves the opened text wholly selected, so
// typing replaces it.
void TabulonEditorsTest::numericCharacters_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<int>("caret"); // -1: the text as it opened, all selected
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    // Digits are always accepted when there is room before the decimals.
    QTest::newRow("digits") << 0 << number(12) << 2 << "345"
                            << "12345";
    // With no decimals, the point is refused.
    QTest::newRow("no point without decimals") << 0 << number(12) << 2 << "."
                                               << "12";
    QTest::newRow("no minus sign") << 0 << number(12) << 0 << "-"
                                   << "12";
    // Letters, spaces and "+" are all refused.
    QTest::newRow("no letters") << 0 << number(12) << 2 << "a e+"
                                << "12";
    QTest::newRow("typing replaces the selection") << 0 << number(12) << -1 << "7"
                                                   << "7";
    // Caret 4 is the end of "3.00", whose two decimals are already full, so the digit is refused.
    QTest::newRow("3.00: no digit at the end") << 2 << number(3) << 4 << "5"
                                               << "3.00";
    // Caret 1 is before the point, so the digit goes into the integer part: "34.00".
    QTest::newRow("3.00: digits before the point") << 2 << number(3) << 1 << "4"
                                                   << "34.00";
    QTest::newRow("3.00: no second point") << 2 << number(3) << 1 << "."
                                           << "3.00";
    // The minus sign is refused even at the very start.
    QTest::newRow("3.00: no minus sign") << 2 << number(3) << 0 << "-"
                                         << "3.00";
    // Replacing the selection with "4.56" under one decimal keeps "4.5"; the second decimal digit
    // is refused.
    QTest::newRow("one decimal") << 1 << number(4) << -1 << "4.56"
                                 << "4.5";
    QTest::newRow("three decimals") << 3 << number(4) << -1 << "4.1234"
                                    << "4.123";
    // The typed point is accepted once, and the decimals stop after two: "12.34".
    QTest::newRow("a point into a text without one") << 2 << number(3) << -1 << "12.345"
                                                     << "12.34";
}

// Opens the numeric editor with the row's decimals as p4. The caret is moved only when the row
// asks for it, then the characters are typed one by one.
void TabulonEditorsTest::numericCharacters()
{
    QFETCH(int, decimals);
    QFETCH(Variant, value);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::NumericType, Variant::null(), Variant::null(), Variant(decimals));
    grid->SetValue(3, kEditCol, value);
    openEditor(host, *grid, 3);
    if (caret >= 0)
        grid->text1()->setCursorPosition(caret);
    typeText(typed);
    QCOMPARE(grid->text1()->text(), text);
}

// A default numeric editor. At 11 digits, Enter, Escape, Home and Delete change nothing and the
// editor stays open. Characters and Backspace still work, and once Backspace brings the text to 10
// digits, Enter commits again.
void TabulonEditorsTest::overlongNumberTakesNoKeys()
{
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::NumericType);
    openEditor(host, *grid, 3);
    // Ctrl+V types a character the filter drops: nothing is pasted.
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    // Ctrl+V pastes nothing into the numeric editor.
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid->text1()->text(), "");
    typeText(QStringLiteral("12345678901"));
    // Eleven digits are accepted by typing.
    QCOMPARE(grid->text1()->text(), "12345678901");
    // Enter, Escape, Delete and the cursor keys do nothing; characters and Backspace do.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Home, Qt::Key_Delete})
        pressKey(key);
    QVERIFY(grid->editorOpen());
    // Home did not move the caret, which stays after the eleventh digit.
    QCOMPARE(grid->text1()->cursorPosition(), 11);
    QCOMPARE(grid->text1()->text(), "12345678901");
    typeText(QStringLiteral("2x"));
    // Of "2x" only the digit is added.
    QCOMPARE(grid->text1()->text(), "123456789012");
    QVERIFY(host.events.empty());
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Backspace);
    QCOMPARE(grid->text1()->text(), "1234567890");
    pressKey(Qt::Key_Return);
    QVERIFY(!grid->editorOpen());
    // The ten-digit text commits as usual.
    QCOMPARE(eventLog(host), QStringList{"EditOver(3,2,1234567890)"});
    QCOMPARE(grid->GetValue(3, kEditCol).toText(), "1234567890");
}

QTEST_MAIN(TabulonEditorsTest)
#include "tst_tabuloneditors.moc"
