#pragma once

#include "stock/gridclient/gridinterface.h"

#include <QString>

class QWidget;

namespace stock {

struct HostedGrid {
    GridInterface grid;        // no control when the library could not give one
    QWidget* window = nullptr; // the control's window, a child of the area
    QString error;             // why there is no control
};

// Creates Tabulon1: the control registered as Orvix.Tabulon by the control library (beside
// the executable, or in the library folder of the install it belongs to), loaded from the
// main window's stored settings for it (the fonts "Font" and "FontSelect", everything else
// at its default) and kept filling `area`. The library is loaded once per run and stays
// loaded.
HostedGrid hostTabulon(QWidget* area);

} // namespace stock
