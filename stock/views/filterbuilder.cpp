/*
 * Builds the 筛选条件 dialog and turns its rows into a WHERE clause for one view. Each view has a
 * static field table that gives every field's display name, the expression a condition compares
 * and whether it is text, number or date. The field chosen in a row decides which match modes and
 * operators that row offers. 添加 adds a row below the last, up to sixteen, and shows the connector
 * of the row above it. 确定 checks each filled row's value, joins the conditions with their
 * connectors and stores the clause, the view and a confirmed flag in viewState. runFilterBuilder
 * sets currentView before any builder is made, because the constructor reads it, and keeps one
 * builder across showings of the same view.
 */
#include "stock/views/filterbuilder.h"

#include "platform/dialogs.h"
#include "platform/formgeometry.h"
#include "platform/locale.h"
#include "stock/database/warehousenames.h"
#include "stock/views/viewstate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <span>

namespace stock {

using platform::placeInTwips;
using platform::setClientSizeInTwips;

namespace {

// The kind decides which boxes a row offers and how 确定 writes the value: bare for Number, between
// # for Date, and quoted or as a like pattern for Text.
enum class FieldKind { Text, Number, Date };

struct FieldEntry {
    QString displayName;
    QString expression; // what the condition compares
    FieldKind kind;
};

// Field box entry k, after the blank at index 0, is element k-1 of the view's table. An unknown
// view gets an empty table, so row 0 is left unfilled and 确定 closes without setting any filter.
std::span<const FieldEntry> fieldTable(int view)
{
    static const FieldEntry movements[] = {
        {names::kName, names::kName, FieldKind::Text},
        {names::kUnit, names::kUnit, FieldKind::Text},
        {names::kUnitPrice, names::kUnitPrice, FieldKind::Number},
        {names::kQuantityIn, names::kQuantityIn, FieldKind::Number},
        {names::kQuantityOut, names::kQuantityOut, FieldKind::Number},
        {names::kAmount, names::kAmount, FieldKind::Number},
        {names::kDate, names::kDate, FieldKind::Date},
        {names::kMerchant, names::kMerchant, FieldKind::Text},
        {names::kRemark, names::kRemark, FieldKind::Text},
    };
    // 库存数量 compares the difference of the two quantity columns, not a stored column.
    static const FieldEntry stock[] = {
        {names::kName, names::kName, FieldKind::Text},
        {names::kUnit, names::kUnit, FieldKind::Text},
        {QStringLiteral("库存数量"), QStringLiteral("入库数量-出库数量"), FieldKind::Number},
        {names::kAmountIn, names::kAmountIn, FieldKind::Number},
        {names::kAmountOut, names::kAmountOut, FieldKind::Number},
        {names::kAmount, names::kAmount, FieldKind::Number},
    };
    static const FieldEntry monthly[] = {
        {names::kYear, names::kYear, FieldKind::Number},
        {names::kMonth, names::kMonth, FieldKind::Number},
        {names::kAmountIn, names::kAmountIn, FieldKind::Number},
        {names::kAmountOut, names::kAmountOut, FieldKind::Number},
        {names::kAmount, names::kAmount, FieldKind::Number},
    };
    switch (view) {
    case kMovementsView: return movements;
    case kStockView: return stock;
    case kMonthlyView: return monthly;
    default: return {};
    }
}

// The five comparisons offered for number and date fields; a text field offers only "=".
const QStringList& operatorList()
{
    static const QStringList operators = {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"),
                                          QStringLiteral(">="), QStringLiteral("<=")};
    return operators;
}

const QString kExact = QStringLiteral("精确");
const QString kFuzzy = QStringLiteral("模糊");
const QString kOr = QStringLiteral("或者");
const QString kAnd = QStringLiteral("并且");
// Placed first in the field box, at index 0, to mean no field; 确定 skips a row left on it.
const QString kBlank = QStringLiteral(" ");

// Form geometry is given in twips.
constexpr int kRowPitch = 300;
constexpr int kRow0Top = 1320;
constexpr int kConnector0Top = 1680; // beside the row it joins: 60 below the top of the next row
constexpr int kComboHeight = 300;    // a drop-down box fills one row pitch

// Selecting index 0 after filling makes the first entry current, so each refill leaves a definite
// choice.
void fillBox(QComboBox* box, const QStringList& entries)
{
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(0);
}

// Where a closed box writes its entry: its style's edit field less the label's margin of a
// pixel on either side.
QSize entryRoom(const QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    option.frame = true;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    return {field.width() - 2, field.height()};
}

// The ink of `text` reaches past its advance when a stroke overhangs.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    return std::max(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).right() + 1);
}

// The boxes keep their places, which are too narrow for some of their entries in the dialog's
// font ("并且" loses the right end of the bottom stroke of 且 and reads "并目"): a closed box
// writes its entries in the largest font in which each fits whole, its drop-down list keeps
// the dialog's font.
void fitEntries(QComboBox* box, const QStringList& entries)
{
    constexpr int kSmallestPixels = 8;
    const QFont listFont = box->font();
    const QSize room = entryRoom(box);
    QFont font = listFont;
    // Counts down one pixel at a time from the dialog font's size and stops at the first size
    // where both the font's height and every entry's width fit. If none fits, the loop ends with
    // the font set to 8 pixels.
    for (int pixels = QFontInfo(listFont).pixelSize(); pixels >= kSmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const bool fits = metrics.height() <= room.height() &&
                          std::all_of(entries.begin(), entries.end(),
                                      [&](const QString& entry) { return textWidth(metrics, entry) <= room.width(); });
        if (fits)
            break;
    }
    box->setFont(font);
    // The drop-down list gets the dialog's font explicitly, so only the closed box shows the
    // smaller size.
    box->view()->setFont(listFont);
}

// The one builder kept between showings. QPointer turns null once the builder is deleted, and
// runFilterBuilder relies on this to load a new one.
QPointer<Form5> keptBuilder;

} // namespace

// Only ASCII digits count, so a sign, a decimal point or a space makes a number value fail in 确定.
bool IsAllDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

int DaysInMonth(int year, int month)
{
    // clang-format off
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        // Example: 2000 gives 29 because it is divisible by 400; 1900 gives 28 because it is
        // divisible by 100 but not by 400; 2008 gives 29.
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default:
        return 0;
    }
    // clang-format on
}

bool IsSlashDate(const QString& text)
{
    // A year of one, two or four digits: the first "/" is the second, third or fifth character.
    const qsizetype yearDigits = text.indexOf(u'/');
    // indexOf gives -1 when there is no slash, and that fails here, as a three-digit year does.
    if (yearDigits != 1 && yearDigits != 2 && yearDigits != 4)
        return false;
    if (!IsAllDigits(text.left(yearDigits)))
        return false;
    const QString rest = text.mid(yearDigits + 1);
    const qsizetype slash = rest.indexOf(u'/');
    if (slash != 1 && slash != 2)
        return false;
    const QString monthPart = rest.left(slash);
    if (!IsAllDigits(monthPart))
        return false;
    const int month = monthPart.toInt();
    if (month < 1 || month > 12)
        return false;
    const QString dayPart = rest.mid(slash + 1);
    // The day must have one or two digits, so an empty day, as in "2007/12/", fails.
    if (dayPart.isEmpty() || dayPart.size() > 2 || !IsAllDigits(dayPart))
        return false;
    // The year as every date is read, so that the view's query takes each date let through here.
    const std::optional<QDateTime> read = platform::parseDateText(text);
    if (!read)
        return false;
    const int day = dayPart.toInt();
    // Example: "2007/2/29" passes every shape check, but DaysInMonth(2007, 2) is 28, so it fails;
    // "2008/2/29" passes.
    return day >= 1 && day <= DaysInMonth(read->date().year(), month);
}

// view_ is taken from currentView once, here; later changes to currentView leave this builder's
// fields as they are.
Form5::Form5(QWidget* parent) : QDialog(parent), view_(viewState().currentView)
{
    setWindowTitle(QStringLiteral("筛选条件"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setClientSizeInTwips(this, 6465, 6780);

    const auto label = [this](const QString& text, int left, int width, int height) {
        auto* caption = new QLabel(text, this);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        placeInTwips(caption, left, 840, width, height);
    };
    label(QStringLiteral("逻辑运算"), 120, 855, 255);
    label(QStringLiteral("精确模糊"), 1080, 735, 375);
    label(QStringLiteral("字段"), 2280, 495, 375);
    label(QStringLiteral("关系运算符"), 3120, 975, 375);
    label(QStringLiteral("值"), 4680, 375, 375);

    const auto button = [this](const QString& text, int left, int width) {
        auto* command = new QPushButton(text, this);
        placeInTwips(command, left, 6120, width, 375);
        // No button has the default role: Enter in a value box must not close the builder.
        command->setAutoDefault(false);
        return command;
    };
    command1_ = button(QStringLiteral("取消"), 240, 1575);
    command2_ = button(QStringLiteral("添加"), 2040, 1695);
    command3_ = button(QStringLiteral("确定"), 4080, 1695);
    connect(command1_, &QPushButton::clicked, this, &Form5::Command1_Click);
    connect(command2_, &QPushButton::clicked, this, &Form5::Command2_Click);
    connect(command3_, &QPushButton::clicked, this, &Form5::Command3_Click);

    // Row 0 is the only row at load. Its connector stays hidden until 添加 puts a row below it.
    makeRow(0);
    if (!fieldTable(view_).empty())
        fillRow(0);
    rows_[0].connector->hide();
}

void Form5::makeRow(int index)
{
    Row& row = rows_[index];
    // Example: row 2 sits 600 twips lower, with its boxes at top 1920 and its connector at 2280,
    // which is 60 below row 3's top of 2220.
    const int shift = index * kRowPitch;
    row.connector = new QComboBox(this);
    placeInTwips(row.connector, 120, kConnector0Top + shift, 735, kComboHeight);
    row.match = new QComboBox(this);
    placeInTwips(row.match, 960, kRow0Top + shift, 1095, kComboHeight);
    row.field = new QComboBox(this);
    placeInTwips(row.field, 2040, kRow0Top + shift, 975, kComboHeight);
    row.op = new QComboBox(this);
    placeInTwips(row.op, 3120, kRow0Top + shift, 975, kComboHeight);
    QStringList fields;
    for (const FieldEntry& entry : fieldTable(view_))
        fields.append(entry.displayName);
    // Each box is fitted to every entry it can ever hold, so a later refill never needs a
    // different box font.
    fitEntries(row.connector, {kOr, kAnd});
    fitEntries(row.match, {kExact, kFuzzy});
    fitEntries(row.field, fields);
    fitEntries(row.op, operatorList());
    row.value = new QLineEdit(this);
    placeInTwips(row.value, 4200, kRow0Top + shift, 1935, 270);
    // Also when the program selects an entry, as a user's choice does.
    connect(row.field, &QComboBox::currentIndexChanged, this, [this, index] { Combo2_Click(index); });
}

// A fresh row for the builder's view: blank field selected, blank match and operator,
// empty value, connector on "或者".
void Form5::fillRow(int index)
{
    const Row& row = rows_[index];
    QStringList fields{kBlank};
    for (const FieldEntry& entry : fieldTable(view_))
        fields.append(entry.displayName);
    fillBox(row.field, fields);
    fillBox(row.match, {QString()});
    fillBox(row.op, {QString()});
    row.value->clear();
    resetConnector(row.connector);
}

void Form5::resetConnector(QComboBox* connector)
{
    fillBox(connector, {kOr, kAnd});
}

QComboBox* Form5::Combo5(int index) const
{
    return partOf(index, &Row::connector);
}

QComboBox* Form5::Combo1(int index) const
{
    return partOf(index, &Row::match);
}

QComboBox* Form5::Combo2(int index) const
{
    return partOf(index, &Row::field);
}

QComboBox* Form5::Combo3(int index) const
{
    return partOf(index, &Row::op);
}

QLineEdit* Form5::Text1(int index) const
{
    return partOf(index, &Row::value);
}

void Form5::Combo2_Click(int index)
{
    const Row& row = rows_[index];
    const int position = row.field->currentIndex();
    const auto fields = fieldTable(view_);
    // Refilling the field box passes through "no entry selected".
    if (position < 0 || position > static_cast<int>(fields.size()))
        return;
    // Back on the blank field, the row is emptied and its connector is reset to 或者 and hidden.
    if (position == 0) {
        fillBox(row.match, {QString()});
        fillBox(row.op, {QString()});
        row.value->clear();
        resetConnector(row.connector);
        row.connector->hide();
        return;
    }
    // position - 1 skips the blank at index 0. A text field offers 精确 or 模糊 with only "="; a
    // number or date field offers only 精确 but all five operators.
    if (fields[position - 1].kind == FieldKind::Text) {
        fillBox(row.match, {kExact, kFuzzy});
        fillBox(row.op, {QStringLiteral("=")});
    } else {
        fillBox(row.match, {kExact});
        fillBox(row.op, operatorList());
    }
}

void Form5::Command2_Click()
{
    // At kMaxRow (15) the sixteenth row already exists, and 添加 does nothing.
    if (lastRow_ == kMaxRow)
        return;
    const int index = lastRow_ + 1;
    makeRow(index);
    // makeRow builds the controls before lastRow_ grows, so the controls exist whenever the
    // accessors can reach the row.
    lastRow_ = index;
    fillRow(index);
    const Row& row = rows_[index];
    row.match->show();
    row.field->show();
    row.op->show();
    row.value->show();
    row.connector->hide();
    // A connector shows only between two rows: the new last row's connector stays hidden, and the
    // row above it now shows the connector that joins the two.
    rows_[index - 1].connector->show();
}

void Form5::Command3_Click()
{
    const auto fields = fieldTable(view_);
    if (!fields.empty()) {
        QString condition;
        for (int i = 0; i <= lastRow_; ++i) {
            const Row& row = rows_[i];
            const QString value = row.value->text();
            const int position = row.field->currentIndex();
            // A row with no value, or on the blank field, adds nothing; if no row adds a part, the
            // condition stays empty.
            if (value.isEmpty() || position < 1)
                continue;
            const FieldEntry& field = fields[position - 1];
            QString part;
            // The connector goes in only after an earlier row has added a part, so a skipped first
            // row never starts the clause with AND or OR. The connector read is the one on the row
            // just above.
            if (!condition.isEmpty())
                part +=
                    rows_[i - 1].connector->currentText() == kAnd ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            part += field.expression;
            switch (field.kind) {
            case FieldKind::Number:
                // IsAllDigits passes only whole non-negative numbers, so "1.5" and "-3" are
                // rejected.
                if (!IsAllDigits(value)) {
                    rejectValue(i, QStringLiteral("应该是数值！"));
                    // Returning before accept() keeps the dialog open and leaves viewState
                    // unchanged, so the user can correct the value.
                    return;
                }
                part += row.op->currentText() + value;
                break;
            case FieldKind::Date:
                if (!IsSlashDate(value)) {
                    rejectValue(i, QStringLiteral("应该是日期！"));
                    return;
                }
                // Example: operator >= and value 2007/1/1 add >=#2007/1/1# after the date field's
                // expression.
                part += row.op->currentText() + u'#' + value + u'#';
                break;
            case FieldKind::Text: {
                // A quote in the value must stay inside the literal.
                const QString literal = QString(value).replace(u'\'', QStringLiteral("''"));
                // Example: the value O'K with 模糊 adds like '%O''K%' after the field's expression;
                // with 精确 it adds ='O''K'.
                if (row.match->currentText() == kFuzzy)
                    part += QStringLiteral(" like '%") + literal + QStringLiteral("%'");
                else
                    part += row.op->currentText() + u'\'' + literal + u'\'';
                break;
            }
            }
            condition += part;
        }
        // Example: row 0 on 库存数量 with > and 5, connector 并且, and row 1 a text field with 模糊 and 钉
        // store "WHERE 入库数量-出库数量>5 AND" followed by that field's expression and like '%钉%'. When
        // no row adds a part, an empty clause is stored.
        viewState().filterClause[view_] = condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition;
        viewState().reportView = static_cast<std::int16_t>(view_);
        // filterConfirmed is set only here, so 取消, or a view with no fields, leaves it false for
        // runFilterBuilder to return.
        viewState().filterConfirmed = true;
    }
    accept();
}

void Form5::rejectValue(int index, const QString& message)
{
    platform::showMessage(this, message, QStringLiteral("错误提示"));
    // Focus goes to the value box of the row that failed, ready for correction.
    rows_[index].value->setFocus();
}

void Form5::Command1_Click()
{
    reject();
}

bool runFilterBuilder(QWidget* parent, int view)
{
    // This must happen before any builder is constructed, because the constructor reads its view
    // from currentView.
    viewState().currentView = static_cast<std::int16_t>(view);
    // Cleared first, so the call returns true only after a 确定 in this showing.
    viewState().filterConfirmed = false;
    // Rows kept for another view would offer that view's fields: load afresh instead.
    if (keptBuilder && keptBuilder->view() != view)
        delete keptBuilder.data();
    if (!keptBuilder)
        keptBuilder = new Form5(parent);
    // 确定 unloads the builder; 取消 (and closing the window) only hides it.
    if (keptBuilder->exec() == QDialog::Accepted)
        delete keptBuilder.data();
    return viewState().filterConfirmed;
}

} // namespace stock
