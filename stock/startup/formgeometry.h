#pragma once

#include "platform/locale.h"

#include <QWidget>

namespace stock {

// Forms are designed in twips; widgets are placed in pixels at 15 twips per pixel.
inline void placeInTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(platform::twipsToPixels(left), platform::twipsToPixels(top), platform::twipsToPixels(width),
                        platform::twipsToPixels(height));
}

// A label sized to its caption, at a position in twips.
inline void moveInTwips(QWidget* widget, int left, int top)
{
    widget->adjustSize();
    widget->move(platform::twipsToPixels(left), platform::twipsToPixels(top));
}

inline void setClientSizeInTwips(QWidget* widget, int width, int height)
{
    widget->setFixedSize(platform::twipsToPixels(width), platform::twipsToPixels(height));
}

} // namespace stock
