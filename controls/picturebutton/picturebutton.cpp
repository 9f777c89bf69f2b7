#include "controls/picturebutton/picturebutton.h"

#include "controls/picturebutton/picturebuttonart.h"
#include "controls/picturebutton/rectstrshape.h"
#include "platform/propertybag.h"

#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

using platform::PicturePtr;
using platform::Variant;

namespace tabulon {

namespace {

// Each picture property gets its own picture object, as each holder box loads its own
// copy of the artwork; the images themselves are shared.
PicturePtr artPicture(ButtonArt kind)
{
    return std::make_shared<const platform::Picture>(platform::Picture{buttonArt(kind)});
}

bool hasImage(const PicturePtr& picture)
{
    return picture && !picture->image.isNull();
}

// Stored pictures default to Nothing.
Variant noPicture()
{
    return Variant(PicturePtr());
}

PicturePtr readPicture(const platform::PropertyBag& bag, const char* name)
{
    return bag.ReadProperty(QLatin1String(name), noPicture()).toPicture();
}

void writePicture(platform::PropertyBag& bag, const char* name, const PicturePtr& picture)
{
    bag.WriteProperty(QLatin1String(name), Variant(picture), noPicture());
}

} // namespace

PictureButton::PictureButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    picture1_ = new QLabel(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFocusPolicy(Qt::NoFocus);
    picture1_->setMouseTracking(true);
    picture1_->move(0, 0);
    picture1_->installEventFilter(this);
    timer1_.setObjectName(QStringLiteral("Timer1"));
    connect(&timer1_, &QTimer::timeout, this, &PictureButton::repeatTick);
    InitNew();
    showPicture(picture_);
    fitToBase();
}

PictureButton::~PictureButton() = default;

// --- Settings ---

void PictureButton::InitNew()
{
    autoMouseDown_ = false;
    picture_ = artPicture(ButtonArt::Normal);
    mouseMovePicture_ = artPicture(ButtonArt::Normal);
    mouseMoveFocusPicture_ = artPicture(ButtonArt::Focus);
    mouseDownPicture_ = artPicture(ButtonArt::Pressed);
    mouseDownFocusPicture_ = artPicture(ButtonArt::Pressed);
    focusPicture_ = artPicture(ButtonArt::Focus);
    falsePicture_ = artPicture(ButtonArt::Disabled);
    takeBaseSize();
    rectStr_ = QString::fromLatin1(kDefaultRectStr);
}

void PictureButton::Load(platform::PropertyBag& bag)
{
    picture_ = readPicture(bag, "Picture");
    takeBaseSize();
    mouseMovePicture_ = readPicture(bag, "MouseMovePicture");
    mouseMoveFocusPicture_ = readPicture(bag, "MouseMoveFocusPicture");
    mouseDownPicture_ = readPicture(bag, "MouseDownPicture");
    mouseDownFocusPicture_ = readPicture(bag, "MouseDownFocusPicture");
    focusPicture_ = readPicture(bag, "FocusPicture");
    falsePicture_ = readPicture(bag, "FalsePicture");
    autoMouseDown_ = bag.ReadProperty(QStringLiteral("AutoMouseDown"), Variant(false)).toBool();
    // The enabled state only: the shown picture follows at the next change of state.
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), Variant(true)).toBool());
    rectStr_ = bag.ReadProperty(QStringLiteral("RectStr"), Variant(QString::fromLatin1(kDefaultRectStr))).toText();
}

void PictureButton::Save(platform::PropertyBag& bag)
{
    writePicture(bag, "MouseMovePicture", mouseMovePicture_);
    writePicture(bag, "MouseMoveFocusPicture", mouseMoveFocusPicture_);
    writePicture(bag, "MouseDownPicture", mouseDownPicture_);
    writePicture(bag, "MouseDownFocusPicture", mouseDownFocusPicture_);
    writePicture(bag, "Picture", picture_);
    writePicture(bag, "FocusPicture", focusPicture_);
    writePicture(bag, "FalsePicture", falsePicture_);
    bag.WriteProperty(QStringLiteral("AutoMouseDown"), Variant(autoMouseDown_), Variant(false));
    bag.WriteProperty(QStringLiteral("Enabled"), Variant(Enabled()), Variant(true));
    bag.WriteProperty(QStringLiteral("RectStr"), Variant(rectStr_), Variant(QString::fromLatin1(kDefaultRectStr)));
}

// --- Properties ---

void PictureButton::setPicture(const PicturePtr& picture)
{
    picture_ = picture;
    takeBaseSize();
    PropertyChanged(QStringLiteral("Picture"));
    showPicture(hasFocus_ ? focusPicture_ : picture_);
}

void PictureButton::setFocusPicture(const PicturePtr& picture)
{
    focusPicture_ = picture;
    PropertyChanged(QStringLiteral("FocusPicture"));
}

void PictureButton::setFalsePicture(const PicturePtr& picture)
{
    falsePicture_ = picture;
    PropertyChanged(QStringLiteral("FalsePicture"));
}

void PictureButton::setMouseMovePicture(const PicturePtr& picture)
{
    mouseMovePicture_ = picture;
    PropertyChanged(QStringLiteral("MouseMovePicture"));
}

void PictureButton::setMouseMoveFocusPicture(const PicturePtr& picture)
{
    mouseMoveFocusPicture_ = picture;
    PropertyChanged(QStringLiteral("MouseMoveFocusPicture"));
}

void PictureButton::setMouseDownPicture(const PicturePtr& picture)
{
    mouseDownPicture_ = picture;
    PropertyChanged(QStringLiteral("MouseDownPicture"));
}

void PictureButton::setMouseDownFocusPicture(const PicturePtr& picture)
{
    mouseDownFocusPicture_ = picture;
    PropertyChanged(QStringLiteral("MouseDownFocusPicture"));
}

void PictureButton::setAutoMouseDown(bool value)
{
    autoMouseDown_ = value;
    PropertyChanged(QStringLiteral("AutoMouseDown"));
}

bool PictureButton::Enabled() const
{
    return !testAttribute(Qt::WA_ForceDisabled);
}

void PictureButton::setEnabledState(bool value)
{
    if (!value) {
        // A disabled button neither holds the mouse nor keeps repeating Click.
        releaseCapture();
        timer1_.stop();
        pressed_ = false;
        clickArmed_ = false;
    }
    setEnabled(value);
    showPicture(!value ? falsePicture_ : hasFocus_ ? focusPicture_ : picture_);
    PropertyChanged(QStringLiteral("Enabled"));
}

void PictureButton::setRectStr(const QString& value)
{
    rectStr_ = value;
    PropertyChanged(QStringLiteral("RectStr"));
    ShowRECT();
}

void PictureButton::ShowRECT()
{
    const std::optional<QRegion> region = rectStrRegion(rectStr_, size());
    if (!region)
        return;
    // An empty mask would mean no mask at all; a shape that covers nothing keeps the
    // whole window hidden instead.
    setMask(region->isEmpty() ? QRegion(-1, -1, 1, 1) : *region);
    update();
}

// --- State ---

QWidget* PictureButton::pictureBox() const
{
    return picture1_;
}

bool PictureButton::capturing() const
{
    return QWidget::mouseGrabber() == picture1_;
}

void PictureButton::showPicture(const PicturePtr& picture)
{
    if (picture == shown_)
        return;
    shown_ = picture;
    if (hasImage(picture)) {
        picture1_->setPixmap(QPixmap::fromImage(picture->image));
        picture1_->resize(picture->image.size());
    } else {
        picture1_->clear();
    }
}

void PictureButton::takeBaseSize()
{
    if (hasImage(picture_))
        baseSize_ = picture_->image.size();
}

void PictureButton::fitToBase()
{
    if (size() != baseSize_)
        resize(baseSize_);
    picture1_->move(0, 0);
}

// --- Window events ---

void PictureButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A button loaded disabled shows it from the start.
    showPicture(Enabled() ? picture_ : falsePicture_);
    fitToBase();
    ShowRECT();
}

void PictureButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitToBase();
}

void PictureButton::hideEvent(QHideEvent* event)
{
    // A hidden button cannot be under the pointer.
    releaseCapture();
    timer1_.stop();
    pressed_ = false;
    clickArmed_ = false;
    QWidget::hideEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    hasFocus_ = true;
    showPicture(pressed_ ? mouseDownPicture_ : focusPicture_);
}

void PictureButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    hasFocus_ = false;
    showPicture(picture_);
}

// --- Mouse on Picture1 ---

bool PictureButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != picture1_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (isEnabled())
            pointerMoved(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The second press of a double click comes as a double click only. It is a press
        // like any other: each press and release over the button is a click.
        if (isEnabled())
            leftPressed(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        if (isEnabled())
            leftReleased(*static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

bool PictureButton::inside(QPointF pos) const
{
    return pos.x() >= 0 && pos.x() <= picture1_->width() && pos.y() >= 0 && pos.y() <= picture1_->height();
}

void PictureButton::pointerMoved(const QMouseEvent& event)
{
    if (!inside(event.position())) {
        pointerLeft();
        return;
    }
    // Holding the mouse reports the move that leaves the button.
    if (!capturing())
        picture1_->grabMouse();
    if (event.buttons() == Qt::LeftButton)
        showPicture(hasFocus_ ? mouseDownPicture_ : mouseDownFocusPicture_);
    else
        showPicture(hasFocus_ ? mouseMoveFocusPicture_ : mouseMovePicture_);
}

void PictureButton::pointerLeft()
{
    releaseCapture();
    pressed_ = false;
    timer1_.stop();
    showPicture(hasFocus_ ? focusPicture_ : picture_);
}

void PictureButton::leftPressed(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    // While Picture1 holds the mouse, a press anywhere reaches it; one away from the
    // button is the pointer having left it.
    if (!inside(event.position())) {
        pointerLeft();
        return;
    }
    clickArmed_ = true;
    if (shown_ == mouseDownPicture_)
        return;
    pressed_ = true;
    showPicture(mouseDownPicture_);
    if (autoMouseDown_) {
        timer1_.setInterval(kRepeatDelayMs);
        timer1_.start();
    }
}

void PictureButton::leftReleased(const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    const bool click = clickArmed_ && inside(event.position());
    clickArmed_ = false;
    if (pressed_) {
        pressed_ = false;
        timer1_.stop();
        showPicture(mouseMoveFocusPicture_);
    }
    if (click)
        raiseClick();
}

void PictureButton::releaseCapture()
{
    if (capturing())
        picture1_->releaseMouse();
}

void PictureButton::repeatTick()
{
    timer1_.setInterval(kRepeatIntervalMs);
    raiseClick();
}

void PictureButton::raiseClick()
{
    // The host may open a modal window on Click; the mouse must be free for it. The next
    // move over the button takes it again.
    releaseCapture();
    std::vector<Variant> args;
    RaiseEvent(picturebutton::eventid::Click, args);
}

} // namespace tabulon
