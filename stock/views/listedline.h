#pragma once

#include <QString>
#include <cstdint>

namespace stock {

// One movement line of 入出库表 as the movement listing shows it and the derived tables
// count it; the texts are trimmed at both ends, the other values are as read.
struct ListedLine {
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
};

} // namespace stock
