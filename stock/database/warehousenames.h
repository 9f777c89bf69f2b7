#pragma once

#include <QString>

// The names of the warehouse's tables and columns, for the code that reads them by name or
// names them in a message. A statement written once stays a literal where it is, so that it
// reads as the engine gets it.
namespace stock::names {

// Tables.
inline const QString kMovementsTable = QStringLiteral("入出库表");   // one row a movement line
inline const QString kStockTable = QStringLiteral("库存表");         // derived: one row an item and unit
inline const QString kMonthlyTable = QStringLiteral("月统计表");     // derived: one row a month
inline const QString kStockTotalsTable = QStringLiteral("总库存表"); // the engine's sums per item and unit
inline const QString kAccountTable = QStringLiteral("账号");         // the one account row

// Columns of the movement lines and the derived tables.
inline const QString kId = QStringLiteral("ID");
inline const QString kNumber = QStringLiteral("编号");
inline const QString kName = QStringLiteral("名称");
inline const QString kUnit = QStringLiteral("单位");
inline const QString kUnitPrice = QStringLiteral("单价");
inline const QString kQuantityIn = QStringLiteral("入库数量");
inline const QString kQuantityOut = QStringLiteral("出库数量");
inline const QString kAmountIn = QStringLiteral("入库金额");
inline const QString kAmountOut = QStringLiteral("出库金额");
inline const QString kAmount = QStringLiteral("金额");
inline const QString kDate = QStringLiteral("日期");
inline const QString kMerchant = QStringLiteral("货商");
inline const QString kRemark = QStringLiteral("备注");
inline const QString kYear = QStringLiteral("年");
inline const QString kMonth = QStringLiteral("月");

// Columns of 总库存表: the sums of the movement lines' columns per item and unit.
inline const QString kQuantityInSum = QStringLiteral("入库数量之合计");
inline const QString kQuantityOutSum = QStringLiteral("出库数量之合计");
inline const QString kAmountInSum = QStringLiteral("入库金额之合计");
inline const QString kAmountOutSum = QStringLiteral("出库金额之合计");
inline const QString kAmountSum = QStringLiteral("金额之合计");

// Columns of the account table.
inline const QString kUser = QStringLiteral("用户");
inline const QString kPassword = QStringLiteral("密码");

} // namespace stock::names
