#include "stock/database/warehouseconnection.h"

namespace stock {

namespace {

std::unique_ptr<StockDatabase>& current()
{
    static std::unique_ptr<StockDatabase> connection;
    return connection;
}

} // namespace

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
    current() = std::move(database);
}

void closeWarehouse()
{
    current().reset();
}

} // namespace stock
