#pragma once

#include "platform/locale.h"

#include <QWidget>

namespace platform {

// Forms are designed in twips; widgets are placed in pixels at 15 twips per pixel.
inline void placeInTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// A label sized to its caption, at a position in twips.
inline void moveInTwips(QWidget* widget, int left, int top)
{
    widget->adjustSize();
    widget->move(twipsToPixels(left), twipsToPixels(top));
}

inline void setClientSizeInTwips(QWidget* widget, int width, int height)
{
    widget->setFixedSize(twipsToPixels(width), twipsToPixels(height));
}

} // namespace platform
