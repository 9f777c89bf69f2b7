#include "controls/grid/tabulon.h"

#include "platform/automationerror.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <limits>

namespace tabulon {

namespace {

int clampToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QSize Tabulon::clientSize() const
{
    // The scroll bars stand inside the window, at its right and bottom edges, and the
    // client area is what they leave.
    int w = width();
    int h = height();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (layout_.vScrollShow)
        w -= extent;
    if (layout_.hScrollShow)
        h -= extent;
    return QSize(std::max(w, 0), std::max(h, 0));
}

void Tabulon::placeBars()
{
    const QSize client = clientSize();
    if (layout_.vScrollShow)
        layout_.vBar->setGeometry(client.width(), 0, width() - client.width(), client.height());
    if (layout_.hScrollShow)
        layout_.hBar->setGeometry(0, client.height(), client.width(), height() - client.height());
}

std::int64_t Tabulon::contentWidth() const
{
    std::int64_t total = settings_.check ? kCheckColumnWidth : 0;
    for (std::int32_t col = 1; col <= table_.colCount(); ++col) {
        const TabulonColumn& column = table_.column(col);
        if (column.visible)
            total += column.width;
    }
    return total;
}

void Tabulon::setBar(QScrollBar* bar, bool show, std::int64_t maximum)
{
    bool& shown = bar == layout_.hBar ? layout_.hScrollShow : layout_.vScrollShow;
    int& position = bar == layout_.hBar ? layout_.hScrollPos : layout_.vScrollPos;
    if (!show) {
        bar->setRange(0, 0);
        bar->setValue(0);
    } else {
        // QScrollBar keeps its value clamped into the new range.
        bar->setRange(0, clampToInt(std::max<std::int64_t>(maximum, 0)));
    }
    position = bar->value();
    if (shown != show) {
        shown = show;
        bar->setVisible(show);
        update();
    }
}

void Tabulon::layoutStep(bool paintAfter)
{
    // Showing or hiding a bar changes the client area, which needs the step again (as a
    // resize of the client would); whether a bar is needed only grows as the client
    // shrinks, so this settles within a few rounds.
    for (int round = 0; round < 3; ++round) {
        const QSize client = clientSize();
        bool showH = false;
        bool showV = false;
        std::int64_t hMax = 0;
        std::int64_t vMax = 0;
        if (settings_.rows > 0 && settings_.cols > 0) {
            // Without a table or a row height there is nothing to lay out; the bars stay.
            if (!table_.exists() || layout_.rowHeight <= 0)
                break;
            const std::int64_t width = contentWidth();
            layout_.tableWidth = clampToInt(width);
            layout_.visibleRows = client.height() / layout_.rowHeight;
            showH = client.width() < width;
            showV = layout_.visibleRows < settings_.rows;
            hMax = width - client.width();
            vMax = std::int64_t{settings_.rows} - layout_.visibleRows;
        }
        setBar(layout_.hBar, showH, hMax);
        setBar(layout_.vBar, showV, vMax);
        placeBars();
        if (clientSize() == client)
            break;
    }
    if (paintAfter) {
        try {
            Refresh();
        } catch (const platform::AutomationError&) {
            // A grid that cannot be painted keeps its last picture.
        }
    }
}

void Tabulon::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutStep(true);
}

} // namespace tabulon
