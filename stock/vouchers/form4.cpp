/*
 * The outbound voucher built on VoucherForm: eight captioned fields, a name list, a unit list and
 * two buttons, with Enter, Down and Up actions bound to each field through setKeys. Getting the
 * focus, the name field searches names and the unit field fills its list from the 单位 table.
 * Leaving the number or quantity field, or leaving the name or unit field other than by Down into
 * its list, runs checkstock. checkstock values the quantity through checkStock and writes amount
 * and unit price, or shows a stock message. fillDirection books the saved quantity as outgoing,
 * and addEntryOf gives no add entry, so neither list offers one.
 */
#include "stock/vouchers/form4.h"

#include "platform/dialogs.h"
#include "platform/formgeometry.h"
#include "platform/locale.h"
#include "platform/variant.h"
#include "stock/database/blanks.h"
#include "stock/database/warehouseconnection.h"
#include "stock/rules/stockcheck.h"
#include "stock/vouchers/picklist.h"

#include <QLineEdit>
#include <QPushButton>

namespace stock {

using platform::setClientSizeInTwips;

// Every field sits at left 1560 with width 1335 twips.
Form4::Form4(QWidget* parent) : VoucherForm(parent, VoucherKind::Outbound, 1560, 1335)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("出库单"));
    setClientSizeInTwips(this, 4560, 5910);

    Text1 = addField("Text1", QStringLiteral("编号："), 960, 615, 240);
    Text2 = addField("Text2", QStringLiteral("名称："), 960, 615, 720);
    Text3 = addField("Text3", QStringLiteral("单位："), 960, 615, 1200);
    Text4 = addField("Text4", QStringLiteral("单价："), 960, 615, 1680);
    Text5 = addField("Text5", QStringLiteral("出库数量："), 600, 975, 2160);
    Text6 = addField("Text6", QStringLiteral("金额："), 960, 615, 2640);
    Text7 = addField("Text7", QStringLiteral("日期："), 960, 615, 3120);
    Text8 = addField("Text8", QStringLiteral("备注："), 960, 615, 3600);
    Command1 = addButton("Command1", QStringLiteral("取消"), 600, 4440, 975, 255);
    Command2 = addButton("Command2", QStringLiteral("保存"), 2400, 4440, 975, 255);
    List1 = addList("List1", 1560, 1080, 1335, 1860);
    List2 = addList("List2", 1560, 1560, 1335, 2040);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Text5);
    setTabOrder(Text5, Text6);
    setTabOrder(Text6, Text7);
    setTabOrder(Text7, Command1);
    setTabOrder(Command1, Command2);
    // Tab reaches the remark field only after the buttons, while Enter in the remark field goes to
    // 保存.
    setTabOrder(Command2, Text8);
    Text1->setFocus();

    // clang-format off
    setKeys(Text1, [this] { lookUpNumber(); Text2->setFocus(); }, focusTo(Text2), {});
    // The list is hidden before the move, so Enter leaves no name list behind.
    setKeys(Text2, [this] { List1->hide(); Text3->setFocus(); }, [this] { openList(List1, NameListAutoHide); },
            focusTo(Text1));
    setKeys(Text3, focusTo(Text4), [this] { openList(List2, UnitListAutoHide); }, focusTo(Text2));
    setKeys(Text4, focusTo(Text5), focusTo(Text5), focusTo(Text3));
    setKeys(Text5, focusTo(Text6), focusTo(Text6), focusTo(Text4));
    setKeys(Text6, focusTo(Text7), focusTo(Text7), focusTo(Text5));
    setKeys(Text7, focusTo(Text8), focusTo(Text8), focusTo(Text6));
    // An empty Down action makes eventFilter pass the key on to the field.
    setKeys(Text8, focusTo(Command2), {}, focusTo(Text7));
    // clang-format on

    connect(Text2, &QLineEdit::textChanged, this, &Form4::searchNames);
    connect(Command1, &QPushButton::clicked, this, &Form4::reject);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);

    // Load
    Text7->setText(platform::formatShortDate(QDate::currentDate()));
}

// An empty list stays hidden. Clearing autoHide keeps fieldLostFocus from hiding the list the
// focus is moving into; losing the focus, the list sets it back to true.
void Form4::openList(PickList* list, bool& autoHide)
{
    if (list->count() == 0)
        return;
    autoHide = false;
    list->setCurrentRow(0);
    list->show();
    list->setFocus();
}

void Form4::fieldGotFocus(QLineEdit* field)
{
    if (field == Text2)
        searchNames();
    else if (field == Text3)
        fillTableList(Text3, List2, QStringLiteral("单位"));
}

void Form4::fieldLostFocus(QLineEdit* field)
{
    // Leaving the number field can only matter after Enter has filled the name by lookup.
    if (field == Text1 || field == Text5) {
        checkstock();
    } else if (field == Text2 || field == Text3) {
        // Leaving by Down into the list neither hides it nor checks.
        PickList* list = field == Text2 ? List1 : List2;
        // False only while the focus goes down into the list, so the check waits until the list is
        // left.
        if (autoHideFlagOf(list)) {
            hideWithField(list, true);
            checkstock();
        }
    }
}

void Form4::listGotFocus(PickList*) {}

// Reached by Enter or by a double-click in either list.
void Form4::listChosen(PickList* list)
{
    if (list == List1)
        chooseName();
    else
        chooseUnit();
}

QLineEdit* Form4::fieldOf(PickList* list) const
{
    return list == List1 ? Text2 : Text3;
}

bool& Form4::autoHideFlagOf(PickList* list)
{
    return list == List1 ? NameListAutoHide : UnitListAutoHide;
}

// An empty text appends no add entry to either list.
QString Form4::addEntryOf(PickList*) const
{
    return {};
}

void Form4::fillDirection(Voucher& record, double quantity)
{
    record.quantityIn = 0;
    record.quantityOut = static_cast<float>(quantity);
}

void Form4::checkstock()
{
    // !(quantity > 0) also rejects a NaN; nothing is checked until name, unit and a positive
    // quantity are present.
    const double quantity = platform::leadingNumber(Text5->text());
    if (!(quantity > 0) || Text2->text().isEmpty() || Text3->text().isEmpty())
        return;
    StockCheck check;
    try {
        check =
            checkStock(warehouse(), trimBlanks(Text2->text()), trimBlanks(Text3->text()), static_cast<float>(quantity));
    } catch (const DatabaseError& e) {
        reportDatabaseError(e);
        return;
    }
    const QString title = QStringLiteral("库存情况");
    switch (check.outcome) {
    // Both messages leave amount and unit price as they were.
    case StockCheck::NoStock: platform::showMessage(this, QStringLiteral("没有库存！"), title); return;
    case StockCheck::NotEnough: platform::showMessage(this, QStringLiteral("库存数量不够!"), title); return;
    case StockCheck::Valued: break;
    }
    Text6->setText(platform::generalText(check.amount));
    // The unit price comes from the amount, e.g. an amount of 25 for 10 units shows "2.5", and 30
    // for 10 shows "3.".
    Text4->setText(unitPriceText(static_cast<double>(check.amount) / quantity));
}

} // namespace stock
