#pragma once

#include "platform/dispatch.h"
#include "platform/variant.h"

#include <QString>
#include <vector>

namespace gallery {

// A value as the log shows it: texts quoted, Booleans True/False, lists in brackets,
// Null, Empty and left-out values by name.
QString valueText(const platform::Variant& value);

// One log line for an event of the grid: its name and its arguments by name, e.g.
// EditOver(Row=2, Col=3, NewValue=12.5). An unknown event number is shown as such.
QString eventText(platform::DispId eventId, const std::vector<platform::Variant>& args);

} // namespace gallery
