#include "controls/picturebutton/picturebutton.h"

#include "controls/picturebutton/picturebuttonart.h"
#include "controls/picturebutton/rectstrshape.h"
#include "controls/storedsetting.h"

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

// The stored default of Enabled.
constexpr bool kEnabled = true;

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
    showPicture(settings_.picture);
    fitToBase();
}

PictureButton::~PictureButton() = default;

// --- Settings ---

void PictureButton::InitNew()
{
    settings_ = Settings{};
    settings_.picture = artPicture(ButtonArt::Normal);
    settings_.mouseMovePicture = artPicture(ButtonArt::Normal);
    settings_.mouseMoveFocusPicture = artPicture(ButtonArt::Focus);
    settings_.mouseDownPicture = artPicture(ButtonArt::Pressed);
    settings_.mouseDownFocusPicture = artPicture(ButtonArt::Pressed);
    settings_.focusPicture = artPicture(ButtonArt::Focus);
    settings_.falsePicture = artPicture(ButtonArt::Disabled);
    takeBaseSize();
}

void PictureButton::Load(platform::PropertyBag& bag)
{
    const Settings defaults;
    stored::read(bag, "Picture", settings_.picture, defaults.picture);
    takeBaseSize();
    stored::read(bag, "MouseMovePicture", settings_.mouseMovePicture, defaults.mouseMovePicture);
    stored::read(bag, "MouseMoveFocusPicture", settings_.mouseMoveFocusPicture, defaults.mouseMoveFocusPicture);
    stored::read(bag, "MouseDownPicture", settings_.mouseDownPicture, defaults.mouseDownPicture);
    stored::read(bag, "MouseDownFocusPicture", settings_.mouseDownFocusPicture, defaults.mouseDownFocusPicture);
    stored::read(bag, "FocusPicture", settings_.focusPicture, defaults.focusPicture);
    stored::read(bag, "FalsePicture", settings_.falsePicture, defaults.falsePicture);
    stored::read(bag, "AutoMouseDown", settings_.autoMouseDown, defaults.autoMouseDown);
    // The enabled state only: the shown picture follows at the next change of state.
    bool enabled = kEnabled;
    stored::read(bag, "Enabled", enabled, kEnabled);
    setEnabled(enabled);
    stored::read(bag, "RectStr", settings_.rectStr, defaults.rectStr);
}

void PictureButton::Save(platform::PropertyBag& bag)
{
    const Settings defaults;
    stored::write(bag, "MouseMovePicture", settings_.mouseMovePicture, defaults.mouseMovePicture);
    stored::write(bag, "MouseMoveFocusPicture", settings_.mouseMoveFocusPicture, defaults.mouseMoveFocusPicture);
    stored::write(bag, "MouseDownPicture", settings_.mouseDownPicture, defaults.mouseDownPicture);
    stored::write(bag, "MouseDownFocusPicture", settings_.mouseDownFocusPicture, defaults.mouseDownFocusPicture);
    stored::write(bag, "Picture", settings_.picture, defaults.picture);
    stored::write(bag, "FocusPicture", settings_.focusPicture, defaults.focusPicture);
    stored::write(bag, "FalsePicture", settings_.falsePicture, defaults.falsePicture);
    stored::write(bag, "AutoMouseDown", settings_.autoMouseDown, defaults.autoMouseDown);
    stored::write(bag, "Enabled", Enabled(), kEnabled);
    stored::write(bag, "RectStr", settings_.rectStr, defaults.rectStr);
}

// --- Properties ---

void PictureButton::setPicture(const PicturePtr& picture)
{
    settings_.picture = picture;
    takeBaseSize();
    PropertyChanged(QStringLiteral("Picture"));
    showPicture(hasFocus_ ? settings_.focusPicture : settings_.picture);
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
    showPicture(!value ? settings_.falsePicture : hasFocus_ ? settings_.focusPicture : settings_.picture);
    PropertyChanged(QStringLiteral("Enabled"));
}

void PictureButton::setRectStr(const QString& value)
{
    changeProperty(settings_.rectStr, value, QStringLiteral("RectStr"));
    ShowRECT();
}

void PictureButton::ShowRECT()
{
    const std::optional<QRegion> region = rectStrRegion(settings_.rectStr, size());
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
    if (hasImage(settings_.picture))
        baseSize_ = settings_.picture->image.size();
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
    showPicture(Enabled() ? settings_.picture : settings_.falsePicture);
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
    showPicture(pressed_ ? settings_.mouseDownPicture : settings_.focusPicture);
}

void PictureButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    hasFocus_ = false;
    showPicture(settings_.picture);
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
    default: return QWidget::eventFilter(watched, event);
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
        showPicture(hasFocus_ ? settings_.mouseDownPicture : settings_.mouseDownFocusPicture);
    else
        showPicture(hasFocus_ ? settings_.mouseMoveFocusPicture : settings_.mouseMovePicture);
}

void PictureButton::pointerLeft()
{
    releaseCapture();
    pressed_ = false;
    timer1_.stop();
    showPicture(hasFocus_ ? settings_.focusPicture : settings_.picture);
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
    if (shown_ == settings_.mouseDownPicture)
        return;
    pressed_ = true;
    showPicture(settings_.mouseDownPicture);
    if (settings_.autoMouseDown) {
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
        showPicture(settings_.mouseMoveFocusPicture);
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
