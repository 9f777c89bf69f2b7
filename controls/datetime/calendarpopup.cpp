#include "controls/datetime/calendarpopup.h"

#include "platform/fontconversion.h"
#include "platform/locale.h"
#include "platform/olecolor.h"
#include "platform/variant.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QStyle>
#include <cmath>
#include <functional>

namespace tabulon {

namespace {

using platform::systemColor;

// System colour indexes the drawing uses.
constexpr int kWindow = 5;
constexpr int kWindowText = 8;
constexpr int kHighlight = 13;
constexpr int kHighlightText = 14;
constexpr int kButtonFace = 15;
constexpr int kButtonShadow = 16;
constexpr int k3DHighlight = 20;
constexpr int k3DDarkShadow = 21;
constexpr int k3DLight = 22;
constexpr int kTooltipBackground = 24;

// The fixed dialog border around the client area, in pixels.
constexpr int kBorder = 3;

int px(double twips)
{
    return platform::twipsToPixels(twips);
}

// Places a child by its design geometry in twips, relative to the client area.
void placeTwips(QWidget* child, int left, int top, int width, int height)
{
    child->setGeometry(kBorder + px(left), kBorder + px(top), px(width), px(height));
}

// The face that stands in for 宋体 has wider digits than the design font had, so the year
// and month boxes of design width get a font just small enough for their widest text.
void fitBoxFont(QLineEdit* box, const QFont& font, const QString& widest)
{
    constexpr int kTextMargin = 2; // the line edit's own margin on either side of its text
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const int room = box->width() - 2 * (frame + kTextMargin);
    QFont fitted = font;
    int pixels = QFontInfo(font).pixelSize();
    fitted.setPixelSize(pixels);
    while (pixels > 6 && QFontMetrics(fitted).horizontalAdvance(widest) > room)
        fitted.setPixelSize(--pixels);
    box->setFont(fitted);
}

} // namespace

// One of the four arrow labels: a small filled triangle, clicked by a left press and
// release over it.
class CalendarArrow : public QWidget {
public:
    CalendarArrow(Qt::ArrowType direction, std::function<void()> clicked, QWidget* parent)
        : QWidget(parent), direction_(direction), clicked_(std::move(clicked))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        // A triangle four pixels deep and seven high, as the symbol glyph draws it at 9 points.
        const int cx = width() / 2;
        const int cy = height() / 2;
        const int tip = direction_ == Qt::LeftArrow ? cx - 2 : cx + 1;
        const int base = direction_ == Qt::LeftArrow ? cx + 1 : cx - 2;
        p.drawPolygon(QPolygon({QPoint(tip, cy), QPoint(base, cy - 3), QPoint(base, cy + 3)}));
    }
    void mousePressEvent(QMouseEvent* event) override { armed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool click = armed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        armed_ = false;
        if (click)
            clicked_();
    }

private:
    Qt::ArrowType direction_;
    std::function<void()> clicked_;
    bool armed_ = false;
};

// Picture1: shows the picture the drawing step left and hands left presses and releases
// to the pop-up. It keeps its picture between repaints.
class CalendarDayGrid : public QWidget {
public:
    CalendarDayGrid(const QImage& picture, std::function<void(QPointF, bool)> picked, QWidget* parent)
        : QWidget(parent), picture_(picture), picked_(std::move(picked))
    {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, picture_);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            picked_(event->position(), false);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            picked_(event->position(), true);
    }

private:
    const QImage& picture_;
    std::function<void(QPointF, bool)> picked_;
};

选择日期::选择日期(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), month_(QDate(2007, 12, 1))
{
    setObjectName(QStringLiteral("选择日期"));
    setFixedSize(kPopupWidth, kPopupHeight);
    setFont(platform::toQFont(platform::Font{}));
    picture_ = QImage(px(kGridWidth), px(kGridHeight), QImage::Format_RGB32);
    picture_.fill(systemColor(kButtonFace));

    auto caption = [this](const QString& text, int left) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        placeTwips(label, left, 90, 180, 180);
        return label;
    };
    label2_ = new CalendarArrow(
        Qt::LeftArrow, [this] { moveByMonths(-12); }, this);
    text1_ = new QLineEdit(QStringLiteral("2007"), this);
    caption(QStringLiteral("年"), 765)->setObjectName(QStringLiteral("Label1"));
    label3_ = new CalendarArrow(
        Qt::RightArrow, [this] { moveByMonths(12); }, this);
    label5_ = new CalendarArrow(
        Qt::LeftArrow, [this] { moveByMonths(-1); }, this);
    text2_ = new QLineEdit(QStringLiteral("12"), this);
    caption(QStringLiteral("月"), 1785)->setObjectName(QStringLiteral("Label4"));
    label6_ = new CalendarArrow(
        Qt::RightArrow, [this] { moveByMonths(1); }, this);
    command1_ = new QPushButton(QStringLiteral("取消"), this);
    picture1_ = new CalendarDayGrid(
        picture_, [this](QPointF pos, bool confirm) { pick(pos, confirm); }, this);

    label2_->setObjectName(QStringLiteral("Label2"));
    text1_->setObjectName(QStringLiteral("Text1"));
    label3_->setObjectName(QStringLiteral("Label3"));
    label5_->setObjectName(QStringLiteral("Label5"));
    text2_->setObjectName(QStringLiteral("Text2"));
    label6_->setObjectName(QStringLiteral("Label6"));
    command1_->setObjectName(QStringLiteral("Command1"));
    picture1_->setObjectName(QStringLiteral("Picture1"));

    placeTwips(label2_, 105, 90, 180, 180);
    placeTwips(text1_, 315, 30, 420, 270);
    placeTwips(label3_, 975, 90, 180, 180);
    placeTwips(label5_, 1230, 90, 180, 180);
    placeTwips(text2_, 1425, 30, 330, 270);
    placeTwips(label6_, 1965, 90, 180, 180);
    placeTwips(command1_, 3000, 30, 600, 285);
    placeTwips(picture1_, 30, 375, kGridWidth, kGridHeight);

    // Enter in a box must not close the pop-up through a default button.
    command1_->setAutoDefault(false);
    connect(command1_, &QPushButton::clicked, this, [this] { reject(); });
    connect(text1_, &QLineEdit::textChanged, this, [this] { boxTyped(); });
    connect(text2_, &QLineEdit::textChanged, this, [this] { boxTyped(); });
    // Whatever the pop-up is asked to focus, the day grid takes the focus.
    setFocusProxy(picture1_);
    fitBoxFonts();
}

选择日期::~选择日期() = default;

QWidget* 选择日期::dayGrid() const
{
    return picture1_;
}

QWidget* 选择日期::previousYearArrow() const
{
    return label2_;
}

QWidget* 选择日期::nextYearArrow() const
{
    return label3_;
}

QWidget* 选择日期::previousMonthArrow() const
{
    return label5_;
}

QWidget* 选择日期::nextMonthArrow() const
{
    return label6_;
}

void 选择日期::显示时间(std::int32_t x, std::int32_t y, const platform::CivilDateTime& date, QLineEdit* target)
{
    move(x, y);
    calendarDate_ = date;
    targetBox_ = target;
    drawCalendar();
    exec();
}

void 选择日期::drawCalendar()
{
    const QDate date = calendarDate_.date;
    month_ = CalendarMonth(date);
    const int rows = month_.rowCount();
    const int selected = date.day();
    cellWidth_ = platform::roundToInt32(kGridWidth / 7.0);
    cellHeight_ = platform::roundToInt32(double(kGridHeight) / rows);

    drawing_ = true;
    text1_->setText(QString::number(date.year()));
    text2_->setText(QString::number(date.month()));
    drawing_ = false;

    const int gridW = kGridWidth;
    const int gridH = kGridHeight;
    const double cellW = cellWidth_;
    const double cellH = cellHeight_;
    const QColor shadow = systemColor(kButtonShadow);
    const QColor light = systemColor(k3DHighlight);

    picture_.fill(systemColor(kButtonFace));
    QPainter p(&picture_);
    // Filled rectangles and outlines take both corners; lines leave out their end point.
    // Arguments in twips.
    auto fill = [&](double x1, double y1, double x2, double y2, const QColor& colour) {
        p.fillRect(QRect(QPoint(px(x1), px(y1)), QPoint(px(x2), px(y2))), colour);
    };
    auto outline = [&](double x1, double y1, double x2, double y2, const QColor& colour) {
        p.setPen(colour);
        p.drawRect(px(x1), px(y1), px(x2) - px(x1), px(y2) - px(y1));
    };
    auto line = [&](double x1, double y1, double x2, double y2, const QColor& colour) {
        const QPoint from(px(x1), px(y1));
        QPoint to(px(x2), px(y2));
        if (from == to)
            return;
        to -= QPoint(to.x() > from.x()   ? 1
                     : to.x() < from.x() ? -1
                                         : 0,
                     to.y() > from.y()   ? 1
                     : to.y() < from.y() ? -1
                                         : 0);
        p.setPen(colour);
        p.drawLine(from, to);
    };
    // A rectangle in pixels, right and bottom excluded, each corner rounded on its own.
    auto pixelRect = [](double left, double top, double right, double bottom) {
        const int l = platform::roundToInt32(left);
        const int t = platform::roundToInt32(top);
        return QRect(l, t, platform::roundToInt32(right) - l, platform::roundToInt32(bottom) - t);
    };

    // The Sunday column and the other days; the header row keeps the grid's face colour.
    fill(0, cellH, cellW, gridH - 15, systemColor(kTooltipBackground));
    fill(cellW, cellH, gridW - 15, gridH - 15, systemColor(kWindow));

    // Sunken frame.
    outline(0, 0, gridW - 15, gridH - 15, light);
    line(0, 0, 0, gridH - 15, shadow);
    line(0, 0, gridW - 15, 0, shadow);
    outline(15, 15, gridW - 30, gridH - 30, shadow);
    line(15, 15, 15, gridH - 30, light);
    line(15, 15, gridW - 30, 15, light);

    p.setFont(font());
    const QColor text = systemColor(kWindowText);
    static const QString kHeader[] = {QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"),
                                      QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("五"),
                                      QStringLiteral("六")};
    for (int c = 1; c <= 7; ++c) {
        p.setPen(text);
        p.drawText(pixelRect(cellW / 15 * (c - 1), 2, cellW / 15 * c, cellH / 15), Qt::AlignCenter | Qt::TextSingleLine,
                   kHeader[c - 1]);
        line(c * cellW, 15, c * cellW, gridH - 30, shadow);
        line(c * cellW + 15, 15, c * cellW + 15, gridH - 30, light);
    }
    for (int r = 1; r <= rows; ++r) {
        line(15, r * cellH, gridW - 15, r * cellH, shadow);
        line(15, r * cellH + 15, gridW - 15, r * cellH + 15, light);
    }

    for (int r = 1; r < rows; ++r) {
        for (int c = 1; c <= 7; ++c) {
            const int n = month_.day(c, r);
            if (n == 0)
                continue;
            const QRect cell =
                pixelRect(cellW / 15 * (c - 1) + 2, cellH / 15 * r + 2, cellW / 15 * c - 2, cellH / 15 * (r + 1) - 2);
            // The chosen day is written in the highlight's own text colour, so that it stays
            // legible on any highlight.
            if (n == selected)
                p.fillRect(cell, systemColor(kHighlight));
            p.setPen(systemColor(n == selected ? kHighlightText : kWindowText));
            p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, QString::number(n));
        }
    }
    p.end();
    picture1_->update();
}

void 选择日期::navigate(const std::optional<QDate>& day)
{
    if (!day)
        return;
    calendarDate_ = {*day, QTime(0, 0)};
    drawCalendar();
}

void 选择日期::moveByMonths(int months)
{
    // From the month shown, whatever half-typed text the boxes hold.
    const QDate shown = calendarDate_.date;
    const int index = shown.year() * 12 + (shown.month() - 1) + months;
    navigate(navigationDate(index / 12, index % 12 + 1, shown.day()));
}

void 选择日期::boxTyped()
{
    if (drawing_)
        return;
    navigate(navigationDate(text1_->text(), text2_->text(), calendarDate_.date.day()));
}

void 选择日期::pick(QPointF pos, bool confirm)
{
    if (cellWidth_ <= 0 || cellHeight_ <= 0)
        return;
    const int row = static_cast<int>(std::floor(pos.y() * platform::kTwipsPerPixel / cellHeight_));
    const int col = static_cast<int>(std::floor(pos.x() * platform::kTwipsPerPixel / cellWidth_)) + 1;
    const int n = month_.day(col, row);
    if (n == 0)
        return; // the header row, an empty cell or outside the table
    calendarDate_.date = QDate(calendarDate_.date.year(), calendarDate_.date.month(), n);
    drawCalendar();
    if (!confirm)
        return;
    if (targetBox_)
        targetBox_->setText(platform::formatDateTime(calendarDate_, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    accept();
}

void 选择日期::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), systemColor(kButtonFace));
    // The fixed dialog border: a raised edge of two lines, then one of face colour.
    auto edge = [&p](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
    };
    edge(r, systemColor(k3DLight), systemColor(k3DDarkShadow));
    edge(r.adjusted(1, 1, -1, -1), systemColor(k3DHighlight), systemColor(kButtonShadow));
}

void 选择日期::fitBoxFonts()
{
    fitBoxFont(text1_, font(), QStringLiteral("0000"));
    fitBoxFont(text2_, font(), QStringLiteral("00"));
}

void 选择日期::changeEvent(QEvent* event)
{
    // The boxes are made after the pop-up's font is first set.
    if (event->type() == QEvent::FontChange && text1_)
        fitBoxFonts();
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            wasActive_ = true;
        else if (wasActive_ && isVisible())
            reject();
    }
    QDialog::changeEvent(event);
}

void 选择日期::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    picture1_->setFocus();
}

} // namespace tabulon
