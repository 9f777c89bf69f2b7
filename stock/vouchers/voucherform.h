#pragma once

#include "stock/database/databaseerror.h"
#include "stock/rules/movementline.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QFocusEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace stock {

class PickList;

// One row behind the name list: a catalogue entry as the search returned it.
struct NameRow {
    QString number; // 编号
    QString name;   // 名称
    QString code;   // 编码
};

// What the inbound and the outbound voucher share: the fields and their labels, the name and
// unit pick lists with their auto-hide flags, keyboard tables, the item-number lookup, the
// name search, 保存 and 取消. Each form places its controls and supplies its own event
// procedures for the fields and lists.
class VoucherForm : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Text1;      // 编号
    QLineEdit* Text2;      // 名称
    QLineEdit* Text3;      // 单位
    QLineEdit* Text4;      // 单价
    QLineEdit* Text5;      // 入库数量 / 出库数量
    QLineEdit* Text6;      // 金额
    QLineEdit* Text7;      // 日期
    QLineEdit* Text8;      // 备注
    PickList* List1;       // names
    PickList* List2;       // units
    QPushButton* Command1; // 取消
    QPushButton* Command2; // 保存

    // 取消, Esc and the close box: the voucher closes unsaved.
    void reject() override;

protected:
    VoucherForm(QWidget* parent, VoucherKind kind, int fieldLeft, int fieldWidth);

    // A text box at the form's field column with its label on the same top; all in twips.
    QLineEdit* addField(const char* name, const QString& caption, int labelLeft, int labelWidth, int top);
    PickList* addList(const char* name, int left, int top, int width, int height);
    QPushButton* addButton(const char* name, const QString& caption, int left, int top, int width, int height);

    // One row of a keyboard table: what Enter, Down and Up do in `field`. An empty action
    // leaves the key to the text box.
    using Action = std::function<void()>;
    void setKeys(QLineEdit* field, Action enter, Action down, Action up);
    static Action focusTo(QWidget* target);

    // Event procedures. The focus ones run for focus moved inside the voucher, not for the
    // window being deactivated by a message box and activated again.
    virtual void fieldGotFocus(QLineEdit* field) = 0;
    virtual void fieldLostFocus(QLineEdit* field) = 0;
    virtual void listGotFocus(PickList* list) = 0;
    // Enter in the list or a double-click on it.
    virtual void listChosen(PickList* list) = 0;
    // The list whose Up on the first entry returns to `field`, and its auto-hide flag.
    virtual QLineEdit* fieldOf(PickList* list) const = 0;
    virtual bool& autoHideFlagOf(PickList* list) = 0;

    // Enter in Text1: the catalogue entry with that number fills the name field.
    void lookUpNumber();
    // Runs on every change of Text2 and when it gets the focus: fills List1 with the catalogue
    // entries whose code contains the name field's text (trimmed in place), and shows it.
    void searchNames();
    // Fills `list` with the texts of the one-column table `table` (单位 or 货商), after
    // trimming `field` in place, and shows it.
    void fillTableList(QLineEdit* field, PickList* list, const QString& table);
    // The name entry at List1's selected position (-1: the blank row) fills number and name.
    void chooseName();
    // The unit entry fills Text3.
    void chooseUnit();
    // `field` has lost the focus: its list hides when its auto-hide flag says so. A click
    // into the list itself keeps it open, as the click shows the list again at once anyway.
    void hideWithField(PickList* list, bool autoHide);
    // Moves the focus to `target` and then hides `list`, which may have held the focus.
    void leaveList(PickList* list, QWidget* target);
    // Replaces the text of `field` by itself trimmed of blanks.
    static void trimInPlace(QLineEdit* field);

    // The entry after the rows of a list: its add entry, or none (empty).
    virtual QString addEntryOf(PickList* list) const = 0;
    // 保存 fills the record's fields that depend on the direction from the quantity field's
    // leading number.
    virtual void fillDirection(Voucher& record, double quantity) = 0;
    // 保存: fills voucherRecord, tests it and writes the movement line; the voucher closes
    // only when the line is written.
    void Command2_Click();
    // Reports a database failure; the voucher stays as it is.
    void reportDatabaseError(const DatabaseError& error);

    std::vector<NameRow> NameRows;
    bool NameListAutoHide = true;
    bool UnitListAutoHide = true;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs the focus event procedures for focus that moves inside the voucher. Focus that
    // leaves with the activation (a message box comes up) and comes back to the same widget
    // is no move; a move that a box interrupted, or one made while a box was up, ends when the
    // voucher is activated again, on the widget that then has the focus.
    void focusChanged(QObject* watched, const QFocusEvent* event);
    void gotFocus(QObject* watched);
    void lostFocus(QObject* watched);
    // The module-level flag that says whether this kind of voucher was saved last.
    bool& savedFlag() const;

    struct Keys {
        Action enter;
        Action down;
        Action up;
    };
    // The widget whose got-focus procedure ran last and whose lost-focus one has not yet run.
    QPointer<QObject> focusHolder_;
    // A lost-focus procedure ran and the got-focus one of the move has not yet run.
    bool focusMovePending_ = false;
    VoucherKind kind_;
    int fieldLeft_;
    int fieldWidth_;
    QHash<QObject*, Keys> keys_;
};

} // namespace stock
