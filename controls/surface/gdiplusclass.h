#pragma once

#include "platform/olecolor.h"
#include "platform/variant.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace tabulon {

// An off-screen drawing surface: an image with a clear colour, a text colour and a drawing
// font, line and rectangle drawing, text measuring and drawing, blending and picture
// loading. The grid paints its whole picture on one of these and copies it to its window.
//
// Pixels are stored as QImage::Format_RGB32 whatever depth the caller asks for: it is the
// format QPainter's raster engine draws fastest (no alpha, aligned 32-bit pixels, every
// row naturally aligned), and the blending and clearing loops below work on whole words.
// The sizes the surface reports (ColorBitSize, ColorByteSize, BitmapWidthSize, BitmapSize)
// are those of the requested depth, 24 bits and 3 bytes per pixel in this system.
//
// Lifetime rule: while a surface exists the instance keeps one QPainter active on its
// image (hdc()). Draw on it only through that painter or the members below, never begin
// another painter on hBitmap(), and restore any painter state you change (save/restore).
// Copying image() while the surface exists makes a deep copy (Qt copies a device that
// is being painted on), so read pixels through the reference instead.
//
// Every instance needs a running GUI application; without one it shows the start-up
// failure message once and stays inert: every member then does nothing and returns
// false, 0 or an empty result.
class GDIPlusClass {
public:
    GDIPlusClass();
    ~GDIPlusClass();
    GDIPlusClass(const GDIPlusClass&) = delete;
    GDIPlusClass& operator=(const GDIPlusClass&) = delete;

    // Makes a new surface. A zero size takes sWidth/sHeight, else the screen's size in
    // pixels; a zero depth is 24 bits. Unsupported depths, negative or unallocatable sizes
    // and a font whose cell height is beyond a Long give false and no surface.
    bool CreateScene(QWidget* linkHwnd, int sceneWidth, int sceneHeight, int colorBit);
    // Releases the surface; harmless without one.
    void CloseScene();
    // One block copy of the prebuilt clear buffer: the surface becomes entirely BackColor.
    void Cls();
    // Makes a surface of the picture's size holding the picture. A missing or empty picture
    // gives false and no surface.
    bool LoadImage(const platform::PicturePtr& picture, QWidget* linkHwnd);
    // lineMode 0: line from (x1, y1) towards (x2, y2), end point not drawn; 1: outline of
    // x1..x2 × y1..y2, ends included; 2: fill x1..x2-1 × y1..y2-1 with backColor and outline
    // it in lineColor. Other modes, and any alpha but 100, draw nothing. lineStyle is the
    // pen style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside frame.
    void DrawLine(int x1, int y1, int x2, int y2, platform::OleColor lineColor, platform::OleColor backColor,
                  int lineMode, int lineStyle, int alpha);
    // Height of the text drawn with the drawing font in a rectangle as wide as the screen,
    // wrapped at words when isWordBreak; 0 without a surface.
    int GetTextHeight(const QString& text, bool isWordBreak) const;

    // The device and the bitmap: nullptr when there is no surface.
    QPainter* hdc() { return hasSurface() ? &painter_ : nullptr; }
    QImage* hBitmap() { return hasSurface() ? &image_ : nullptr; }
    const QImage& image() const { return image_; }
    bool hasSurface() const { return !image_.isNull(); }

    // Setting these only stores the number; the surface keeps its size.
    int sWidth() const { return sWidth_; }
    void setSWidth(int value) { sWidth_ = value; }
    int sHeight() const { return sHeight_; }
    void setSHeight(int value) { sHeight_ = value; }
    QWidget* hWnd() const { return hWnd_; }
    void setHWnd(QWidget* value) { hWnd_ = value; }

    // The font the drawing font is built from; setting it rebuilds the drawing font when a
    // surface exists, and then a font whose cell height is beyond a Long raises Overflow
    // and changes nothing.
    const platform::Font& Font() const { return font_; }
    void setFont(const platform::Font& font);
    // The drawing font: its cell height is the font's size in points × 1.3, rounded, in
    // pixels; weight normal whatever the font's boldness; its pixel size the largest whose
    // line fits the cell, at most 16384. Valid while a surface exists.
    const QFont& drawingFont() const { return drawingFont_; }
    int drawingFontHeight() const { return drawingFontHeight_; }

    // Colours are given as OLE colours and read back resolved (0x00BBGGRR). BackColor
    // refills the clear buffer but does not clear the surface.
    platform::OleColor ForeColor() const { return foreColor_; }
    void setForeColor(platform::OleColor colour);
    platform::OleColor BackColor() const { return backColor_; }
    void setBackColor(platform::OleColor colour);

    int BitmapSize() const { return bitmapSize_; }
    int ColorBitSize() const { return colorBitSize_; }
    int ColorByteSize() const { return colorByteSize_; }
    int BitmapWidthSize() const { return bitmapWidthSize_; }

    // --- Drawing helpers for the grid's painting ---
    // Clearing, lines, blending, tiling and the focus rectangle write the pixels directly
    // and ignore any clip set on hdc(); text and check boxes go through the painter. None
    // of them leaves a change in the painter's state.

    // Blends the area `source` of `from` onto this surface's area `target` with constant
    // opacity 0..255 (result = src × a / 255 + dst × (255 − a) / 255, per channel). When the
    // sizes differ the source is stretched (nearest pixel). Both areas are clipped to their
    // surfaces; opacity 255 copies.
    void BlendFrom(const GDIPlusClass& from, const QRect& source, const QRect& target, int opacity);
    // Draws the whole of `picture` stretched into `target`.
    void StretchFrom(const GDIPlusClass& picture, const QRect& target);
    // Fills `area` with copies of `picture` laid from the surface's top left corner.
    void TileFrom(const GDIPlusClass& picture, const QRect& area);
    // Draws one line of text with the drawing font in `rect`: `horizontal` is Qt::AlignLeft,
    // Qt::AlignRight or Qt::AlignHCenter, always vertically centred, clipped to the
    // rectangle, transparent background, no ellipsis.
    void DrawText(const QRect& rect, const QString& text, Qt::Alignment horizontal, platform::OleColor colour);
    // Size of one line of text in the drawing font; empty without a surface.
    QSize TextSize(const QString& text) const;
    // The dotted focus rectangle: the outline of the pixels of `rect`, every other pixel
    // inverted, so drawing it twice removes it.
    void DrawFocusRect(const QRect& rect);
    // The platform style's check-box frame, 13 × 13, with its top left corner at `topLeft`.
    void DrawCheckBox(const QPoint& topLeft, bool ticked);

    static constexpr int kCheckBoxSize = 13;

private:
    void resetScene();
    void buildDrawingFont();
    void fillClearBuffer();
    void plotLine(int x1, int y1, int x2, int y2, QRgb colour, int lineStyle);
    void fillPixels(int left, int top, int right, int bottom, QRgb colour); // right, bottom excluded

    bool started_ = false;
    QWidget* hWnd_ = nullptr;
    int sWidth_ = 0;
    int sHeight_ = 0;
    int bitmapSize_ = 0;
    int colorBitSize_ = 0;
    int colorByteSize_ = 0;
    int bitmapWidthSize_ = 0;
    int defaultBytes_ = 3;
    bool keepOnCreate_ = false;
    platform::Font font_;
    platform::OleColor foreColor_ = 0;
    platform::OleColor backColor_ = 0;

    QImage image_;
    QPainter painter_;
    // One word per pixel, laid out as image_'s bits, so Cls is a single copy.
    std::vector<QRgb> clearBuffer_;
    QFont drawingFont_;
    int drawingFontHeight_ = 0;
    std::vector<int> stretchColumns_; // reused source-column map of stretched blends
};

} // namespace tabulon
