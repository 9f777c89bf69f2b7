// The gallery as a person embedding the grid meets it: the grid loaded by ProgID from the
// library beside the executable, its columns, and the log of the events the grid raises.
#include "controls/grid/tabulonids.h"
#include "examples/tabulon-gallery/eventtext.h"
#include "examples/tabulon-gallery/gallerywindow.h"
#include "tests/support/scriptedresponder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using gallery::valueText;
using platform::InvokeKind;
using platform::Variant;
namespace dispid = tabulon::dispid;
namespace eventid = tabulon::eventid;

namespace {

// Row height in pixels that the gallery uses; row 1 starts at y = 0.
constexpr int kRowHeight = 22;
// Left edges of the gallery's columns (no check column), as it lays them out.
constexpr int kColumnLeft[] = {0, 130, 270, 380, 480, 620, 750, 890, 990};

// Maps a 1-based row and column to the middle of that cell in the grid's own coordinates. For
// example, column 3 spans x 270 to 380, giving x = 325, and row 2 spans y 22 to 44, giving y = 33.
// col must be 1 to 8, because kColumnLeft holds nine edges.
QPoint cellCentre(int row, int col)
{
    return QPoint((kColumnLeft[col - 1] + kColumnLeft[col]) / 2, (row - 1) * kRowHeight + kRowHeight / 2);
}

// Reads a property that takes no arguments; Invoke needs a non-const vector, hence the named empty
// local.
Variant get(platform::Control& grid, platform::DispId id)
{
    std::vector<Variant> none;
    return grid.Invoke(id, InvokeKind::PropertyGet, none);
}

// Calls the grid's GetValue method with row and column as 32-bit integers; row 1 holds the column
// headings, as showsOneColumnPerEditorKind checks.
Variant valueAt(platform::Control& grid, int row, int col)
{
    std::vector<Variant> args{Variant(std::int32_t(row)), Variant(std::int32_t(col))};
    return grid.Invoke(dispid::GetValue, InvokeKind::Method, args);
}

// The gallery on the screen and active, so that its editors take the keyboard focus.
struct ShownGallery {
    gallery::GalleryWindow window;
    QWidget* grid = nullptr;

    // qFatal ends the whole run, not just one test, if the grid did not load or the window never
    // became active, because every keyboard test needs the focus.
    ShownGallery()
    {
        window.show();
        window.activateWindow();
        if (!window.grid() || !QTest::qWaitForWindowActive(&window))
            qFatal("the gallery did not come up with its grid");
        // Clicks and keys go to the grid's own widget, not to the gallery window around it.
        grid = window.grid()->Window();
    }

    // A first click makes the cell current, a second one opens its editor.
    void openEditor(int row, int col)
    {
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, cellCentre(row, col));
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, cellCentre(row, col));
    }

    // The last log line that starts with `prefix`.
    QString lastLine(const QString& prefix) const
    {
        // Searches from the newest line, so a repeated event yields its latest entry; an empty
        // string means no line matched.
        const QStringList lines = window.logLines();
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            if (it->startsWith(prefix))
                return *it;
        }
        return {};
    }
};

// Aborts the run rather than returning null, so the QTest key helpers never receive a null widget.
QWidget* focused()
{
    QWidget* widget = QApplication::focusWidget();
    if (!widget)
        qFatal("no widget has the keyboard focus");
    return widget;
}

} // namespace

class TabulonGalleryTest : public QObject {
    Q_OBJECT

private slots:
    void eventLinesName_data();
    void eventLinesName();
    void showsOneColumnPerEditorKind();
    void logsTheEventsOfAClick();
    void editsEveryKindFromTheKeyboard_data();
    void editsEveryKindFromTheKeyboard();
    void buttonAsksForTheText();
    void refusesANumberAboveTheLimit();
    void escapeKeepsTheCell();
};

// Each row pairs an event id and its arguments with the log line eventText must produce. Text is
// quoted, Booleans print as True or False and lists appear in brackets. Null and Empty print by
// name, and an unknown id prints as Event followed by its number.
void TabulonGalleryTest::eventLinesName_data()
{
    QTest::addColumn<int>("eventId");
    QTest::addColumn<std::vector<Variant>>("args");
    QTest::addColumn<QString>("line");

    QTest::newRow("EditOver text") << int(eventid::EditOver)
                                   << std::vector<Variant>{Variant(std::int32_t{2}), Variant(std::int32_t{1}),
                                                           Variant("螺丝")}
                                   << QStringLiteral("EditOver(Row=2, Col=1, NewValue=\"螺丝\")");
    QTest::newRow("RowChange Boolean") << int(eventid::RowChange)
                                       << std::vector<Variant>{Variant(std::int32_t{4}), Variant(false)}
                                       << QStringLiteral("RowChange(New_Row=4, Cancel=False)");
    QTest::newRow("EditComboBox list") << int(eventid::EditComboBox)
                                       << std::vector<Variant>{Variant(std::int32_t{2}), Variant(std::int32_t{4}),
                                                               Variant(QStringList{QStringLiteral("个"),
                                                                                   QStringLiteral("箱")})}
                                       << QStringLiteral("EditComboBox(Row=2, Col=4, New_List=[\"个\", \"箱\"])");
    QTest::newRow("ButtonClick Null") << int(eventid::ButtonClick)
                                      << std::vector<Variant>{Variant(std::int32_t{3}), Variant(std::int32_t{7}),
                                                              Variant::null()}
                                      << QStringLiteral("ButtonClick(Row=3, Col=7, ReturnValue=Null)");
    QTest::newRow("ComboClick index") << int(eventid::ComboClick)
                                      << std::vector<Variant>{Variant(std::int32_t{2}), Variant(std::int32_t{4}),
                                                              Variant(std::int16_t{1}), Variant(false)}
                                      << QStringLiteral("ComboClick(Row=2, Col=4, New_Select=1, Cancel=False)");
    QTest::newRow("unknown event") << 99 << std::vector<Variant>{Variant(), Variant(1.5)}
                                   << QStringLiteral("Event99(Empty, 1.5)");
}

void TabulonGalleryTest::eventLinesName()
{
    QFETCH(int, eventId);
    QFETCH(std::vector<Variant>, args);
    QFETCH(QString, line);
    QCOMPARE(gallery::eventText(eventId, args), line);
}

// Checks the loaded grid without showing it: eight columns, editing on, a heading row, and an
// empty log because nothing was clicked.
void TabulonGalleryTest::showsOneColumnPerEditorKind()
{
    gallery::GalleryWindow window;
    QVERIFY2(window.grid(), qPrintable(window.loadError()));
    platform::Control& grid = *window.grid();
    QCOMPARE(get(grid, dispid::Cols).toInt32(), 8);
    QVERIFY(get(grid, dispid::Rows).toInt32() > 2);
    QCOMPARE(get(grid, dispid::Edit).toBool(), true);
    QCOMPARE(valueAt(grid, 1, 3).toText(), QStringLiteral("数量 (NumericType)"));
    QCOMPARE(valueAt(grid, 1, 8).toText(), QStringLiteral("已核对 (CheckType)"));
    QCOMPARE(valueAt(grid, 2, 1).toText(), QStringLiteral("螺丝 M3"));
    QVERIFY(window.logLines().isEmpty());
}

void TabulonGalleryTest::logsTheEventsOfAClick()
{
    gallery::GalleryWindow window;
    QVERIFY2(window.grid(), qPrintable(window.loadError()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* gridWindow = window.grid()->Window();
    // One click only makes the cell current, so no editor opens and the log holds exactly these
    // two lines, in this order.
    QTest::mouseClick(gridWindow, Qt::LeftButton, Qt::NoModifier, cellCentre(3, 1));
    QCOMPARE(window.logLines(), (QStringList{QStringLiteral("RowChange(New_Row=3, Cancel=False)"),
                                             QStringLiteral("SelectChange(Row=0, Col=0)")}));
}

void TabulonGalleryTest::editsEveryKindFromTheKeyboard_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed"); // replaces the selected text of a text editor (keys: ASCII)
    QTest::addColumn<int>("key");       // then this key, before the commit
    QTest::addColumn<int>("commitModifiers");
    QTest::addColumn<QString>("newValue"); // as the log shows it

    // A key of 0 means no extra key. commitModifiers applies to the Return that commits, so the
    // multi-line row commits with Shift+Return.
    QTest::newRow("text") << 1 << QStringLiteral("M4 bolt") << 0 << int(Qt::NoModifier)
                          << QStringLiteral("\"M4 bolt\"");
    QTest::newRow("multi-line, Shift+Enter")
        << 2 << QStringLiteral("none") << 0 << int(Qt::ShiftModifier) << QStringLiteral("\"none\"");
    QTest::newRow("numeric") << 3 << QStringLiteral("42.5") << 0 << int(Qt::NoModifier) << QStringLiteral("\"42.5\"");
    // The list editors get no typing; Down moves to the next entry. The plain list logs that
    // entry's index, 1, while the free-text list logs the entry's text.
    QTest::newRow("list, next entry") << 4 << QString() << int(Qt::Key_Down) << int(Qt::NoModifier)
                                      << QStringLiteral("1");
    QTest::newRow("free-text list, next entry")
        << 5 << QString() << int(Qt::Key_Down) << int(Qt::NoModifier) << QStringLiteral("\"远航包装\"");
    // The date editor accepts the typed slashes, but the committed value is logged and stored with
    // dashes.
    QTest::newRow("date, typed") << 6 << QStringLiteral("2026/12/24") << 0 << int(Qt::NoModifier)
                                 << QStringLiteral("\"2026-12-24\"");
    // The check column is 8, because column 7 holds the button that buttonAsksForTheText covers.
    // Space changes the check, and the committed value logs as 0.
    QTest::newRow("check, space") << 8 << QString() << int(Qt::Key_Space) << int(Qt::NoModifier) << QStringLiteral("0");
}

void TabulonGalleryTest::editsEveryKindFromTheKeyboard()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, commitModifiers);
    QFETCH(QString, newValue);

    // A fresh gallery is built for each row, so edits from earlier rows do not carry over.
    ShownGallery shown;
    shown.openEditor(2, col);
    // The editor must have taken the focus from the grid, or the keys below would reach the grid
    // itself.
    QVERIFY(focused() != shown.grid);
    if (!typed.isEmpty())
        QTest::keyClicks(focused(), typed);
    if (key)
        QTest::keyClick(focused(), Qt::Key(key));
    QTest::keyClick(focused(), Qt::Key_Return, Qt::KeyboardModifiers(commitModifiers));
    // A keyboard commit logs EditOver with IsKeyEvent=True appended. The stored value, formatted
    // by valueText, must equal the logged NewValue.
    QCOMPARE(shown.lastLine(QStringLiteral("EditOver")),
             QStringLiteral("EditOver(Row=2, Col=%1, NewValue=%2) IsKeyEvent=True").arg(col).arg(newValue));
    QCOMPARE(valueText(valueAt(*shown.window.grid(), 2, col)), newValue);
}

void TabulonGalleryTest::buttonAsksForTheText()
{
    // The answer is queued before the gallery exists, so the prompt the button opens receives it.
    ScriptedResponder responder;
    responder.answer(QStringLiteral("装箱单.pdf"));
    ShownGallery shown;
    shown.openEditor(2, 7);
    QWidget* button = shown.grid->findChild<QWidget*>(QStringLiteral("Command1"));
    QVERIFY(button && button->isVisible());
    // The click raises ButtonClick with the cell's current text and prompts once, preset with that
    // text. The answer goes into the editor, and the Return below commits it to the cell.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(responder.prompts.size(), 1);
    QCOMPARE(responder.prompts[0].preset, QStringLiteral("图纸-01.pdf"));
    QCOMPARE(shown.lastLine(QStringLiteral("ButtonClick")),
             QStringLiteral("ButtonClick(Row=2, Col=7, ReturnValue=\"图纸-01.pdf\")"));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(valueAt(*shown.window.grid(), 2, 7).toText(), QStringLiteral("装箱单.pdf"));
}

// The grid's numeric message comes from the library's own copy of the dialog funnel, so the
// test answers the real box the way a user would.
void TabulonGalleryTest::refusesANumberAboveTheLimit()
{
    ShownGallery shown;
    shown.openEditor(2, 3);
    QTest::keyClicks(focused(), QStringLiteral("501"));
    QString text;
    QString title;
    // The handler is set up before the Return that brings up the box. It records the box's text
    // and title, then accepts it so the key click can return.
    whenModalShown([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        title = box->windowTitle();
        box->accept();
    });
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(title, QStringLiteral("提示"));
    QVERIFY2(text.startsWith(QStringLiteral("该参数的最大限定范围为 500，")), qPrintable(text));
    // Typing 501 exceeds the limit of 500 that the message names. The value is refused: no
    // EditOver is logged and the cell keeps its earlier 120.
    QVERIFY(shown.lastLine(QStringLiteral("EditOver")).isEmpty());
    QCOMPARE(valueAt(*shown.window.grid(), 2, 3).toDouble(), 120.0);
    // The editor stays open on what was typed.
    auto* text1 = shown.grid->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QVERIFY(text1 && text1->isVisible());
    QCOMPARE(text1->text(), QStringLiteral("501"));
}

void TabulonGalleryTest::escapeKeepsTheCell()
{
    ShownGallery shown;
    shown.openEditor(3, 1);
    // Counting after the editor opens leaves out the lines from the clicks; Escape must add none.
    const qsizetype logged = shown.window.logLines().size();
    QTest::keyClicks(focused(), QStringLiteral("xyz"));
    QTest::keyClick(focused(), Qt::Key_Escape);
    QCOMPARE(shown.window.logLines().size(), logged);
    // Escape drops the typed text, keeps the cell's value and gives the focus back to the grid.
    QCOMPARE(valueAt(*shown.window.grid(), 3, 1).toText(), QStringLiteral("六角螺母"));
    QCOMPARE(focused(), shown.grid);
}

QTEST_MAIN(TabulonGalleryTest)
#include "tst_tabulongallery.moc"
