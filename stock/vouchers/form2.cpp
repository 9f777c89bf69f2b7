/*
 * The 入库单 form lays out nine fields, two buttons and three drop-down pick lists for 名称, 单位 and 货商,
 * and gives each field three key moves: onward, opening its list, and back. It keeps 金额 in step
 * with 单价 × 入库数量 as those fields lose focus. The focus and choice handlers fill, show and hide the
 * lists. fieldOf, autoHideFlagOf and addEntryOf pair each list with its field, its auto-hide flag
 * and its last entry. Choosing that last entry adds a new name, unit or merchant, and
 * fillDirection fills the inbound side of the voucher record.
 */
#include "stock/vouchers/form2.h"

#include "platform/dialogs.h"
#include "platform/formgeometry.h"
#include "platform/locale.h"
#include "platform/variant.h"
#include "stock/database/blanks.h"
#include "stock/database/warehouseconnection.h"
#include "stock/vouchers/catalogue.h"
#include "stock/vouchers/form3.h"
#include "stock/vouchers/picklist.h"

#include <QLineEdit>
#include <QPushButton>

namespace stock {

using platform::setClientSizeInTwips;

namespace {

// True only when a row is selected and it is the last one, the entry listChosen treats as adding a
// new item; an empty list or no selection gives false.
bool isLastEntry(const PickList* list)
{
    return list->currentRow() >= 0 && list->currentRow() == list->count() - 1;
}

double numberIn(const QLineEdit* field)
{
    return platform::leadingNumber(field->text());
}

} // namespace

Form2::Form2(QWidget* parent) : VoucherForm(parent, VoucherKind::Inbound, 1320, 1575)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("入库单"));
    setClientSizeInTwips(this, 3735, 5880);

    Text1 = addField("Text1", QStringLiteral("编号："), 720, 615, 120);
    Text2 = addField("Text2", QStringLiteral("名称："), 720, 615, 600);
    Text3 = addField("Text3", QStringLiteral("单位："), 720, 615, 1080);
    Text4 = addField("Text4", QStringLiteral("单价："), 720, 615, 1560);
    Text5 = addField("Text5", QStringLiteral("入库数量："), 360, 975, 2040);
    Text6 = addField("Text6", QStringLiteral("金额："), 720, 615, 2520);
    Text7 = addField("Text7", QStringLiteral("日期："), 720, 615, 3000);
    // 货商 is laid out above 备注 even though it is Text9, and the onward key moves set below go
    // Text7, Text9, Text8 to match.
    Text9 = addField("Text9", QStringLiteral("货商："), 720, 615, 3480);
    Text8 = addField("Text8", QStringLiteral("备注："), 720, 615, 3960);
    Command1 = addButton("Command1", QStringLiteral("取消"), 480, 4800, 1215, 255);
    Command2 = addButton("Command2", QStringLiteral("保存"), 2040, 4800, 1335, 255);
    // Made last, so that they drop down over the fields below their own.
    List1 = addList("List1", 1320, 960, 1575, 2040);
    List2 = addList("List2", 1320, 1440, 1575, 1860);
    List3 = addList("List3", 1320, 3840, 3015, 2040);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Text5);
    setTabOrder(Text5, Text6);
    setTabOrder(Text6, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Text7);
    setTabOrder(Text7, Text8);
    setTabOrder(Text8, Text9);
    Text1->setFocus();

    // clang-format off
    setKeys(Text1, [this] { lookUpNumber(); Text2->setFocus(); }, focusTo(Text2), {});
    setKeys(Text2, [this] { List1->hide(); Text3->setFocus(); },
            [this] {
                // Cleared before the list takes focus, so that Text2 losing focus to its own list
                // does not hide it (the flag goes to hideWithField in fieldLostFocus).
                NameListAutoHide = false;
                List1->show();
                List1->setFocus();
            },
            focusTo(Text1));
    setKeys(Text3, focusTo(Text4),
            [this] {
                UnitListAutoHide = false;
                List2->show();
                List2->setFocus();
                List2->setCurrentRow(0);
            },
            focusTo(Text2));
    setKeys(Text4, focusTo(Text5), focusTo(Text5), focusTo(Text3));
    setKeys(Text5, focusTo(Text6), focusTo(Text6), focusTo(Text4));
    setKeys(Text6, focusTo(Text7), focusTo(Text7), focusTo(Text5));
    setKeys(Text7, focusTo(Text9), focusTo(Text9), focusTo(Text6));
    setKeys(Text9, focusTo(Text8),
            [this] {
                MerchantListAutoHide = false;
                List3->setCurrentRow(0);
                List3->show();
                List3->setFocus();
            },
            focusTo(Text7));
    // From 备注 the onward move goes to 保存, and there is no list to open.
    setKeys(Text8, focusTo(Command2), {}, focusTo(Text9));
    // clang-format on

    connect(Text2, &QLineEdit::textChanged, this, &Form2::searchNames);
    // 取消 closes the form without saving anything.
    connect(Command1, &QPushButton::clicked, this, &Form2::reject);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);

    // Load
    Text7->setText(platform::formatShortDate(QDate::currentDate()));
}

void Form2::fieldGotFocus(QLineEdit* field)
{
    // Entering 名称 runs the name search again, and entering 单位 or 货商 refills its list from the
    // one-column table of the same name.
    if (field == Text2)
        searchNames();
    else if (field == Text3)
        fillTableList(Text3, List2, QStringLiteral("单位"));
    else if (field == Text9)
        fillTableList(Text9, List3, QStringLiteral("货商"));
}

void Form2::fieldLostFocus(QLineEdit* field)
{
    if (field == Text2) {
        hideWithField(List1, NameListAutoHide);
    } else if (field == Text3) {
        hideWithField(List2, UnitListAutoHide);
    } else if (field == Text9) {
        hideWithField(List3, MerchantListAutoHide);
    } else if (field == Text4 || field == Text5) {
        // Leaving 单价 or 入库数量 recomputes 金额, e.g. 2.5 × 4 sets it to 10.
        Text6->setText(platform::generalText(numberIn(Text4) * numberIn(Text5)));
    } else if (field == Text6) {
        // 单价 is derived back only for a positive quantity, so 0 leaves it alone instead of
        // dividing by zero; 10 / 4 gives 2.5.
        if (numberIn(Text5) > 0)
            Text4->setText(platform::generalText(numberIn(Text6) / numberIn(Text5)));
    }
}

void Form2::listGotFocus(PickList* list)
{
    // List3 is left out here because its key handler selects row 0 before showing it.
    if (list == List1 || list == List2)
        list->setCurrentRow(0);
}

void Form2::listChosen(PickList* list)
{
    if (list == List1) {
        // The last entry opens the add-name dialog; any other entry is a name chosen.
        if (isLastEntry(List1))
            addmc(); // the fields, the list and the focus stay as they are
        else
            chooseName();
    } else if (list == List2) {
        if (isLastEntry(List2)) {
            if (const std::optional<QString> unit = AddUnit(this))
                Text3->setText(*unit);
            Text3->setFocus(); // which lists the units again, the new one with them
        } else {
            chooseUnit();
        }
    } else if (list == List3) {
        if (isLastEntry(List3)) {
            if (const std::optional<QString> merchant = AddMerchant(this))
                Text9->setText(*merchant);
        } else {
            Text9->setText(List3->text(List3->currentRow()));
        }
        // Both a chosen and an added merchant leave the list for 备注.
        leaveList(List3, Text8);
    }
}

QLineEdit* Form2::fieldOf(PickList* list) const
{
    // Any list other than List1 and List2 is taken for List3, the 货商 list.
    return list == List1 ? Text2 : list == List2 ? Text3 : Text9;
}

bool& Form2::autoHideFlagOf(PickList* list)
{
    return list == List1 ? NameListAutoHide : list == List2 ? UnitListAutoHide : MerchantListAutoHide;
}

QString Form2::addEntryOf(PickList* list) const
{
    return list == List1   ? QStringLiteral("添加名称")
           : list == List2 ? QStringLiteral("添加单位")
                           : QStringLiteral("添加货商");
}

void Form2::fillDirection(Voucher& record, double quantity)
{
    // The quantity is stored as a float, so it keeps only about seven significant digits.
    record.quantityIn = static_cast<float>(quantity);
    record.quantityOut = 0;
    record.merchant = fixedWidth(Text9->text(), Voucher::MerchantWidth);
}

void Form2::addmc()
{
    CatalogueState& added = catalogueState();
    // Blank fixed-width texts and a cleared flag before the dialog, so that only a dialog that
    // sets newNameSaved lets a pair through.
    added.newNameRecord = {fixedWidth(QString(), NewName::NameWidth), fixedWidth(QString(), NewName::CodeWidth)};
    added.newNameSaved = false;
    showAddNameDialog();
    if (!added.newNameSaved)
        return;
    const QString name = trimBlanks(added.newNameRecord.name);
    const QString code = trimBlanks(added.newNameRecord.code);
    // A blank name stores nothing, as addCatalogueName needs a name; a blank code is catalogued as
    // given.
    if (name.isEmpty())
        return;
    try {
        // Only NumbersExhausted gets a message here; AlreadyCatalogued passes silently, and none
        // of the outcomes changes a field, the list or the focus.
        if (addCatalogueName(warehouse(), name, code) == CatalogueAddition::NumbersExhausted)
            platform::showMessage(this, QStringLiteral("编号已经用到 32767，不能再给新名称编号!"),
                                  QStringLiteral("提示"));
    } catch (const DatabaseError& e) {
        reportDatabaseError(e);
    }
}

} // namespace stock
