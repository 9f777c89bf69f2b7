#include "stock/vouchers/catalogue.h"

#include "platform/dialogs.h"
#include "stock/database/blanks.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/rules/voucherrecord.h"
#include "stock/startup/databaseerrormessage.h"

namespace stock {

CatalogueState& catalogueState()
{
    static CatalogueState state;
    return state;
}

namespace {

using platform::Variant;

constexpr std::int32_t kLastNumber = 32767; // item numbers are 16-bit

// A stored number read as the 16-bit item number it must be.
std::int16_t itemNumberOf(const Variant& value, const QString& what)
{
    try {
        return value.toInt16();
    } catch (const platform::AutomationError&) {
        throw DatabaseError(QStringLiteral("%1“%2”不是有效的编号。")
                                .arg(what, value.isNull() ? QStringLiteral("空值") : value.toText()));
    }
}

QString fiveDigits(std::int32_t number)
{
    return (QStringLiteral("00000") + QString::number(number)).right(5);
}

// Stores `text` in the one-column table `table` (单位 or 货商) unless it is there already.
std::optional<QString> addToTable(QWidget* parent, const QString& table, const QString& text)
{
    try {
        StockDatabase& database = warehouse();
        {
            Cursor found = database.query(QStringLiteral("select * from %1 where %1=?").arg(table), {text});
            if (!found.eof())
                return std::nullopt;
        }
        database.execute(QStringLiteral("insert into %1(%1) values(?)").arg(table), {text});
        return text;
    } catch (const DatabaseError& e) {
        showDatabaseError(parent, e);
        return std::nullopt;
    }
}

} // namespace

CatalogueAddition addCatalogueName(StockDatabase& database, const QString& name, const QString& code)
{
    StockDatabase::Transaction transaction(database);
    // The counter's row is locked before the catalogue is read: a storekeeper adding the same
    // name at the same time waits here, then finds it instead of numbering it a second time.
    database.queryForUpdate(QStringLiteral("select * from 编号")).close();
    {
        Cursor pair = database.query(QStringLiteral("select * from 名称表 where 编码=? and 名称=?"), {code, name});
        if (!pair.eof())
            return CatalogueAddition::AlreadyCatalogued;
    }
    std::int32_t number = 0;
    bool newName = false;
    {
        Cursor named = database.query(QStringLiteral("select * from 名称表 where 名称=?"), {name});
        newName = named.eof();
        if (!newName)
            number = itemNumberOf(named.field(QStringLiteral("编号")), QStringLiteral("名称表中“%1”的编号").arg(name));
    }
    if (newName) {
        Variant last;
        {
            Cursor counter = database.queryForUpdate(QStringLiteral("select * from 编号"));
            if (counter.eof())
                throw DatabaseError(QStringLiteral("编号表中没有记录，无法给新名称编号。"));
            last = counter.field(QStringLiteral("编号"));
        }
        if (last.isNull())
            throw DatabaseError(QStringLiteral("编号表中的编号为空，无法给新名称编号。"));
        // The counter holds the last number handed out: 0 before the first, at most 32767.
        std::int32_t given = -1;
        try {
            given = last.toInt32();
        } catch (const platform::AutomationError&) {
        }
        if (given < 0 || given > kLastNumber)
            throw DatabaseError(QStringLiteral("编号表中的编号“%1”无效，无法给新名称编号。").arg(last.toText()));
        if (given == kLastNumber)
            return CatalogueAddition::NumbersExhausted;
        number = given + 1;
        database.execute(QStringLiteral("update  编号 set 编号=?"), {Variant(number)});
    }
    database.execute(QStringLiteral("insert into 名称表(编号,名称,编码) values(?,?,?)"),
                     {Variant(fiveDigits(number)), Variant(name), Variant(code)});
    transaction.commit();
    return CatalogueAddition::Added;
}

std::optional<QString> AddUnit(QWidget* parent)
{
    // An empty answer (Cancel included) is a unit like any other.
    const QString unit =
        trimBlanks(platform::inputBox(parent, QStringLiteral("输入新单位"), QStringLiteral("单位"), QString()));
    return addToTable(parent, QStringLiteral("单位"), unit);
}

std::optional<QString> AddMerchant(QWidget* parent)
{
    const QString merchant =
        trimBlanks(platform::inputBox(parent, QStringLiteral("输入新货商"), QStringLiteral("货商"), QString()));
    if (merchant.isEmpty())
        return std::nullopt;
    return addToTable(parent, QStringLiteral("货商"), merchant);
}

} // namespace stock
