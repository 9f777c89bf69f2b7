#pragma once

#include "tabulonfixture.h"

#include "controls/grid/tabulonids.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

// Rows are 22 pixels high in a loaded grid with the default font.
inline constexpr int kRowHeight = 22;

// A grid on the screen, as a user meets it: columns of `widths` (all shown), `rows` rows
// whose cells read "row,col", row 1 a header row, painted at `size`. Notices and events
// of the set-up are forgotten.
inline std::unique_ptr<tabulon::Tabulon> shownGrid(RecordingHost& host, const QList<int>& widths, int rows,
                                                   QSize size = QSize(400, 300))
{
    auto grid = loadedGrid(host);
    grid->setCols(int(widths.size()));
    grid->setRows(rows);
    for (int col = 1; col <= widths.size(); ++col) {
        grid->SetStyle(col, widths[col - 1]);
        for (int row = 1; row <= rows; ++row)
            grid->SetValue(row, col, platform::Variant(QStringLiteral("%1,%2").arg(row).arg(col)));
    }
    grid->SetRowToHead(1, true);
    grid->resize(size);
    grid->show();
    if (!QTest::qWaitForWindowExposed(grid.get()))
        qFatal("the grid's window was not shown");
    grid->Refresh();
    host.changed.clear();
    host.events.clear();
    return grid;
}

// The rectangle of the cell (row, col) as last painted.
inline tabulon::TabulonRect paintedRect(const tabulon::Tabulon& grid, int row, int col)
{
    for (const tabulon::TabulonHitRect& r : grid.cellRects()) {
        if (r.row == row && r.col == col)
            return r.rect;
    }
    qFatal("cell %d,%d is not painted", row, col);
    return {};
}

// The centre of the cell (row, col) as last painted.
inline QPoint cellCentre(const tabulon::Tabulon& grid, int row, int col)
{
    const tabulon::TabulonRect r = paintedRect(grid, row, col);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

inline void clickAt(tabulon::Tabulon& grid, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(&grid, Qt::LeftButton, modifiers, pos);
}

inline void clickCell(tabulon::Tabulon& grid, int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    clickAt(grid, cellCentre(grid, row, col), modifiers);
}

// The grid's events the host received (see eventLog above).
inline QStringList eventLog(const RecordingHost& host)
{
    static const QHash<platform::DispId, QString> names{
        {tabulon::eventid::ComboClick, QStringLiteral("ComboClick")},
        {tabulon::eventid::EditComboBox, QStringLiteral("EditComboBox")},
        {tabulon::eventid::SelectChange, QStringLiteral("SelectChange")},
        {tabulon::eventid::RowChange, QStringLiteral("RowChange")},
        {tabulon::eventid::EditOver, QStringLiteral("EditOver")},
        {tabulon::eventid::ButtonClick, QStringLiteral("ButtonClick")},
        {tabulon::eventid::DblClick, QStringLiteral("DblClick")},
        {tabulon::eventid::OLEStartDrag, QStringLiteral("OLEStartDrag")},
        {tabulon::eventid::OLESetData, QStringLiteral("OLESetData")},
        {tabulon::eventid::OLEDragDrop, QStringLiteral("OLEDragDrop")},
        {tabulon::eventid::OLEDragOver, QStringLiteral("OLEDragOver")},
        {tabulon::eventid::ShowMenu, QStringLiteral("ShowMenu")},
    };
    return eventLog(host, names);
}

// A pointer move with the buttons and keys held (QTest moves carry no keys).
inline void movePointer(QWidget* widget, QPointF pos, Qt::MouseButtons buttons,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(widget, &move);
}

// Rows whose Selected flag is set.
inline QList<int> selectedRows(const tabulon::Tabulon& grid)
{
    QList<int> rows;
    for (int row = 1; row <= grid.Rows(); ++row) {
        if (grid.GetSelect(row))
            rows.append(row);
    }
    return rows;
}

// The current cell, the public selected cell and the selected rows in one text.
inline QString selectionState(const tabulon::Tabulon& grid)
{
    QStringList rows;
    for (int row : selectedRows(grid))
        rows.append(QString::number(row));
    return QStringLiteral("current %1,%2 select %3,%4 rows [%5]")
        .arg(grid.currentRow())
        .arg(grid.currentCol())
        .arg(grid.SelectItem())
        .arg(grid.SelectCol())
        .arg(rows.join(u' '));
}
