#include "stock/vouchers/voucherform.h"

#include "platform/dialogs.h"
#include "platform/formgeometry.h"
#include "platform/locale.h"
#include "platform/variant.h"
#include "stock/database/blanks.h"
#include "stock/database/databaseerror.h"
#include "stock/database/warehouseconnection.h"
#include "stock/startup/databaseerrormessage.h"
#include "stock/vouchers/picklist.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace stock {

using platform::placeInTwips;

namespace {

// A NULL reads as an empty text, so that a row changed outside the program still lists.
QString textOf(const platform::Variant& value)
{
    return value.isNull() ? QString() : value.toText();
}

// The searched text is matched as it stands: its % and _ are no wildcards.
QString containsPattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

// A number the line can hold as a 32-bit float: not beyond its range, and finite.
bool fitsSingle(double value)
{
    return std::isfinite(static_cast<float>(value));
}

} // namespace

VoucherForm::VoucherForm(QWidget* parent, VoucherKind kind, int fieldLeft, int fieldWidth)
    : QDialog(parent), kind_(kind), fieldLeft_(fieldLeft), fieldWidth_(fieldWidth)
{
    NameRows.assign(1, NameRow{});
}

QLineEdit* VoucherForm::addField(const char* name, const QString& caption, int labelLeft, int labelWidth, int top)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("Label_") + QLatin1String(name));
    placeInTwips(label, labelLeft, top, labelWidth, 255);
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(name));
    placeInTwips(field, fieldLeft_, top, fieldWidth_, 270);
    field->installEventFilter(this);
    return field;
}

PickList* VoucherForm::addList(const char* name, int left, int top, int width, int height)
{
    auto* list = new PickList(this);
    list->setObjectName(QLatin1String(name));
    placeInTwips(list, left, top, width, height);
    list->hide();
    list->installEventFilter(this);
    connect(list, &PickList::Click, this, [list] {
        // Any change of the selected entry shows the list and puts the focus on it.
        list->show();
        list->raise();
        list->setFocus();
    });
    connect(list, &PickList::DblClick, this, [this, list] { listChosen(list); });
    return list;
}

QPushButton* VoucherForm::addButton(const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    placeInTwips(button, left, top, width, height);
    // No default button: Enter presses a button only when it has the focus (eventFilter).
    button->setAutoDefault(false);
    button->installEventFilter(this);
    return button;
}

void VoucherForm::setKeys(QLineEdit* field, Action enter, Action down, Action up)
{
    keys_.insert(field, Keys{std::move(enter), std::move(down), std::move(up)});
}

VoucherForm::Action VoucherForm::focusTo(QWidget* target)
{
    return [target] { target->setFocus(); };
}

bool VoucherForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                return false;
            button->click();
            return true;
        }
        if (auto* list = qobject_cast<PickList*>(watched)) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                listChosen(list);
                return true;
            }
            if (key == Qt::Key_Up && list->currentRow() == 0) {
                fieldOf(list)->setFocus();
                return true;
            }
            return false;
        }
        const auto keys = keys_.constFind(watched);
        if (keys == keys_.constEnd())
            return false;
        const Action* action = nullptr;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            action = &keys->enter;
        else if (key == Qt::Key_Down)
            action = &keys->down;
        else if (key == Qt::Key_Up)
            action = &keys->up;
        if (!action || !*action)
            return false;
        (*action)();
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: focusChanged(watched, static_cast<QFocusEvent*>(event)); return false;
    default: return false;
    }
}

void VoucherForm::focusChanged(QObject* watched, const QFocusEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    switch (event->reason()) {
    case Qt::PopupFocusReason: return; // a context menu came and went
    case Qt::ActiveWindowFocusReason:
        // The voucher lost or regained the activation: a message or input box came and went.
        if (!in)
            return;
        if (focusMovePending_) {
            // A box came up on the way from one field to the next: the move ends only now.
            break;
        }
        if (focusHolder_ && focusHolder_ != watched) {
            // The focus was moved while a box was up: the widget that had it lost it.
            QObject* left = focusHolder_;
            focusHolder_ = nullptr;
            lostFocus(left);
            break;
        }
        // The focus comes back where it was, or the voucher is activated for the first time.
        focusHolder_ = watched;
        return;
    default:
        // After a box, the platform may hand the focus back before the move that was under
        // way delivers it: that move was handled already.
        if (in && !focusMovePending_ && focusHolder_ == watched)
            return;
        break;
    }
    if (in) {
        focusHolder_ = watched;
        focusMovePending_ = false;
        gotFocus(watched);
    } else {
        focusHolder_ = nullptr;
        focusMovePending_ = true;
        lostFocus(watched);
    }
}

void VoucherForm::gotFocus(QObject* watched)
{
    if (auto* list = qobject_cast<PickList*>(watched))
        listGotFocus(list);
    else if (auto* field = qobject_cast<QLineEdit*>(watched))
        fieldGotFocus(field);
}

void VoucherForm::lostFocus(QObject* watched)
{
    if (auto* list = qobject_cast<PickList*>(watched))
        autoHideFlagOf(list) = true;
    else if (auto* field = qobject_cast<QLineEdit*>(watched))
        fieldLostFocus(field);
}

void VoucherForm::reportDatabaseError(const DatabaseError& error)
{
    showDatabaseError(this, error);
}

void VoucherForm::trimInPlace(QLineEdit* field)
{
    const QString trimmed = trimBlanks(field->text());
    if (trimmed != field->text())
        field->setText(trimmed);
}

void VoucherForm::lookUpNumber()
{
    try {
        Cursor rows =
            warehouse().query(QStringLiteral("select * from 名称表 where 编号=?"), {trimBlanks(Text1->text())});
        if (!rows.eof()) {
            const QString name = textOf(rows.field(QStringLiteral("名称")));
            rows.close();
            Text2->setText(name);
        }
    } catch (const DatabaseError& e) {
        reportDatabaseError(e);
    }
}

void VoucherForm::searchNames()
{
    const QString text = trimBlanks(Text2->text());
    if (text != Text2->text()) {
        Text2->setText(text); // the change searches with the trimmed text
        return;
    }
    std::vector<NameRow> rows(1);
    QStringList entries;
    try {
        // Only the columns the rows keep, each found once: a catalogue holds tens of thousands
        // of entries.
        // Every code contains the empty text: the engine need not match each one against a
        // pattern for it.
        const QString select = QStringLiteral("select 编码,名称,编号 from 名称表 where 编码 ");
        Cursor found = text.isEmpty()
                           ? warehouse().query(select + QStringLiteral("is not null"))
                           : warehouse().query(select + QStringLiteral("like ? escape '\\'"), {containsPattern(text)});
        const int code = found.column(QStringLiteral("编码"));
        const int name = found.column(QStringLiteral("名称"));
        const int number = found.column(QStringLiteral("编号"));
        for (; !found.eof(); found.moveNext()) {
            NameRow row;
            row.code = textOf(found.field(code));
            row.name = textOf(found.field(name));
            row.number = textOf(found.field(number));
            entries.append(row.code + row.name);
            rows.push_back(std::move(row));
        }
    } catch (const DatabaseError& e) {
        reportDatabaseError(e);
        return;
    }
    if (const QString add = addEntryOf(List1); !add.isEmpty())
        entries.append(add);
    NameRows = std::move(rows);
    List1->refill(entries);
    List1->show();
    List1->raise();
}

void VoucherForm::fillTableList(QLineEdit* field, PickList* list, const QString& table)
{
    trimInPlace(field);
    QStringList entries;
    try {
        Cursor rows = warehouse().query(QStringLiteral("select * from ") + table);
        for (; !rows.eof(); rows.moveNext())
            entries.append(textOf(rows.field(table)));
    } catch (const DatabaseError& e) {
        reportDatabaseError(e);
        return;
    }
    if (const QString add = addEntryOf(list); !add.isEmpty())
        entries.append(add);
    list->refill(entries);
    list->show();
    list->raise();
}

void VoucherForm::chooseName()
{
    const int position = List1->currentRow();
    // The rows follow the blank row 0; no selection (-1) takes the blank row.
    const qsizetype index = qsizetype{position} + 1;
    const NameRow row = index < std::ssize(NameRows) ? NameRows[static_cast<std::size_t>(index)] : NameRow{};
    Text1->setText(row.number);
    Text2->setText(row.name);
    leaveList(List1, Text3);
}

void VoucherForm::chooseUnit()
{
    Text3->setText(List2->text(List2->currentRow()));
    leaveList(List2, Text4);
}

void VoucherForm::hideWithField(PickList* list, bool autoHide)
{
    if (autoHide && QApplication::focusWidget() != list)
        list->hide();
}

void VoucherForm::leaveList(PickList* list, QWidget* target)
{
    // Hidden while it had the focus, the list would hand the focus on by itself first.
    target->setFocus();
    list->hide();
}

void VoucherForm::Command2_Click()
{
    Voucher& record = voucherState().voucherRecord;
    record.number = fixedWidth(Text1->text(), Voucher::NumberWidth);
    record.name = fixedWidth(Text2->text(), Voucher::NameWidth);
    record.unit = fixedWidth(Text3->text(), Voucher::UnitWidth);
    const double price = platform::leadingNumber(Text4->text());
    const double quantity = platform::leadingNumber(Text5->text());
    const double amount = platform::leadingNumber(Text6->text());
    record.unitPrice = static_cast<float>(price);
    fillDirection(record, quantity);
    record.amount = static_cast<float>(amount);
    record.remark = fixedWidth(Text8->text(), Voucher::RemarkWidth);

    const std::optional<QDateTime> date = platform::parseDateText(Text7->text());
    if (!date) {
        platform::showMessage(this, QStringLiteral("日期格式不正确!"), QStringLiteral("提示"));
        Text7->setFocus();
        return;
    }
    record.date = *date;

    bool valid = !isBlank(record.name) && !isBlank(record.unit) && static_cast<float>(quantity) > 0.0f &&
                 fitsSingle(price) && fitsSingle(quantity) && fitsSingle(amount);
    if (valid) {
        try {
            movementLineValues(record, kind_); // every number fits its column
        } catch (const platform::AutomationError&) {
            valid = false;
        }
    }
    if (!valid) {
        platform::showMessage(this, QStringLiteral("数据不符合要求!"), QStringLiteral("提示"));
        Text1->setFocus();
        return;
    }

    // The line is written before the voucher closes, so that a failed write leaves the
    // voucher open with everything typed.
    try {
        writeMovementLine(warehouse(), record, kind_);
    } catch (const DatabaseError& e) {
        reportDatabaseError(e);
        return;
    }
    savedFlag() = true;
    accept();
}

bool& VoucherForm::savedFlag() const
{
    VoucherState& state = voucherState();
    return kind_ == VoucherKind::Inbound ? state.inboundSaved : state.outboundSaved;
}

void VoucherForm::reject()
{
    savedFlag() = false;
    QDialog::reject();
}

} // namespace stock
