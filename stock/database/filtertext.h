#pragma once

#include <QString>

namespace stock {

// A view's filter text writes dates as #yyyy/m/d# (optionally with " H:mm" or " H:mm:ss").
// The engine keeps dates as 'yyyy-MM-dd HH:mm:ss' text, so each such literal outside a
// quoted string becomes that quoted text; quoted strings pass untouched. A '#' that does not
// open a valid date literal raises DatabaseError rather than reaching the engine.
QString translateDateLiterals(const QString& filter);

} // namespace stock
