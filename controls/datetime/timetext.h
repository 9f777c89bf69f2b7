#pragma once

#include "controls/datetime/timetextids.h"
#include "controls/librarycontrol.h"
#include "platform/variant.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QKeyEvent;
class QLineEdit;

namespace tabulon {

class PictureButton;

// The date/time field: a borderless one-line box showing a date and time in the pattern
// TimeFormat, with a drop-down button at its right edge that opens the calendar pop-up
// 选择日期 below or above the field. Value is the last accepted date/time, held as text
// already written with TimeFormat. Typed text is taken when the box is left and reads as
// a date; otherwise the box silently shows Value again. The grid uses one as its date
// editor.
//
// Properties are a getter named as the property and a setter "set" + name. Enabled's
// setter is setEnabledState, so that it does not silently hide QWidget::setEnabled
// (which changes the enabled state without the box's colour). Hosts reach the members
// through Invoke (ids of timetextids.h); events go to the advised event sink, the key
// events with by-reference arguments that act on the box.
class TimeText : public QWidget, public LibraryControl {
    Q_OBJECT

public:
    static constexpr char kDefaultTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
    // Design geometry of the children, in twips.
    static constexpr int kBorderTwips = 30;
    static constexpr int kMinimumWidthTwips = 500;
    // The outline drawn around the field.
    static constexpr int kOutlineRed = 127;
    static constexpr int kOutlineGreen = 157;
    static constexpr int kOutlineBlue = 185;

    // A new field holds the new-instance settings (the current date and time), so a
    // field made in code is usable without InitNew or Load.
    explicit TimeText(QWidget* parent = nullptr);
    ~TimeText() override;

    // --- platform::Control ---
    QWidget* Window() override { return this; }
    platform::Variant Invoke(platform::DispId id, platform::InvokeKind kind,
                             std::vector<platform::Variant>& args) override;
    void InitNew() override;
    void Load(platform::PropertyBag& bag) override;
    void Save(platform::PropertyBag& bag) override;

    // --- Properties ---
    const QString& Value() const { return value_; }
    // Stored as written with TimeFormat; a text that is not a date is stored as it is.
    void setValue(const QString& value);
    const QString& TimeFormat() const { return timeFormat_; }
    // Re-stores Value in the new pattern.
    void setTimeFormat(const QString& pattern);
    // The control's own enabled state (not its parent's).
    bool Enabled() const;
    void setEnabledState(bool value);

    // --- Steps a host may run itself ---
    // What leaving the box does: the typed text, written with TimeFormat, becomes Value
    // when it reads as a date; the box then shows Value.
    void acceptEntry();
    // What a click on the drop-down button does: SelectDate, the calendar shown modally on
    // the box's date (else on Value's, else on today), then the picked value taken over
    // with SelectOver and Change. SelectOver comes whenever the calendar has closed.
    void dropDown();

    // --- Children, read by hosts and tests ---
    QLineEdit* box() const { return text1_; }                         // Text1
    PictureButton* dropDownButton() const { return pictureButton1_; } // PictureButton1

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class ButtonHost;

    // The box shows Value written with TimeFormat.
    void showValue();
    void layOut();
    // The box's key events, raised to the host; true when the host consumed the key.
    bool keyPressed(QKeyEvent* event);
    bool keyReleased(QKeyEvent* event);
    void raise(platform::DispId eventId);

    QString value_;
    QString timeFormat_;
    // The calendar is open: the box's focus changes meanwhile are the pop-up's doing.
    bool calendarOpen_ = false;
    // A replacement character from KeyPress is being delivered to the box.
    bool replaying_ = false;

    QLineEdit* text1_ = nullptr;
    PictureButton* pictureButton1_ = nullptr;
    std::unique_ptr<ButtonHost> buttonHost_;
};

} // namespace tabulon
