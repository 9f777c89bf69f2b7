#include "controls/datetime/timetext.h"

#include "controls/datetime/calendarplacement.h"
#include "controls/datetime/calendarpopup.h"
#include "controls/picturebutton/picturebutton.h"
#include "controls/storedsetting.h"
#include "platform/controlsite.h"
#include "platform/datetimepattern.h"
#include "platform/eventsink.h"
#include "platform/fontconversion.h"
#include "platform/keycodes.h"
#include "platform/locale.h"
#include "platform/olecolor.h"
#include "platform/propertybag.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>

using platform::Variant;

namespace tabulon {

namespace {

constexpr int kWindowColour = 5;
constexpr int kButtonFaceColour = 15;
// The drop-down button's window shape: a code no shape has, so the plain rectangle.
constexpr char kButtonRectStr[] = "#0;0,0;88,33;11,11";
// Text1 and PictureButton1 side by side, in twips.
constexpr int kDesignWidthTwips = 2700;
// The stored default of Enabled.
constexpr bool kEnabled = true;

int px(int twips)
{
    return platform::twipsToPixels(twips);
}

// Focus that comes or goes with the whole window (another program, a menu) is not the
// box being entered or left.
bool windowFocusChange(const QFocusEvent* event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

// The key that types a control character, for a character the host put in place of
// another; printable characters need none.
Qt::Key keyTyping(char16_t character)
{
    switch (character) {
    case u'\b': return Qt::Key_Backspace;
    case u'\t': return Qt::Key_Tab;
    case u'\r': return Qt::Key_Return;
    case u'\x1b': return Qt::Key_Escape;
    default: return Qt::Key_unknown;
    }
}

} // namespace

// The field is the drop-down button's site and event sink, as a form is for a control.
class TimeText::ButtonHost final : public platform::ControlSite, public platform::EventSink {
public:
    explicit ButtonHost(TimeText& field) : field_(field) {}

    // The field keeps none of the button's settings.
    void OnPropertyChanged(const QString&) override {}
    bool AmbientUserMode() const override { return field_.AmbientUserMode(); }
    platform::Font AmbientFont() const override { return field_.AmbientFont(); }
    void Event(platform::DispId eventId, std::vector<Variant>&) override
    {
        if (eventId == picturebutton::eventid::Click)
            field_.dropDown();
    }

private:
    TimeText& field_;
};

TimeText::TimeText(QWidget* parent)
    : QWidget(parent), timeFormat_(QString::fromLatin1(kDefaultTimeFormat)),
      buttonHost_(std::make_unique<ButtonHost>(*this))
{
    setFont(platform::toQFont(platform::Font{}));

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFrame(false);
    text1_->installEventFilter(this);

    // Made in code, so it starts from its new-instance settings.
    pictureButton1_ = new PictureButton(this);
    pictureButton1_->setObjectName(QStringLiteral("PictureButton1"));
    pictureButton1_->SetSite(buttonHost_.get());
    pictureButton1_->Advise(buttonHost_.get());
    pictureButton1_->InitNew();
    pictureButton1_->setRectStr(QString::fromLatin1(kButtonRectStr));

    setFocusProxy(text1_);
    resize(px(kDesignWidthTwips), pictureButton1_->height() + px(2 * kBorderTwips));
    layOut();
    InitNew();
}

TimeText::~TimeText()
{
    // The button must not report to a host that is going away.
    pictureButton1_->Advise(nullptr);
    pictureButton1_->SetSite(nullptr);
}

// --- Settings ---

void TimeText::InitNew()
{
    value_ = platform::formatDateText(QDateTime::currentDateTime());
    timeFormat_ = QString::fromLatin1(kDefaultTimeFormat);
    showValue();
}

void TimeText::Load(platform::PropertyBag& bag)
{
    stored::read(bag, "Value", value_, QString());
    stored::read(bag, "TimeFormat", timeFormat_, QString::fromLatin1(kDefaultTimeFormat));
    showValue();
    // The enabled state only; the box keeps its colour.
    bool enabled = kEnabled;
    stored::read(bag, "Enabled", enabled, kEnabled);
    setEnabled(enabled);
}

void TimeText::Save(platform::PropertyBag& bag)
{
    stored::write(bag, "Value", value_, QString());
    stored::write(bag, "TimeFormat", timeFormat_, QString::fromLatin1(kDefaultTimeFormat));
    stored::write(bag, "Enabled", Enabled(), kEnabled);
}

// --- Properties ---

void TimeText::setValue(const QString& value)
{
    value_ = platform::formatDateTimeText(value, timeFormat_);
    showValue();
    PropertyChanged(QStringLiteral("Value"));
}

void TimeText::setTimeFormat(const QString& pattern)
{
    timeFormat_ = pattern;
    showValue();
    value_ = text1_->text();
    PropertyChanged(QStringLiteral("TimeFormat"));
}

bool TimeText::Enabled() const
{
    return !testAttribute(Qt::WA_ForceDisabled);
}

void TimeText::setEnabledState(bool value)
{
    QPalette palette = text1_->palette();
    palette.setColor(QPalette::Base, platform::systemColor(value ? kWindowColour : kButtonFaceColour));
    text1_->setPalette(palette);
    text1_->setEnabled(value);
    pictureButton1_->setEnabledState(value);
    setEnabled(value);
    PropertyChanged(QStringLiteral("Enabled"));
}

// --- Steps ---

void TimeText::showValue()
{
    text1_->setText(platform::formatDateTimeText(value_, timeFormat_));
}

void TimeText::acceptEntry()
{
    const QString entry = platform::formatDateTimeText(text1_->text(), timeFormat_);
    if (platform::readDateTime(entry))
        value_ = entry;
    showValue();
}

void TimeText::dropDown()
{
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* shownOn = screen();
    const QPoint at = calendarPlacement(field, shownOn ? shownOn->geometry() : QRect(QPoint(0, 0), field.size()));
    raise(timetext::eventid::SelectDate);

    // Text that is not a date opens the calendar on Value, and on today when Value is
    // none either.
    const platform::CivilDateTime date =
        platform::readDateTime(text1_->text())
            .value_or(platform::readDateTime(value_).value_or(platform::currentCivilDateTime()));
    calendarOpen_ = true;
    {
        选择日期 calendar(this);
        calendar.setFont(font());
        calendar.显示时间(at.x(), at.y(), date, text1_);
    }
    calendarOpen_ = false;

    const QString entry = platform::formatDateTimeText(text1_->text(), timeFormat_);
    if (!platform::readDateTime(entry)) {
        showValue();
        // The host may have marked itself busy at SelectDate: it always hears that the
        // calendar is gone.
        raise(timetext::eventid::SelectOver);
        return;
    }
    value_ = entry;
    showValue();
    text1_->selectAll();
    text1_->setFocus();
    raise(timetext::eventid::SelectOver);
    raise(timetext::eventid::Change);
}

void TimeText::raise(platform::DispId eventId)
{
    std::vector<Variant> args;
    RaiseEvent(eventId, args);
}

// --- The box's events ---

bool TimeText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != text1_ || replaying_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: return keyPressed(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: return keyReleased(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (!calendarOpen_ && !windowFocusChange(static_cast<QFocusEvent*>(event))) {
            showValue();
            text1_->selectAll();
        }
        break;
    case QEvent::FocusOut:
        if (!calendarOpen_ && !windowFocusChange(static_cast<QFocusEvent*>(event)))
            acceptEntry();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TimeText::keyPressed(QKeyEvent* event)
{
    const std::int16_t code = platform::keyCodeOf(event->key(), event->modifiers());
    if (code != 0) {
        std::vector<Variant> args{Variant(code), Variant(platform::shiftStateOf(event->modifiers()))};
        RaiseEvent(timetext::eventid::KeyDown, args);
        if (readBack(args[0], &Variant::toInt32, std::int32_t{code}) == 0)
            return true;
    }
    const QString text = event->text();
    if (text.size() != 1)
        return false;
    const std::int32_t typed = text.at(0).unicode();
    std::vector<Variant> args{Variant(typed)};
    RaiseEvent(timetext::eventid::KeyPress, args);
    const std::int32_t character = readBack(args[0], &Variant::toInt32, typed);
    if (character == typed)
        return false;
    if (character > 0 && character <= 0xFFFF) {
        // Another character in place of the typed one: the box gets that one instead.
        const QChar replacement(static_cast<char16_t>(character));
        QKeyEvent typedInstead(QEvent::KeyPress, keyTyping(replacement.unicode()), Qt::NoModifier,
                               QString(replacement));
        replaying_ = true;
        QCoreApplication::sendEvent(text1_, &typedInstead);
        replaying_ = false;
    }
    return true;
}

bool TimeText::keyReleased(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return false;
    const std::int16_t code = platform::keyCodeOf(event->key(), event->modifiers());
    if (code == 0)
        return false;
    std::vector<Variant> args{Variant(code), Variant(platform::shiftStateOf(event->modifiers()))};
    RaiseEvent(timetext::eventid::KeyUp, args);
    return readBack(args[0], &Variant::toInt32, std::int32_t{code}) == 0;
}

// --- Window events ---

void TimeText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TimeText::layOut()
{
    const QSize button = pictureButton1_->size();
    const int border = px(kBorderTwips);
    const int wantedHeight = button.height() + 2 * border;
    if (height() != wantedHeight)
        resize(width(), wantedHeight);
    if (width() < px(kMinimumWidthTwips))
        resize(px(kMinimumWidthTwips), height());
    pictureButton1_->move(width() - button.width() - border, border);
    text1_->setGeometry(border, border, width() - button.width() - 2 * border, button.height());
    update();
}

void TimeText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), platform::systemColor(kWindowColour));
    p.setPen(QColor(kOutlineRed, kOutlineGreen, kOutlineBlue));
    p.drawRect(0, 0, width() - 1, height() - 1);
}

void TimeText::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showValue();
}

} // namespace tabulon
