#pragma once

#include "controls/librarycontrol.h"
#include "controls/picturebutton/picturebuttonids.h"
#include "platform/variant.h"

#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

class QLabel;
class QMouseEvent;

namespace tabulon {

// A button drawn entirely by pictures, one per interaction state, with an optional
// repeat of Click while it is held and an optional window shape given by RectStr. The
// control always takes the size of its base picture. Its child Picture1 shows the
// current state's picture and receives all mouse input.
//
// Properties are a getter named as the property and a setter "set" + name. Enabled is
// the exception: its setter is setEnabledState, so that it does not silently hide
// QWidget::setEnabled (which changes the enabled state without choosing the picture).
// Hosts reach the members through Invoke (ids of picturebuttonids.h); Click is raised to
// the advised event sink.
class PictureButton : public QWidget, public LibraryControl {
    Q_OBJECT

public:
    // The repeat of a held button with AutoMouseDown: the first Click after this delay,
    // then one per interval, a rate a person can follow.
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 50;
    static constexpr char kDefaultRectStr[] = "#1;0,0;88,33;11,11";

    // The settings the host's store keeps, at the store's defaults. A new button shows
    // the library's own artwork instead of no pictures (InitNew).
    struct Settings {
        platform::PicturePtr picture;
        platform::PicturePtr focusPicture;
        platform::PicturePtr falsePicture;
        platform::PicturePtr mouseMovePicture;
        platform::PicturePtr mouseMoveFocusPicture;
        platform::PicturePtr mouseDownPicture;
        platform::PicturePtr mouseDownFocusPicture;
        bool autoMouseDown = false;
        QString rectStr = QString::fromLatin1(kDefaultRectStr);
    };

    // A new button holds the default pictures and settings (the new-instance step), so a
    // button made in code is usable without InitNew or Load.
    explicit PictureButton(QWidget* parent = nullptr);
    ~PictureButton() override;

    // --- platform::Control ---
    QWidget* Window() override { return this; }
    platform::Variant Invoke(platform::DispId id, platform::InvokeKind kind,
                             std::vector<platform::Variant>& args) override;
    void InitNew() override;
    void Load(platform::PropertyBag& bag) override;
    void Save(platform::PropertyBag& bag) override;

    // --- Properties ---
    platform::PicturePtr Picture() const { return settings_.picture; }
    void setPicture(const platform::PicturePtr& picture);
    platform::PicturePtr FocusPicture() const { return settings_.focusPicture; }
    void setFocusPicture(const platform::PicturePtr& picture)
    {
        changeProperty(settings_.focusPicture, picture, QStringLiteral("FocusPicture"));
    }
    platform::PicturePtr FalsePicture() const { return settings_.falsePicture; }
    void setFalsePicture(const platform::PicturePtr& picture)
    {
        changeProperty(settings_.falsePicture, picture, QStringLiteral("FalsePicture"));
    }
    platform::PicturePtr MouseMovePicture() const { return settings_.mouseMovePicture; }
    void setMouseMovePicture(const platform::PicturePtr& picture)
    {
        changeProperty(settings_.mouseMovePicture, picture, QStringLiteral("MouseMovePicture"));
    }
    platform::PicturePtr MouseMoveFocusPicture() const { return settings_.mouseMoveFocusPicture; }
    void setMouseMoveFocusPicture(const platform::PicturePtr& picture)
    {
        changeProperty(settings_.mouseMoveFocusPicture, picture, QStringLiteral("MouseMoveFocusPicture"));
    }
    platform::PicturePtr MouseDownPicture() const { return settings_.mouseDownPicture; }
    void setMouseDownPicture(const platform::PicturePtr& picture)
    {
        changeProperty(settings_.mouseDownPicture, picture, QStringLiteral("MouseDownPicture"));
    }
    platform::PicturePtr MouseDownFocusPicture() const { return settings_.mouseDownFocusPicture; }
    void setMouseDownFocusPicture(const platform::PicturePtr& picture)
    {
        changeProperty(settings_.mouseDownFocusPicture, picture, QStringLiteral("MouseDownFocusPicture"));
    }
    bool AutoMouseDown() const { return settings_.autoMouseDown; }
    void setAutoMouseDown(bool value)
    {
        changeProperty(settings_.autoMouseDown, value, QStringLiteral("AutoMouseDown"));
    }
    // The control's own enabled state (not its parent's).
    bool Enabled() const;
    void setEnabledState(bool value);
    const QString& RectStr() const { return settings_.rectStr; }
    void setRectStr(const QString& value);

    // --- Methods ---
    // Gives the control's window the shape RectStr describes.
    void ShowRECT();

    // --- State read by the date/time field and by tests ---
    // The picture Picture1 shows now.
    platform::PicturePtr shownPicture() const { return shown_; }
    // Picture1, the child that shows the pictures and receives the mouse.
    QWidget* pictureBox() const;
    // Timer1 runs: a held button with AutoMouseDown repeats Click.
    bool repeating() const { return timer1_.isActive(); }
    // Picture1 holds the mouse because the pointer is over it.
    bool capturing() const;
    bool pressed() const { return pressed_; }
    // The size of the base picture, which the control takes at every show and resize.
    QSize baseSize() const { return baseSize_; }

    QSize sizeHint() const override { return baseSize_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Puts `picture` on Picture1 unless it is the picture shown already.
    void showPicture(const platform::PicturePtr& picture);
    // The base picture's size when it has an image; the size stays otherwise.
    void takeBaseSize();
    void fitToBase();
    void pointerMoved(const QMouseEvent& event);
    void pointerLeft();
    void leftPressed(const QMouseEvent& event);
    void leftReleased(const QMouseEvent& event);
    void releaseCapture();
    void repeatTick();
    void raiseClick();
    bool inside(QPointF pos) const;

    Settings settings_;

    bool hasFocus_ = false;
    bool pressed_ = false;
    // A left press landed on Picture1 and its release has not come yet: the release
    // over Picture1 is a click.
    bool clickArmed_ = false;
    QSize baseSize_;
    platform::PicturePtr shown_;

    QLabel* picture1_ = nullptr;
    QTimer timer1_;
};

} // namespace tabulon
