#pragma once

#include <QDateTime>
#include <QString>

namespace stock {

// The record a voucher form leaves behind, one movement line. Its texts are fixed-width:
// exactly as many characters as the field holds, longer input cut, shorter input
// blank-filled. Its numbers are 32-bit floats, as the line's columns are.
struct Voucher {
    static constexpr int NumberWidth = 8;
    static constexpr int NameWidth = 10;
    static constexpr int UnitWidth = 4;
    static constexpr int MerchantWidth = 40;
    static constexpr int RemarkWidth = 20;

    QString number;        // 编号
    QString name;          // 名称
    QString unit;          // 单位
    float unitPrice = 0;   // 单价
    float quantityIn = 0;  // 入库数量
    float quantityOut = 0; // 出库数量
    float amount = 0;      // 金额
    QDateTime date;        // 日期
    QString merchant;      // 货商 (the inbound voucher only)
    QString remark;        // 备注
};

// The module-level values the voucher forms hand to the main window: the last saved or
// rejected voucher, and whether the last inbound or outbound voucher was saved.
struct VoucherState {
    Voucher voucherRecord;
    bool inboundSaved = false;
    bool outboundSaved = false;
};

VoucherState& voucherState();

// `text` at exactly `width` characters: its first ones, or itself followed by blanks. A
// character outside the basic plane is never split in half: when only its first half would
// fit, a blank takes its place.
QString fixedWidth(const QString& text, int width);

} // namespace stock
