#pragma once

#include "interactionfixture.h"

#include "controls/datetime/timetext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Column 2 of an editable grid holds the editors under test.
inline constexpr int kEditCol = 2;

// A grid as a user edits it: columns 60, 80 and 70 wide, `rows` rows whose cells read
// "row,col" (row 1 a header row), column 2 of editor kind `kind` with `p2`..`p4`, Edit
// True, its window active so that the editors take the keyboard focus.
inline std::unique_ptr<tabulon::Tabulon> editableGrid(RecordingHost& host, int kind,
                                                      const platform::Variant& p2 = platform::Variant::null(),
                                                      const platform::Variant& p3 = platform::Variant::null(),
                                                      const platform::Variant& p4 = platform::Variant::null(),
                                                      int rows = 10, QSize size = QSize(400, 300))
{
    auto grid = shownGrid(host, {60, 80, 70}, rows, size);
    grid->SetStyle(kEditCol, 80, tabulon::Left_Alignment, tabulon::CollStyle, true, kind, p2, p3, p4);
    grid->setEdit(true);
    grid->activateWindow();
    if (!QTest::qWaitForWindowActive(grid.get()))
        qFatal("the grid's window did not become active");
    host.changed.clear();
    return grid;
}

// A first click makes the cell current, a second one opens its editor. The host's events
// of the two clicks are forgotten.
inline void openEditor(RecordingHost& host, tabulon::Tabulon& grid, int row, int col = kEditCol)
{
    clickCell(grid, row, col);
    clickCell(grid, row, col);
    host.events.clear();
}

// The cell's rectangle as last painted: left, top, width, height.
inline QRect paintedCell(const tabulon::Tabulon& grid, int row, int col)
{
    const tabulon::TabulonRect r = paintedRect(grid, row, col);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Keys go where the user's keys go: to the widget that has the keyboard focus.
inline QWidget* focused()
{
    QWidget* widget = QApplication::focusWidget();
    if (!widget)
        qFatal("no widget has the keyboard focus");
    return widget;
}

inline void typeText(const QString& text)
{
    QTest::keyClicks(focused(), text);
}

inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

// The editor controls that are shown, by name.
inline QStringList shownEditors(const tabulon::Tabulon& grid)
{
    QStringList names;
    for (QWidget* control : {static_cast<QWidget*>(grid.text1()), static_cast<QWidget*>(grid.text2()),
                             static_cast<QWidget*>(grid.combo1()), static_cast<QWidget*>(grid.combo2()),
                             static_cast<QWidget*>(grid.command1()), static_cast<QWidget*>(grid.check1()),
                             static_cast<QWidget*>(grid.timeText1())}) {
        if (control->isVisible())
            names.append(control->objectName());
    }
    return names;
}
