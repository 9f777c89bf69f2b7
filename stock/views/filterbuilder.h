#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace stock {

// True when every character is a digit "0" to "9"; the empty text passes.
bool IsAllDigits(const QString& text);
// True for a real calendar date written year/month/day: a year of four digits (100 to 9999)
// or of one or two (2000–2029 for 00–29, 1930–1999 for 30–99), one- or two-digit month and
// day, "/" between them (2007/12/1, 2007/1/01, 26/1/31).
bool IsSlashDate(const QString& text);
// Days of month m of year y (Gregorian leap years); 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// The filter builder "筛选条件": up to sixteen condition rows, each a connector box
// (`Combo5`, joining the row with the next), a match box (`Combo1`), a field box (`Combo2`),
// an operator box (`Combo3`) and a value box (`Text1`). 确定 turns the rows into the
// filterClause of the view it was loaded for.
class Form5 final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxRow = 15;

    // Loads the builder for currentView.
    explicit Form5(QWidget* parent = nullptr);

    // The view whose fields the rows offer (currentView when the builder was loaded).
    int view() const { return view_; }
    // Index N of the last row.
    int lastRow() const { return lastRow_; }

    // The control arrays' elements; nullptr for an index beyond the last row.
    QComboBox* Combo5(int index) const;
    QComboBox* Combo1(int index) const;
    QComboBox* Combo2(int index) const;
    QComboBox* Combo3(int index) const;
    QLineEdit* Text1(int index) const;

    QPushButton* Command1() const { return command1_; }
    QPushButton* Command2() const { return command2_; }
    QPushButton* Command3() const { return command3_; }

private:
    struct Row {
        QComboBox* connector = nullptr; // Combo5
        QComboBox* match = nullptr;     // Combo1
        QComboBox* field = nullptr;     // Combo2
        QComboBox* op = nullptr;        // Combo3
        QLineEdit* value = nullptr;     // Text1
    };

    void makeRow(int index);
    void fillRow(int index);
    void resetConnector(QComboBox* connector);
    // The control `part` of row `index`; nullptr beyond the last row.
    template <typename Control>
    Control* partOf(int index, Control* Row::*part) const
    {
        return index >= 0 && index <= lastRow_ ? rows_[static_cast<std::size_t>(index)].*part : nullptr;
    }

    void Combo2_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void rejectValue(int index, const QString& message);

    int view_ = 0;
    int lastRow_ = 0;
    std::array<Row, kMaxRow + 1> rows_{};
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
};

// What a view button does around the builder: makes `view` current, clears filterConfirmed,
// shows the builder modally (loading it if none is kept) and returns filterConfirmed.
// 确定 unloads the builder; 取消 keeps it, rows and values, for the next showing of the
// same view. For another view it is loaded afresh, so its rows offer that view's fields.
bool runFilterBuilder(QWidget* parent, int view);

} // namespace stock
