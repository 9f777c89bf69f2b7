#include "stock/database/warehouseconnection.h"

#include "stock/database/serversetting.h"
#include "stock/database/warehousefiles.h"

namespace stock {

namespace {

std::unique_ptr<StockDatabase>& current()
{
    static std::unique_ptr<StockDatabase> connection;
    return connection;
}

} // namespace

std::unique_ptr<StockDatabase> openWarehouse(int number)
{
    if (const std::optional<ServerSetting> server = serverSetting())
        return std::make_unique<StockDatabase>(*server, number, templatePath());
    ensureWarehouseFile(number);
    return std::make_unique<StockDatabase>(warehousePath(number));
}

StockDatabase& warehouse()
{
    if (!current())
        throw DatabaseError(QStringLiteral("没有打开的仓库。"));
    return *current();
}

bool hasWarehouse()
{
    return current() != nullptr;
}

void setWarehouse(std::unique_ptr<StockDatabase> database)
{
    // Warehouses made by earlier builds lack the index of the stock check (the template's,
    // in schema.sql); it is added once, and nothing else in the file changes. A file that
    // cannot take it (read-only) still opens: the index only makes the check faster.
    if (database && !database->filePath().isEmpty()) {
        try {
            database->execute(
                QStringLiteral("CREATE INDEX IF NOT EXISTS 入出库表_名称_单位 "
                               "ON 入出库表 (名称, 单位, ID, 出库数量, 入库数量, 单价, 入库金额, 出库金额, 金额)"));
        } catch (const DatabaseError&) {
        }
    }
    current() = std::move(database);
}

void closeWarehouse()
{
    current().reset();
}

} // namespace stock
