/*
 * Draws the four default faces of a new picture button. paletteOf gives each kind a face colour,
 * two edge colours and an arrow colour. draw fills a 15 × 18 image with the face, then adds a
 * one-pixel bevel and a five-row arrow. buttonArt draws every kind once, on its first call, and
 * afterwards returns the stored image for the kind asked.
 */
#include "controls/picturebutton/picturebuttonart.h"

#include <QPainter>

namespace tabulon {

namespace {

struct Palette {
    QColor face;
    QColor light; // top and left edge
    QColor dark;  // bottom and right edge
    QColor arrow;
};

Palette paletteOf(ButtonArt kind)
{
    switch (kind) {
    case ButtonArt::Normal:
        return {QColor(0xC6, 0xD3, 0xE3), QColor(0xEE, 0xF3, 0xF9), QColor(0x7D, 0x8F, 0xA8), QColor(0x1E, 0x2A, 0x3C)};
    case ButtonArt::Focus:
        return {QColor(0xDC, 0xE7, 0xF4), QColor(0xFA, 0xFC, 0xFE), QColor(0x8C, 0x9E, 0xB6), QColor(0x1E, 0x2A, 0x3C)};
    case ButtonArt::Pressed:
        // Pressed swaps the edge roles: its light edge is darker than its dark one, so the bevel
        // reads as sunk in.
        return {QColor(0xA3, 0xB4, 0xCB), QColor(0x6E, 0x80, 0x99), QColor(0xD2, 0xDC, 0xE8), QColor(0x10, 0x1A, 0x28)};
    case ButtonArt::Disabled:
        return {QColor(0xD4, 0xD4, 0xD4), QColor(0xF0, 0xF0, 0xF0), QColor(0xA0, 0xA0, 0xA0), QColor(0x8C, 0x8C, 0x8C)};
    }
    // Reached only for a value outside the four enumerators, which yields default-constructed
    // colours.
    return {};
}

QImage draw(ButtonArt kind)
{
    const Palette p = paletteOf(kind);
    QImage image(kButtonArtWidth, kButtonArtHeight, QImage::Format_RGB32);
    image.fill(p.face);
    QPainter painter(&image);
    const int right = kButtonArtWidth - 1;
    const int bottom = kButtonArtHeight - 1;
    painter.setPen(p.light);
    painter.drawLine(0, 0, right - 1, 0);
    painter.drawLine(0, 0, 0, bottom - 1);
    // Drawn after the light edges, the dark edges take both corners the two pairs share.
    painter.setPen(p.dark);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
    // A pressed face looks pushed in: its arrow sits one pixel lower and to the right.
    const int shift = kind == ButtonArt::Pressed ? 1 : 0;
    // With a width of 15 the centre is 7 (8 when pressed). So row 0 spans x 3..11 at y 7, and row
    // 4 is the one pixel x 7 at y 11.
    const int centre = kButtonArtWidth / 2 + shift;
    const int top = 7 + shift;
    // Five rows of 9, 7, 5, 3 and 1 pixels.
    painter.setPen(p.arrow);
    for (int row = 0; row < 5; ++row)
        painter.drawLine(centre - 4 + row, top + row, centre + 4 - row, top + row);
    painter.end();
    return image;
}

} // namespace

QImage buttonArt(ButtonArt kind)
{
    // Built once on the first call. The cast in the index relies on the enumerators' order
    // matching this array.
    static const QImage images[] = {draw(ButtonArt::Normal), draw(ButtonArt::Focus), draw(ButtonArt::Pressed),
                                    draw(ButtonArt::Disabled)};
    return images[static_cast<int>(kind)];
}

} // namespace tabulon
