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
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool wasInside = old && (old == this || isAncestorOf(old));
        const bool isInside = now && (now == this || isAncestorOf(now));
        if (isInside && !wasInside)
            interact([this] { enterFocus(); });
    });
}

void Tabulon::enterFocus()
{
    // Coming back from a validation message the picture is still the one it left.
    if (holdRepaint_)
        holdRepaint_ = false;
    else
        Refresh();
}

} // namespace tabulon
