#pragma once

#include "controls/datetime/calendarmonth.h"
#include "platform/datetimepattern.h"

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tabulon {

class CalendarArrow;
class CalendarDayGrid;

// The pop-up month calendar of the date/time field. It is made for each use, shown
// modally by 显示时间 and unloaded after a day is picked, after 取消 and when it loses
// the activation. A press on a day highlights it, the release over a day writes it into
// the target box. Its year and month arrows and boxes move through the months; the time
// of day given to 显示时间 is kept by a pick made without navigating, a navigation sets
// it to 00:00:00.
//
// Geometry is in twips at 15 per pixel. The class carries no Q_OBJECT (moc does not take
// its Chinese name); its children are connected with lambdas.
class 选择日期 : public QDialog {
public:
    // The whole pop-up, fixed dialog border included, in pixels; the field places it by
    // these two numbers.
    static constexpr int kPopupWidth = 249;
    static constexpr int kPopupHeight = 175;
    // The day grid Picture1, in twips.
    static constexpr int kGridWidth = 3570;
    static constexpr int kGridHeight = 2130;

    explicit 选择日期(QWidget* parent = nullptr);
    ~选择日期() override;

    // Moves the pop-up to (x, y) screen pixels, shows the month of `date` with that day
    // highlighted and returns once the pop-up is closed; a picked day is then in `target`
    // as "yyyy-MM-dd HH:mm:ss".
    void 显示时间(std::int32_t x, std::int32_t y, const platform::CivilDateTime& date, QLineEdit* target);

    // --- State, read by tests ---
    const platform::CivilDateTime& CalendarDate() const { return calendarDate_; }
    QLineEdit* TargetBox() const { return targetBox_; }
    const CalendarMonth& DayCells() const { return month_; }
    int cellWidth() const { return cellWidth_; }   // twips
    int cellHeight() const { return cellHeight_; } // twips
    // The day grid's picture as last drawn, one pixel per screen pixel.
    const QImage& dayGridPicture() const { return picture_; }
    QWidget* dayGrid() const;                      // Picture1
    QLineEdit* yearBox() const { return text1_; }  // Text1
    QLineEdit* monthBox() const { return text2_; } // Text2
    QPushButton* cancelButton() const { return command1_; }
    QWidget* previousYearArrow() const;  // Label2
    QWidget* nextYearArrow() const;      // Label3
    QWidget* previousMonthArrow() const; // Label5
    QWidget* nextMonthArrow() const;     // Label6

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Lays out the month of CalendarDate on the day grid and fills DayCells.
    void drawCalendar();
    // Moves to `day` at 00:00:00; nothing happens when the navigation was refused.
    void navigate(const std::optional<QDate>& day);
    void moveByMonths(int months);
    void boxTyped();
    // The day under `pos` (day grid pixels) becomes CalendarDate; with `confirm` it is
    // written into the target box and the pop-up closes.
    void pick(QPointF pos, bool confirm);
    // The year and month boxes in the pop-up's font, made smaller where their widest
    // text would not fit.
    void fitBoxFonts();

    platform::CivilDateTime calendarDate_;
    QLineEdit* targetBox_ = nullptr;
    CalendarMonth month_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    QImage picture_;
    bool drawing_ = false; // the drawing step is writing the boxes
    bool wasActive_ = false;

    CalendarArrow* label2_ = nullptr;
    QLineEdit* text1_ = nullptr;
    CalendarArrow* label3_ = nullptr;
    CalendarArrow* label5_ = nullptr;
    QLineEdit* text2_ = nullptr;
    CalendarArrow* label6_ = nullptr;
    QPushButton* command1_ = nullptr;
    CalendarDayGrid* picture1_ = nullptr;
};

} // namespace tabulon
