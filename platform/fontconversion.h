#pragma once

#include "platform/variant.h"

#include <QFont>

namespace platform {

// The Qt font a standard font object describes, for the controls' own widgets (the
// drawing surface builds its drawing font by its own rule).
QFont toQFont(const Font& font);

} // namespace platform
