#include "controls/grid/tabulon.h"

#include <QApplication>

namespace tabulon {

void Tabulon::setUpInteraction()
{
    setFocusPolicy(Qt::StrongFocus);
    // Column borders change the pointer shape without a button held.
    setMouseTracking(true);
    setAcceptDrops(true);
    // The control is the window and every editor on it: the focus moving between them
    // neither enters nor leaves it.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool wasInside = holdsFocus(old);
        const bool isInside = holdsFocus(now);
        if (isInside && !wasInside)
            interact([this] { enterFocus(); });
        else if (wasInside && !isInside)
            interact([this] { leaveFocus(); });
    });
}

bool Tabulon::holdsFocus(const QWidget* widget) const
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == this)
            return true;
        if (widget->isWindow() && widget->windowType() != Qt::Popup && widget->windowType() != Qt::Tool)
            return false;
    }
    return false;
}

void Tabulon::enterFocus()
{
    // Coming back from a validation message the picture is still the one it left.
    if (layout_.holdRepaint)
        layout_.holdRepaint = false;
    else
        Refresh();
}

void Tabulon::leaveFocus()
{
    // Nothing is committed for a validation message or the button's host dialog.
    if (layout_.holdRepaint || editor_.popupBusy || !editor_.open)
        return;
    commitEditor(CommitWay::Leaving);
    Refresh();
}

} // namespace tabulon
