#include "controls/picturebutton/rectstrshape.h"

#include "platform/variant.h"

#include <QList>
#include <QPolygon>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tabulon {

namespace {

// Window coordinates stay within 16 bits, so a huge number in the text cannot make a
// region of absurd size.
constexpr double kCoordinateLimit = 32767.0;

int wholePixels(double value)
{
    return static_cast<int>(std::clamp(std::trunc(value), -kCoordinateLimit, kCoordinateLimit));
}

// "x,y" as a point; nothing when it is not exactly two numbers.
std::optional<QPoint> pointOf(const QString& field)
{
    const QStringList parts = field.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<double> x = platform::parseNumber(parts[0]);
    const std::optional<double> y = platform::parseNumber(parts[1]);
    if (!x || !y)
        return std::nullopt;
    return QPoint(wholePixels(*x), wholePixels(*y));
}

// The rectangle from corner (x1,y1) to corner (x2,y2), right and bottom edges excluded,
// whichever way round the corners are given.
QRect spanned(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

// The rounded rectangle as the union of a cross and four corner ellipses; corners
// larger than the rectangle are cut to it.
QRegion roundedRectangle(const QRect& r, QSize corner)
{
    const int w = std::min(std::abs(corner.width()), r.width());
    const int h = std::min(std::abs(corner.height()), r.height());
    if (w == 0 || h == 0)
        return QRegion(r);
    QRegion region(r.adjusted(w / 2, 0, -(w / 2), 0));
    region += QRegion(r.adjusted(0, h / 2, 0, -(h / 2)));
    const QSize ellipse(w, h);
    region += QRegion(QRect(r.topLeft(), ellipse), QRegion::Ellipse);
    region += QRegion(QRect(QPoint(r.right() + 1 - w, r.top()), ellipse), QRegion::Ellipse);
    region += QRegion(QRect(QPoint(r.left(), r.bottom() + 1 - h), ellipse), QRegion::Ellipse);
    region += QRegion(QRect(QPoint(r.right() + 1 - w, r.bottom() + 1 - h), ellipse), QRegion::Ellipse);
    return region;
}

} // namespace

std::optional<QRegion> rectStrRegion(const QString& rectStr, QSize controlSize)
{
    const QRegion whole(QRect(QPoint(0, 0), controlSize));
    if (rectStr.isEmpty())
        return whole;
    const QStringList fields = rectStr.split(u';');
    if (fields.size() < 3)
        return std::nullopt;

    const QString& code = fields[0];
    const qsizetype pointCount = fields.size() - 1;
    const bool roundRect = code.compare(u"#1", Qt::CaseInsensitive) == 0;
    const bool ellipse = code.compare(u"#2", Qt::CaseInsensitive) == 0;
    const bool polygon = code.compare(u"#3", Qt::CaseInsensitive) == 0;
    if ((roundRect && pointCount != 3) || (ellipse && pointCount != 2) || (polygon && pointCount < 3))
        return std::nullopt;

    QList<QPoint> points;
    points.reserve(pointCount);
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const std::optional<QPoint> point = pointOf(fields[i]);
        if (!point)
            return whole;
        points.append(*point);
    }

    if (roundRect)
        return roundedRectangle(spanned(points[0], points[1]), QSize(points[2].x(), points[2].y()));
    if (ellipse)
        return QRegion(spanned(points[0], points[1]), QRegion::Ellipse);
    if (polygon)
        return QRegion(QPolygon(points), Qt::WindingFill);
    return whole;
}

} // namespace tabulon
