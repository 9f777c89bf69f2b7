#include "platform/olecolor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace platform {

namespace {

struct SystemColorSource {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QRgb classic; // the value when no GUI application runs
};

constexpr QPalette::ColorGroup A = QPalette::Active;

// Index by index, the palette role that plays the same part in a Qt theme.
constexpr std::array<SystemColorSource, 31> kSystemColors = {{
    {A, QPalette::Midlight, 0xD4D0C8},              //  0 scroll bar
    {A, QPalette::Dark, 0x3A6EA5},                  //  1 desktop
    {A, QPalette::Highlight, 0x0A246A},             //  2 active caption
    {A, QPalette::Mid, 0x808080},                   //  3 inactive caption
    {A, QPalette::Window, 0xD4D0C8},                //  4 menu
    {A, QPalette::Base, 0xFFFFFF},                  //  5 window
    {A, QPalette::Shadow, 0x000000},                //  6 window frame
    {A, QPalette::WindowText, 0x000000},            //  7 menu text
    {A, QPalette::Text, 0x000000},                  //  8 window text
    {A, QPalette::HighlightedText, 0xFFFFFF},       //  9 caption text
    {A, QPalette::Button, 0xD4D0C8},                // 10 active border
    {A, QPalette::Button, 0xD4D0C8},                // 11 inactive border
    {A, QPalette::Mid, 0x808080},                   // 12 application workspace
    {A, QPalette::Highlight, 0x0A246A},             // 13 highlight
    {A, QPalette::HighlightedText, 0xFFFFFF},       // 14 highlight text
    {A, QPalette::Button, 0xD4D0C8},                // 15 button face
    {A, QPalette::Dark, 0x808080},                  // 16 button shadow
    {QPalette::Disabled, QPalette::Text, 0x808080}, // 17 gray text
    {A, QPalette::ButtonText, 0x000000},            // 18 button text
    {A, QPalette::Midlight, 0xD4D0C8},              // 19 inactive caption text
    {A, QPalette::Light, 0xFFFFFF},                 // 20 button highlight
    {A, QPalette::Shadow, 0x404040},                // 21 3-D dark shadow
    {A, QPalette::Midlight, 0xD4D0C8},              // 22 3-D light
    {A, QPalette::ToolTipText, 0x000000},           // 23 tooltip text
    {A, QPalette::ToolTipBase, 0xFFFFE1},           // 24 tooltip background
    {A, QPalette::NoRole, 0x000000},                // 25 unused index
    {A, QPalette::Link, 0x000080},                  // 26 hot-tracked item
    {A, QPalette::Highlight, 0xA6CAF0},             // 27 active caption gradient
    {A, QPalette::Mid, 0xC0C0C0},                   // 28 inactive caption gradient
    {A, QPalette::Highlight, 0x0A246A},             // 29 menu highlight
    {A, QPalette::Window, 0xD4D0C8},                // 30 menu bar
}};

} // namespace

QColor systemColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kSystemColors.size()))
        return QColor(Qt::black);
    const SystemColorSource& source = kSystemColors[static_cast<std::size_t>(index)];
    // qGuiApp alone would trust a console application to be a GUI one.
    if (source.role != QPalette::NoRole && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(source.group, source.role);
    return QColor::fromRgb(source.classic);
}

QRgb toQRgb(OleColor colour)
{
    if ((colour >> 24) != 0)
        return systemColor(static_cast<int>(colour & 0xFF)).rgb();
    return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                static_cast<int>(colour >> 16 & 0xFF));
}

QColor toQColor(OleColor colour)
{
    return QColor::fromRgb(toQRgb(colour));
}

OleColor resolveOleColor(OleColor colour)
{
    if ((colour >> 24) == 0)
        return colour;
    const QRgb rgb = toQRgb(colour);
    return rgbColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace platform
