// Committing and cancelling the grid's in-place editors: what each kind stores, the events
// of the three ways to commit in their order, the numeric messages, cancelled RowChange
// and ComboClick, the button's host event, and hosts that clear the grid inside events.
#include "editorfixture.h"

#include "controls/datetime/timetext.h"
#include "controls/picturebutton/picturebutton.h"
#include "platform/locale.h"
#include "tests/support/scriptedresponder.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHBoxLayout>
#include <QRegularExpression>

using platform::DispId;
using platform::Variant;
using tabulon::GDIPlusClass;
using tabulon::Tabulon;
namespace eventid = tabulon::eventid;

namespace {

// An editable grid (editableGrid) on a form, beside a line edit the focus can leave to.
struct Form {
    // Owns the grid and the line edit as child widgets, so destroying the Form destroys both.
    QWidget window;
    // Not owned here; the window deletes it. Tests give it the focus when the focus must leave the
    // grid without leaving the form.
    QLineEdit* other = nullptr;
    // Not owned here either: gridOnForm releases it from the fixture's unique_ptr and reparents it
    // to the window.
    Tabulon* grid = nullptr;
};

// Builds the form, shows it and waits until it is active, aborting the whole run if it never
// becomes active. Focus-in and focus-out reach widgets only in an active window, so every case
// that moves the focus between the grid and the line edit depends on this wait. The parameters p2,
// p3 and p4 pass unchanged to editableGrid. The event log is emptied last, so it holds only what
// the calling test does.
std::unique_ptr<Form> gridOnForm(RecordingHost& host, int kind, const Variant& p2 = Variant::null(),
                                 const Variant& p3 = Variant::null(), const Variant& p4 = Variant::null())
{
    auto form = std::make_unique<Form>();
    auto* layout = new QHBoxLayout(&form->window);
    layout->setContentsMargins(0, 0, 0, 0);
    // release() ends the unique_ptr's ownership before setParent gives it to the window, so the
    // grid is never owned twice.
    form->grid = editableGrid(host, kind, p2, p3, p4).release();
    form->grid->setParent(&form->window);
    // Stretch 1 gives the grid all the width the line edit does not need at its size hint.
    layout->addWidget(form->grid, 1);
    form->other = new QLineEdit(&form->window);
    layout->addWidget(form->other);
    form->window.resize(560, 300);
    form->window.show();
    form->window.activateWindow();
    if (!QTest::qWaitForWindowActive(&form->window))
        qFatal("the form did not become active");
    // The log is cleared right after this repaint, so nothing from building, showing or first
    // painting the grid reaches the test's comparisons.
    form->grid->Refresh();
    host.events.clear();
    return form;
}

// Plays keys on the focused widget: plain characters are typed, {Name} presses a key.
void play(const QString& script)
{
    // A name missing from this table makes keys.value return a value-initialised pair, so pressKey
    // receives key code 0 with no modifiers.
    static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {QStringLiteral("Enter"), {Qt::Key_Return, Qt::NoModifier}},
        {QStringLiteral("Shift+Enter"), {Qt::Key_Return, Qt::ShiftModifier}},
        {QStringLiteral("Escape"), {Qt::Key_Escape, Qt::NoModifier}},
        {QStringLiteral("Down"), {Qt::Key_Down, Qt::NoModifier}},
        {QStringLiteral("Space"), {Qt::Key_Space, Qt::NoModifier}},
        {QStringLiteral("Backspace"), {Qt::Key_Backspace, Qt::NoModifier}},
    };
    // The first branch captures a braced name in group 1; the second captures a run of other
    // characters in group 2. For example, "a{Enter}b{Shift+Enter}" yields "a", Enter, "b" and
    // Shift+Enter, in that order. A "{" with no closing brace matches neither branch and is
    // skipped, and what follows it is typed.
    static const QRegularExpression token(QStringLiteral("\\{([^}]+)\\}|([^{]+)"));
    for (const QRegularExpressionMatch& m : token.globalMatch(script)) {
        // Group 2 is empty only when the braced branch matched.
        if (m.captured(2).isEmpty()) {
            const auto key = keys.value(m.captured(1));
            pressKey(key.first, key.second);
        } else {
            typeText(m.captured(2));
        }
    }
}

// Replaces any earlier reply. Only EditComboBox is answered, by filling its third argument with
// the three entries A, B and C. Every other event is left as the grid raised it.
void entriesABC(RecordingHost& host)
{
    host.reply = [](DispId id, std::vector<Variant>& args) {
        if (id == eventid::EditComboBox)
            args[2] = Variant(QStringList{"A", "B", "C"});
    };
}

// The current cell and the public selected cell.
QString cells(const Tabulon& grid)
{
    // For example, "current 3,2 select 3,2" after a commit that leaves the edited cell in place.
    return QStringLiteral("current %1,%2 select %3,%4")
        .arg(grid.currentRow())
        .arg(grid.currentCol())
        .arg(grid.SelectItem())
        .arg(grid.SelectCol());
}

} // namespace

// QtTest runs these slots in declaration order. Each *_data slot supplies the rows of the slot
// with the same name, which reads them with QFETCH.
class TabulonEditingTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test slot, so every case and every expected message below runs under
    // this locale.
    void initTestCase() { platform::installChineseLocale(); }
    void enterStoresTheResult_data();
    void enterStoresTheResult();
    void tickedCheckPaintsTicked();
    void dateEditorCommitsItsBox_data();
    void dateEditorCommitsItsBox();
    void dateCalendarKeepsTheEditorOpen();
    void threeWaysToCommit_data();
    void threeWaysToCommit();
    void editFalseStoresNothing();
    void escapeCancels_data();
    void escapeCancels();
    void numericMessages_data();
    void numericMessages();
    void rowChangeCancelledDuringACommit();
    void comboClickCancelled_data();
    void comboClickCancelled();
    void buttonClick();
    void leavingForAWindowOfTheGrid();
    void hostClearsTheGridInsideEvents_data();
    void hostClearsTheGridInsideEvents();
};

// p4 is the fourth editor parameter. The test fixes p2 at 500 and p3 at 0 for every kind. The
// "stored" column is checked for its Variant type as well as its value, and "events" is the whole
// event log of the commit.
void TabulonEditingTest::enterStoresTheResult_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Variant>("p4");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Variant>("stored");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("events");

    const Variant none = Variant::null();
    // Typing replaces the whole old text, so "new" is what is stored and reported.
    QTest::newRow("text") << int(tabulon::TextType) << none << Variant("old") << "new{Enter}" << Variant("new") << "new"
                          << QStringList{"EditOver(3,2,new)"};
    // A numeric editor opened on "0" with p4 set to 1. The fraction is kept as typed, because
    // 499.9 is stored as the text "499.9".
    QTest::newRow("numeric 499.9") << int(tabulon::NumericType) << Variant(std::int32_t{1}) << Variant("0")
                                   << "499.9{Enter}" << Variant("499.9") << "499.9"
                                   << QStringList{"EditOver(3,2,499.9)"};
    // Its integer part 500 is not above the largest value.
    QTest::newRow("numeric 500.7") << int(tabulon::NumericType) << Variant(std::int32_t{1}) << Variant("0")
                                   << "500.7{Enter}" << Variant("500.7") << "500.7"
                                   << QStringList{"EditOver(3,2,500.7)"};
    // In the multi-line editor, Enter adds a line break and Shift+Enter commits, so the script
    // stores the two lines "a" and "b".
    QTest::newRow("multi-line") << int(tabulon::TextCoLfType) << none << Variant("old") << "a{Enter}b{Shift+Enter}"
                                << Variant("a\nb") << "a\nb" << QStringList{"EditOver(3,2,a\nb)"};
    QTest::newRow("button") << int(tabulon::TextButton) << none << Variant("old") << "q{Enter}" << Variant("q") << "q"
                            << QStringList{"EditOver(3,2,q)"};
    // Down moves the list to index 2, "C". The stored value is that index as a 16-bit integer,
    // while the caption takes the entry's text. ComboClick is raised before EditOver.
    QTest::newRow("list") << int(tabulon::ComboType) << none << Variant("b") << "{Down}{Enter}"
                          << Variant(std::int16_t{2}) << "C"
                          << QStringList{"ComboClick(3,2,2,False)", "EditOver(3,2,2)"};
    // The typed characters follow the existing "B" instead of replacing it, giving "Bzz". The
    // free-text kind stores text, not an index.
    QTest::newRow("combo text") << int(tabulon::ComboTextType) << none << Variant("B") << "zz{Enter}" << Variant("Bzz")
                                << "Bzz" << QStringList{"EditOver(3,2,Bzz)"};
    // The free-text list reports the picked text "B" in ComboClick, where the list kind reports an
    // index.
    QTest::newRow("combo text, picked") << int(tabulon::ComboTextType) << none << Variant("A") << "{Down}{Enter}"
                                        << Variant("B") << "B"
                                        << QStringList{"ComboClick(3,2,B,False)", "EditOver(3,2,B)"};
    // Space toggles the box, and the result is stored as a 16-bit integer: 1 when ticked, 0 when
    // unticked. The second row starts from "√", which opens ticked, so Space unticks it.
    QTest::newRow("check ticked") << int(tabulon::CheckType) << none << Variant(std::int32_t{0}) << "{Space}{Enter}"
                                  << Variant(std::int16_t{1}) << "1" << QStringList{"EditOver(3,2,1)"};
    QTest::newRow("check unticked") << int(tabulon::CheckType) << none << Variant("√") << "{Space}{Enter}"
                                    << Variant(std::int16_t{0}) << "0" << QStringList{"EditOver(3,2,0)"};
}

// The entries are installed after SetValue and before openEditor, so the list kinds receive them
// when EditComboBox is raised on opening. After the commit, the focus must be back on the grid
// itself and no editor may remain shown.
void TabulonEditingTest::enterStoresTheResult()
{
    QFETCH(int, kind);
    QFETCH(Variant, p4);
    QFETCH(Variant, value);
    QFETCH(QString, keys);
    QFETCH(Variant, stored);
    QFETCH(QString, caption);
    QFETCH(QStringList, events);
    RecordingHost host;
    auto grid = editableGrid(host, kind, Variant(std::int32_t{500}), Variant(std::int32_t{0}), p4);
    grid->SetValue(3, kEditCol, value);
    entriesABC(host);
    openEditor(host, *grid, 3);
    play(keys);
    QVERIFY(!grid->editorOpen());
    QCOMPARE(shownEditors(*grid), QStringList{});
    QCOMPARE(focused(), grid.get());
    QCOMPARE(eventLog(host), events);
    // Comparing the types separately catches, for example, a list commit that stored a 32-bit 2 or
    // the text "2" instead of the 16-bit index.
    QCOMPARE(grid->GetValue(3, kEditCol).type(), stored.type());
    QVERIFY(grid->GetValue(3, kEditCol).sameAs(stored));
    QCOMPARE(grid->table().caption(3, kEditCol), caption);
    // EditOver reports what was stored.
    QVERIFY(host.events.back().args[2].sameAs(stored));
}

// Checks the pixels of the check cell after a commit: they must change, and they must equal a
// ticked box drawn on its own.
void TabulonEditingTest::tickedCheckPaintsTicked()
{
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::CheckType);
    grid->SetValue(3, kEditCol, Variant(std::int32_t{0}));
    openEditor(host, *grid, 3);
    // The glyph centred in the 80 × 22 cell at 60, 44: offsets 34 and 4, rounded to even.
    const QRect glyph(94, 48, GDIPlusClass::kCheckBoxSize, GDIPlusClass::kCheckBoxSize);
    // Captured before the toggle, so the first comparison proves the commit repainted the cell.
    const QImage unticked = grid->mainSurface().image().copy(glyph);
    play(QStringLiteral("{Space}{Enter}"));
    const QImage ticked = grid->mainSurface().image().copy(glyph);
    QVERIFY(ticked != unticked);

    // Draws a ticked box at the origin of a scene the size of the glyph, on the grid's selection
    // back colour. The grid's pixels are then compared with it after converting it to the same
    // image format.
    GDIPlusClass reference;
    reference.setBackColor(grid->BackColorSelect());
    reference.CreateScene(nullptr, glyph.width(), glyph.height(), 24);
    reference.DrawCheckBox(QPoint(0, 0), true);
    QCOMPARE(ticked, reference.image().convertToFormat(ticked.format()));
}

// The stored text always follows the column's pattern "yyyy-MM-dd", whatever the typed text looks
// like.
void TabulonEditingTest::dateEditorCommitsItsBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a typed date") << "2025-12-31"
                                  << "2025-12-31";
    // The same date written with slashes and no leading zeros is normalised to zero-padded form.
    QTest::newRow("written otherwise") << "2025/1/2"
                                       << "2025-01-02";
    // Text that is no date gives way to the field's value.
    QTest::newRow("no date") << "tomorrow"
                             << "2024-03-05";
}

// Only the date editor's box is used here: the calendar is never opened.
void TabulonEditingTest::dateEditorCommitsItsBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::DateTimeType, Variant("yyyy-MM-dd"));
    grid->SetValue(3, kEditCol, Variant("2024/3/5"));
    openEditor(host, *grid, 3);
    // The cell's "2024/3/5" opens reformatted to the pattern and wholly selected, so the typed
    // text replaces it.
    QCOMPARE(grid->timeText1()->box()->selectedText(), "2024-03-05");
    typeText(typed);
    pressKey(Qt::Key_Return);
    QCOMPARE(eventLog(host), QStringList{QStringLiteral("EditOver(3,2,%1)").arg(stored)});
    QCOMPARE(grid->GetValue(3, kEditCol).toText(), stored);
    QVERIFY(!grid->editorOpen());
    QCOMPARE(shownEditors(*grid), QStringList{});
    // The key ended with the editor: the grid did not take it as its own Enter.
    QCOMPARE(focused(), grid.get());
    QCOMPARE(cells(*grid), "current 3,2 select 3,2");
    // Exactly one event: the Enter that closed the editor raised nothing further in the grid.
    QCOMPARE(host.events.size(), std::size_t{1});
}

// The callback runs while the calendar is shown as a modal window. It records whether the grid
// counts itself busy, moves activation to the calendar, and closes the calendar to end the modal
// loop. The test then checks that losing the focus to the calendar neither committed nor closed
// the editor.
void TabulonEditingTest::dateCalendarKeepsTheEditorOpen()
{
    RecordingHost host;
    auto form = gridOnForm(host, tabulon::DateTimeType, Variant("yyyy-MM-dd"));
    Tabulon& grid = *form->grid;
    grid.SetValue(3, kEditCol, Variant("2024/3/5"));
    openEditor(host, grid, 3);

    bool busyWhileOpen = false;
    bool focusLeftTheForm = false;
    whenModalShown([&](QWidget* calendar) {
        busyWhileOpen = grid.popupBusy();
        calendar->activateWindow();
        // qWaitFor polls until the calendar is the active window or the wait times out, so
        // focusLeftTheForm can be true only if activation really moved.
        const bool active = QTest::qWaitFor([&] { return QApplication::activeWindow() == calendar; });
        focusLeftTheForm = active && !form->window.isAncestorOf(QApplication::focusWidget());
        calendar->close();
    });
    // The calendar opens from a click at the centre of the drop-down button's picture box.
    QWidget* button = grid.timeText1()->dropDownButton()->pictureBox();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QVERIFY(busyWhileOpen);
    QVERIFY(focusLeftTheForm);
    QVERIFY(!grid.popupBusy());
    QVERIFY(grid.editorOpen());
    // No event at all: the calendar's focus did not commit the editor.
    QVERIFY(host.events.empty());

    // Back in the form, the keys go to the editor again.
    form->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form->window));
    QVERIFY(grid.timeText1()->isAncestorOf(focused()));
    pressKey(Qt::Key_Return);
    // The box was never changed, so the commit stores the original date in its reformatted form.
    QCOMPARE(eventLog(host), QStringList{"EditOver(3,2,2024-03-05)"});
}

// The way column takes one of "key", "press r,c", "press outside" or "leave". keyEventInside is
// what IsKeyEvent must return inside EditOver: true only for the Enter row. The after column is
// the cells() text once the commit is done.
void TabulonEditingTest::threeWaysToCommit_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("keyEventInside");
    QTest::addColumn<QString>("after");

    QTest::newRow("Enter") << "key" << QStringList{"EditOver(3,2,new)"} << true << "current 3,2 select 3,2";
    // The press commits; its release then makes the pressed cell current.
    QTest::newRow("press on another row")
        << "press 5,1" << QStringList{"RowChange(5,False)", "EditOver(3,2,new)"} << false << "current 5,1 select 5,1";
    // A press on another cell of the edited row commits without RowChange, then moves the current
    // cell to 3,3.
    QTest::newRow("press in the same row")
        << "press 3,3" << QStringList{"EditOver(3,2,new)"} << false << "current 3,3 select 3,3";
    // A press that lands on no cell still commits, and it leaves both the current and the selected
    // cell at 0,0.
    QTest::newRow("press outside every cell")
        << "press outside" << QStringList{"EditOver(3,2,new)"} << false << "current 0,0 select 0,0";
    // Moving the focus to the line edit commits and leaves the edited cell current.
    QTest::newRow("focus leaving") << "leave" << QStringList{"EditOver(3,2,new)"} << false << "current 3,2 select 3,2";
}

// The reply is installed after typing, so it sees only the events of the commit itself.
void TabulonEditingTest::threeWaysToCommit()
{
    QFETCH(QString, way);
    QFETCH(QStringList, events);
    QFETCH(bool, keyEventInside);
    QFETCH(QString, after);
    RecordingHost host;
    auto form = gridOnForm(host, tabulon::TextType);
    Tabulon& grid = *form->grid;
    openEditor(host, grid, 3);
    typeText(QStringLiteral("new"));

    // Stays empty if EditOver is never raised, so that case fails the comparison instead of
    // matching false.
    std::optional<bool> keyEventDuringEditOver;
    QString storedAtRowChange;
    host.reply = [&](DispId id, std::vector<Variant>&) {
        if (id == eventid::EditOver)
            keyEventDuringEditOver = grid.IsKeyEvent();
        if (id == eventid::RowChange)
            storedAtRowChange = grid.GetValue(3, kEditCol).toText();
    };
    if (way == u"key") {
        pressKey(Qt::Key_Return);
    } else if (way == u"leave") {
        form->other->setFocus();
        QCOMPARE(focused(), form->other);
    } else if (way == u"press outside") {
        // A point the test treats as lying below every cell of the grid.
        clickAt(grid, QPoint(100, 280));
    } else {
        // mid(6) drops the six characters of "press ", so "press 5,1" gives row 5 and column 1.
        const QStringList cell = way.mid(6).split(u',');
        clickCell(grid, cell[0].toInt(), cell[1].toInt());
    }
    QCOMPARE(eventLog(host), events);
    QCOMPARE(keyEventDuringEditOver, std::optional<bool>(keyEventInside));
    // IsKeyEvent is true only during a key commit and is reset once it ends.
    QVERIFY(!grid.IsKeyEvent());
    // RowChange comes before EditOver in the log, yet the cell already holds "new" when RowChange
    // is raised.
    if (events.first().startsWith(u"RowChange"))
        QCOMPARE(storedAtRowChange, "new");
    QCOMPARE(grid.GetValue(3, kEditCol).toText(), "new");
    QVERIFY(!grid.editorOpen());
    QCOMPARE(cells(grid), after);
    // Only a press outside every cell also resets editRow to 0.
    if (way == u"press outside")
        QCOMPARE(grid.editRow(), 0);
}

// With Edit false, the click selects the cell without opening an editor. SetEdit then opens the
// text editor with "abc" directly. The commit still raises EditOver with the typed text, but the
// cell keeps its original text "3,2".
void TabulonEditingTest::editFalseStoresNothing()
{
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::TextType);
    grid->setEdit(false);
    clickCell(*grid, 3, kEditCol);
    // Drops the click's own events, so the log holds only the commit.
    host.events.clear();
    grid->SetEdit(tabulon::TextType, Variant("abc"));
    QCOMPARE(grid->text1()->text(), "abc");
    play(QStringLiteral("x{Enter}"));
    QCOMPARE(eventLog(host), QStringList{"EditOver(3,2,x)"});
    QCOMPARE(grid->GetValue(3, kEditCol).toText(), "3,2");
    QVERIFY(!grid->editorOpen());
}

// Every script changes the editor before Escape, so the test checks that a real change is thrown
// away. In the multi-line row, Enter only adds a line and does not commit.
void TabulonEditingTest::escapeCancels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("keys");
    QTest::newRow("text") << int(tabulon::TextType) << "new{Escape}";
    QTest::newRow("multi-line") << int(tabulon::TextCoLfType) << "new{Enter}x{Escape}";
    QTest::newRow("numeric") << int(tabulon::NumericType) << "12{Escape}";
    QTest::newRow("button") << int(tabulon::TextButton) << "new{Escape}";
    QTest::newRow("list") << int(tabulon::ComboType) << "{Escape}";
    QTest::newRow("combo text") << int(tabulon::ComboTextType) << "new{Escape}";
    QTest::newRow("check") << int(tabulon::CheckType) << "{Space}{Escape}";
    QTest::newRow("date") << int(tabulon::DateTimeType) << "2025{Escape}";
}

// The check on shown proves an editor really opened; it would fail, for example, for a list
// without entries. The log is cleared after that check, so the opening events of the list kinds
// are not counted.
void TabulonEditingTest::escapeCancels()
{
    QFETCH(int, kind);
    QFETCH(QString, keys);
    RecordingHost host;
    auto grid = editableGrid(host, kind);
    entriesABC(host);
    openEditor(host, *grid, 3);
    const QStringList shown = shownEditors(*grid);
    QVERIFY(!shown.isEmpty());
    host.events.clear();
    play(keys);
    QVERIFY(host.events.empty());
    QVERIFY(!grid->editorOpen());
    QCOMPARE(shownEditors(*grid), QStringList{});
    QCOMPARE(focused(), grid.get());
    QCOMPARE(grid->GetValue(3, kEditCol).toText(), "3,2");
    QCOMPARE(cells(*grid), "current 3,2 select 3,2");
}

// smallest is passed as p3, next to the largest value of 500 as p2. holdAfter is whether
// holdRepaint is still on once the message has been shown.
void TabulonEditingTest::numericMessages_data()
{
    QTest::addColumn<int>("smallest");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("holdAfter");

    // The message for a number above the largest value. It contains the 500 the test passes as p2.
    const QString above =
        QStringLiteral("该参数的最大限定范围为 500，而您输入的数字超出了这个范围，不能保存，请您确定。");
    // Both 501 rows exceed the largest value, one committed with Enter and one with a press.
    QTest::newRow("501 by Enter") << 0 << "501"
                                  << "key" << above << true;
    QTest::newRow("below the smallest") << 10 << "5"
                                        << "key"
                                        << QStringLiteral("该参数的最小限定范围为 10，而您输入的数字超出了这个范围，"
                                                          "不能保存，请您确定。")
                                        << true;
    // Nothing typed, so the editor holds no number and shows the third message.
    QTest::newRow("no number") << 0 << ""
                               << "key" << QStringLiteral("您输入的信息不是数字类型，不能保存，请您确定。") << true;
    // A press on another row raises the same message as Enter, and the current cell stays 3,2.
    QTest::newRow("501 by a press") << 0 << "501"
                                    << "press" << above << true;
    // The editor takes the focus back after the message: the focus entering the control
    // ends the hold at once.
    QTest::newRow("501 on leaving") << 0 << "501"
                                    << "leave" << above << false;
}

// The ScriptedResponder is created before the grid and collects every message box. The cell holds
// the text "text", which opens the numeric editor empty, so the editor's whole text is the typed
// text. After the message, the typed text is selected again in the editor.
void TabulonEditingTest::numericMessages()
{
    QFETCH(int, smallest);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(QString, message);
    QFETCH(bool, holdAfter);
    ScriptedResponder responder;
    RecordingHost host;
    auto form = gridOnForm(host, tabulon::NumericType, Variant(std::int32_t{500}), Variant(smallest));
    Tabulon& grid = *form->grid;
    grid.SetValue(3, kEditCol, Variant("text"));
    openEditor(host, grid, 3);
    typeText(typed);

    if (way == u"key")
        pressKey(Qt::Key_Return);
    else if (way == u"press")
        clickCell(grid, 5, 1);
    else
        form->other->setFocus();
    // Exactly one message and no event for each way: the failed check stops the commit, and the
    // editor stays open on the same cell.
    QCOMPARE(responder.messages.size(), 1);
    QCOMPARE(responder.messages[0].text, message);
    QCOMPARE(responder.messages[0].title, "提示");
    QCOMPARE(responder.messages[0].icon, platform::MessageIcon::Information);
    QVERIFY(host.events.empty());
    QVERIFY(grid.editorOpen());
    QCOMPARE(focused(), grid.text1());
    QCOMPARE(grid.text1()->selectedText(), typed);
    QCOMPARE(grid.currentRow(), 3);
    QCOMPARE(grid.currentCol(), kEditCol);
    QCOMPARE(grid.holdRepaint(), holdAfter);

    // While the hold lasts the focus leaving commits nothing; entering again ends it.
    if (holdAfter) {
        // Leaving during the hold raises neither an event nor a second message.
        form->other->setFocus();
        QVERIFY(host.events.empty());
        QCOMPARE(responder.messages.size(), 1);
        // Returning the focus to the editor ends the hold.
        grid.text1()->setFocus();
        QVERIFY(!grid.holdRepaint());
    }
    // 20 lies within both ranges used here (0 to 500 and 10 to 500), so Enter commits with no
    // further message.
    grid.text1()->setText(QStringLiteral("20"));
    pressKey(Qt::Key_Return);
    QCOMPARE(eventLog(host), QStringList{"EditOver(3,2,20)"});
    QCOMPARE(responder.messages.size(), 1);
}

// The reply cancels RowChange by setting its second argument to true. The press on row 5 then
// raises only RowChange: no EditOver is raised and nothing closes.
void TabulonEditingTest::rowChangeCancelledDuringACommit()
{
    RecordingHost host;
    auto grid = editableGrid(host, tabulon::TextType);
    openEditor(host, *grid, 3);
    typeText(QStringLiteral("new"));
    // Only RowChange is answered.
    host.reply = [](DispId id, std::vector<Variant>& args) {
        if (id == eventid::RowChange)
            args[1] = Variant(true);
    };
    clickCell(*grid, 5, 1);
    QCOMPARE(eventLog(host), QStringList{"RowChange(5,False)"});
    // The new value is in the cell, the editor stays open and the edited cell is current.
    QCOMPARE(grid->GetValue(3, kEditCol).toText(), "new");
    QVERIFY(grid->editorOpen());
    QCOMPARE(shownEditors(*grid), QStringList{"Text1"});
    QCOMPARE(cells(*grid), "current 3,2 select 3,2");
    QCOMPARE(selectedRows(*grid), QList<int>{3});

    // With the reply removed, "!" is appended after "new" rather than replacing it. The earlier
    // RowChange stays in the log because events are not cleared.
    host.reply = nullptr;
    play(QStringLiteral("!{Enter}"));
    QCOMPARE(eventLog(host), (QStringList{"RowChange(5,False)", "EditOver(3,2,new!)"}));
}

// Every ComboClick, both on opening and on a pick, is cancelled by the reply. Each cancelled pick
// puts the list back on the entry the cell's value names. newValue is what EditOver reports after
// Enter.
void TabulonEditingTest::comboClickCancelled_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<int>("index");       // of the list after each cancelled pick
    QTest::addColumn<QString>("text");    // the box's text after each cancelled pick
    QTest::addColumn<QString>("caption"); // of the cell after Enter
    QTest::addColumn<QString>("newValue");

    // A value of 0 names the first entry, so the list returns to "A" and Enter reports 0.
    QTest::newRow("0") << int(tabulon::ComboType) << Variant(std::int32_t{0}) << 0 << "A"
                       << "A"
                       << "0";
    // The text "1" is read as index 1.
    QTest::newRow("numeric text") << int(tabulon::ComboType) << Variant("1") << 1 << "B"
                                  << "B"
                                  << "1";
    // A value that names no entry leaves the list on none, and the commit stores nothing.
    QTest::newRow("text") << int(tabulon::ComboType) << Variant("b") << -1 << ""
                          << "caption"
                          << "-1";
    // Empty and Null name no entry, the same as text that is not a number.
    QTest::newRow("Empty") << int(tabulon::ComboType) << Variant() << -1 << ""
                           << "caption"
                           << "-1";
    QTest::newRow("Null") << int(tabulon::ComboType) << Variant::null() << -1 << ""
                          << "caption"
                          << "-1";
    // 7 is beyond the three entries, so the list is left on none.
    QTest::newRow("beyond the list") << int(tabulon::ComboType) << Variant(std::int32_t{7}) << -1 << ""
                                     << "caption"
                                     << "-1";
    // The free-text list goes back to the cell's caption.
    QTest::newRow("combo text") << int(tabulon::ComboTextType) << Variant(std::int32_t{7}) << -1 << "caption"
                                << "caption"
                                << "caption";
}

// The reply fills the entries and cancels every ComboClick through its fourth argument. In the
// loop, pass 0 checks the list after opening. Pass 1 presses Down and expects exactly one logged
// event, the cancelled ComboClick. The free-text box is checked only after the pick, because
// opening it raises no ComboClick.
void TabulonEditingTest::comboClickCancelled()
{
    QFETCH(int, kind);
    QFETCH(Variant, value);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, newValue);
    RecordingHost host;
    auto grid = editableGrid(host, kind);
    grid->SetValue(3, kEditCol, value, QStringLiteral("caption"));
    host.reply = [](DispId id, std::vector<Variant>& args) {
        if (id == eventid::EditComboBox)
            args[2] = Variant(QStringList{"A", "B", "C"});
        if (id == eventid::ComboClick)
            args[3] = Variant(true);
    };
    openEditor(host, *grid, 3);
    // Combo1 is the list kind's control and Combo2 is the free-text kind's control.
    QComboBox* combo = kind == tabulon::ComboType ? grid->combo1() : grid->combo2();
    for (int pick = 0; pick < 2; ++pick) {
        // The choice made on opening, then one picked with the arrow key.
        if (pick == 1) {
            play(QStringLiteral("{Down}"));
            QCOMPARE(eventLog(host).size(), 1);
            QVERIFY(eventLog(host).first().startsWith(u"ComboClick(3,2,"));
        }
        if (kind == tabulon::ComboType) {
            QCOMPARE(combo->currentIndex(), index);
            QCOMPARE(combo->currentText(), text);
        } else if (pick == 1) {
            // The free-text box's text is checked only after the pick.
            QCOMPARE(combo->currentText(), text);
        }
    }
    QVERIFY(grid->editorOpen());

    // When the list is on none, EditOver reports -1 but the cell keeps its original value and
    // caption.
    host.events.clear();
    play(QStringLiteral("{Enter}"));
    QCOMPARE(eventLog(host), QStringList{QStringLiteral("EditOver(3,2,%1)").arg(newValue)});
    QCOMPARE(grid->table().caption(3, kEditCol), caption);
    if (index < 0 && kind == tabulon::ComboType)
        QVERIFY(grid->GetValue(3, kEditCol).sameAs(value));
}

// The handler moves the focus to the line edit, as a host dialog would, and replaces the text
// through the third argument. Afterwards the editor is still open, shows "chosen" wholly selected
// and has the focus again. Only the Enter that follows commits.
void TabulonEditingTest::buttonClick()
{
    RecordingHost host;
    auto form = gridOnForm(host, tabulon::TextButton);
    Tabulon& grid = *form->grid;
    grid.SetValue(3, kEditCol, Variant("abc"));
    openEditor(host, grid, 3);
    bool busyInside = false;
    host.reply = [&](DispId id, std::vector<Variant>& args) {
        if (id != eventid::ButtonClick)
            return;
        // The grid counts itself busy while the host handles ButtonClick, and no longer once the
        // click returns.
        busyInside = grid.popupBusy();
        // The host's dialog takes the focus: that commits nothing.
        form->other->setFocus();
        args[2] = Variant("chosen");
    };
    // QTest clicks at the centre of the button.
    QTest::mouseClick(grid.command1(), Qt::LeftButton);
    // ButtonClick reports the box's text as it was before the host replaced it.
    QCOMPARE(eventLog(host), QStringList{"ButtonClick(3,2,abc)"});
    QVERIFY(busyInside);
    QVERIFY(!grid.popupBusy());
    QVERIFY(grid.editorOpen());
    QCOMPARE(grid.text1()->text(), "chosen");
    QCOMPARE(grid.text1()->selectedText(), "chosen");
    QCOMPARE(focused(), grid.text1());

    pressKey(Qt::Key_Return);
    QCOMPARE(eventLog(host), (QStringList{"ButtonClick(3,2,abc)", "EditOver(3,2,chosen)"}));
    QCOMPARE(grid.GetValue(3, kEditCol).toText(), "chosen");
}

// Two kinds of window take the focus here: the list's own drop-down window, which must not commit,
// and a dialog parented to the grid, which must.
void TabulonEditingTest::leavingForAWindowOfTheGrid()
{
    RecordingHost host;
    auto form = gridOnForm(host, tabulon::ComboType);
    Tabulon& grid = *form->grid;
    entriesABC(host);
    openEditor(host, grid, 3);

    // The list's drop-down window takes the focus: that is still the grid.
    grid.combo1()->showPopup();
    // The drop-down is a separate top-level window, not the form's window.
    QWidget* dropDown = grid.combo1()->view()->window();
    QVERIFY(dropDown != &form->window);
    // The focus is on the drop-down window itself or on a child of it.
    QVERIFY(focused() == dropDown || dropDown->isAncestorOf(focused()));
    // Hiding the drop-down gives the focus back to Combo1.
    grid.combo1()->hidePopup();
    QVERIFY(host.events.empty());
    QVERIFY(grid.editorOpen());
    QCOMPARE(focused(), grid.combo1());

    // A dialog is not, even one whose parent is the grid.
    QDialog dialog(&grid);
    // The dialog's only input widget, so it takes the focus when the dialog is activated.
    auto* inDialog = new QLineEdit(&dialog);
    dialog.show();
    dialog.activateWindow();
    // QTRY_COMPARE retries until the window manager has activated the dialog.
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    QCOMPARE(focused(), inDialog);
    // The commit reports index 0, the entry the list opened on.
    QCOMPARE(eventLog(host), QStringList{"EditOver(3,2,0)"});
    QVERIFY(!grid.editorOpen());
}

// Each case is one event whose handler changes the grid, and one user action that raises it.
// editorAfter is whether an editor is still open after the change.
void TabulonEditingTest::hostClearsTheGridInsideEvents_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("event");       // the event whose handler changes the grid
    QTest::addColumn<QString>("trigger"); // what the user does
    QTest::addColumn<bool>("clear");      // Clear, or Rows lowered to 2
    QTest::addColumn<bool>("editorAfter");

    // Each case is expanded into two rows, one that clears the grid and one that lowers Rows to 2.
    // Both remove row 3, the row being edited.
    struct Case {
        const char* name;
        int kind;
        int event;
        const char* trigger;
        bool editorAfter;
    };
    // The NotEdit cases press cells without any editor. "open" is the click that opens the editor,
    // so the change happens while the editor is opening. Only the two ComboClick-of-a-pick cases
    // and ButtonClick leave an editor open.
    const Case cases[] = {
        {"RowChange of a press", tabulon::NotEdit, eventid::RowChange, "press", false},
        {"SelectChange of a press", tabulon::NotEdit, eventid::SelectChange, "press", false},
        {"RowChange of a commit", tabulon::TextType, eventid::RowChange, "press", false},
        {"EditOver by Enter", tabulon::TextType, eventid::EditOver, "Enter", false},
        {"EditOver by a press", tabulon::TextType, eventid::EditOver, "press", false},
        {"EditOver on leaving", tabulon::TextType, eventid::EditOver, "leave", false},
        {"EditComboBox", tabulon::ComboType, eventid::EditComboBox, "open", false},
        {"ComboClick on opening", tabulon::ComboType, eventid::ComboClick, "open", false},
        {"ComboClick of a pick", tabulon::ComboType, eventid::ComboClick, "Down", true},
        {"ComboClick of a free-text pick", tabulon::ComboTextType, eventid::ComboClick, "Down", true},
        {"ButtonClick", tabulon::TextButton, eventid::ButtonClick, "button", true},
    };
    for (const Case& c : cases) {
        QTest::addRow("%s, Clear", c.name) << c.kind << c.event << c.trigger << true << c.editorAfter;
        QTest::addRow("%s, Rows 2", c.name) << c.kind << c.event << c.trigger << false << c.editorAfter;
    }
}

// armed keeps the handler idle while the test prepares the grid. changed makes the change happen
// only once, even if the event is raised again. The second half checks that the grid works again
// after it is filled anew.
void TabulonEditingTest::hostClearsTheGridInsideEvents()
{
    QFETCH(int, kind);
    QFETCH(int, event);
    QFETCH(QString, trigger);
    QFETCH(bool, clear);
    QFETCH(bool, editorAfter);
    RecordingHost host;
    auto form = gridOnForm(host, kind);
    Tabulon& grid = *form->grid;
    bool armed = false;
    bool changed = false;
    host.reply = [&](DispId id, std::vector<Variant>& args) {
        if (id == eventid::EditComboBox)
            args[2] = Variant(QStringList{"A", "B", "C"});
        // Other events, events before arming and events after the first change all pass through,
        // apart from the entries filled above.
        if (id != event || !armed || changed)
            return;
        changed = true;
        if (clear)
            grid.Clear();
        else
            grid.setRows(2);
        // The host cancels what it can: the grid must not read the cell back either.
        if (id == eventid::ComboClick)
            args[3] = Variant(true);
        // The host's text for the button, written after the grid was changed.
        if (id == eventid::ButtonClick)
            args[2] = Variant("chosen");
    };

    // The first click makes 3,1 current, so the armed click on 5,1 is a row change.
    if (kind == tabulon::NotEdit) {
        clickCell(grid, 3, 1);
        armed = true;
        clickCell(grid, 5, 1);
    } else {
        // The first click selects the cell. A second click on the selected cell opens its editor,
        // before arming for every trigger except "open", where that opening click is the armed
        // one.
        clickCell(grid, 3, kEditCol);
        if (trigger != u"open") {
            clickCell(grid, 3, kEditCol);
            QVERIFY(grid.editorOpen());
        }
        armed = true;
        if (trigger == u"open")
            clickCell(grid, 3, kEditCol);
        else if (trigger == u"Enter" || trigger == u"Down")
            play(QStringLiteral("{%1}").arg(trigger));
        else if (trigger == u"leave")
            form->other->setFocus();
        else if (trigger == u"button")
            QTest::mouseClick(grid.command1(), Qt::LeftButton);
        else
            clickCell(grid, 5, 1);
    }
    // Proves the handler ran, so the checks below are about a grid that really was changed.
    QVERIFY(changed);
    // Clear leaves 0 rows; setRows(2) leaves 2.
    QCOMPARE(grid.Rows(), clear ? 0 : 2);
    QCOMPARE(grid.editorOpen(), editorAfter);

    // The grid goes on working once the host fills it again.
    host.reply = nullptr;
    // Rebuilds 3 columns of width 60 and 6 rows. SetEdit(NotEdit) then closes an editor still open
    // without raising any event, so the final click tests plain selection.
    grid.setCols(3);
    grid.setRows(6);
    for (int col = 1; col <= 3; ++col)
        grid.SetStyle(col, 60);
    grid.SetEdit(tabulon::NotEdit);
    grid.Refresh();
    clickCell(grid, 4, 1);
    QCOMPARE(cells(grid), "current 4,1 select 4,1");
}

QTEST_MAIN(TabulonEditingTest)
#include "tst_tabulonediting.moc"
