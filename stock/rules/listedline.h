#pragma once

#include <QString>
#include <cstdint>

namespace stock {

// One movement line of 入出库表 as the movement listing shows it and the derived tables
// count it; the texts are trimmed at both ends, the other values are as read.
struct ListedLine {
    // The listed columns, as flags of `damaged`.
    enum Column : std::uint16_t {
        Number = 1 << 0,
        Name = 1 << 1,
        Unit = 1 << 2,
        Price = 1 << 3,
        QuantityIn = 1 << 4,
        QuantityOut = 1 << 5,
        Amount = 1 << 6,
        Date = 1 << 7,
        Merchant = 1 << 8,
        Remark = 1 << 9,
    };

    QString id;              // ID, as messages name the line
    QString number;          // 编号
    QString name;            // 名称
    QString unit;            // 单位
    std::int64_t price = 0;  // 单价, fixed point ×10000
    float quantityIn = 0;    // 入库数量
    float quantityOut = 0;   // 出库数量
    std::int64_t amount = 0; // 金额, fixed point ×10000, negative on an outbound line
    double date = 0;         // 日期, as an automation date
    QString merchant;        // 货商
    QString remark;          // 备注
    // The columns whose stored value is NULL or cannot be read (only other programs write such
    // lines): shown empty and counted nowhere; the rest of the line is shown and counted.
    std::uint16_t damaged = 0;

    bool isDamaged(Column column) const { return (damaged & column) != 0; }
};

} // namespace stock
