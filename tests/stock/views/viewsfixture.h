#pragma once

#include "platform/variant.h"
#include "stock/mainwindow/form1.h"
#include "tests/stock/warehousefixture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace stock {
class StockDatabase;
}

// One condition row of the filter builder as a user fills it in; empty texts leave a box as
// the row was made.
struct Condition {
    QString field = {};
    QString op = {};
    QString value = {};
    QString match = {};
    QString connector = {}; // joins this row with the next
};

// A movement line as another program or a voucher writes it into 入出库表.
struct MovementInput {
    QString name = {};
    QString unit = {};
    double quantityIn = 0;
    double quantityOut = 0;
    double amount = 0; // signed: negative on an outbound line
    QString date = {}; // yyyy-MM-dd HH:mm:ss
    QString number = QStringLiteral("00001");
    double price = 1;
    QString merchant = {};
    QString remark = {};
};

// A temporary application folder and the main window, shown and signed in to warehouse 0.
class ViewsFixture {
public:
    ViewsFixture();

    WarehouseFixture fx;
    stock::Form1 form;

    // Inserts a movement line directly; returns its ID.
    qint64 insertLine(const MovementInput& line);

    // Clicks `button`; the filter builder it shows is confirmed with `rows` (or, without
    // rows, with no condition) or cancelled. Returns whether the builder was shown.
    bool clickConfirming(QWidget* button, const QList<Condition>& rows = {});
    bool clickCancelling(QWidget* button);
    // Runs `act`; a filter builder it shows is confirmed with `rows` as above. Returns
    // whether the builder was shown.
    static bool confirming(const std::function<void()>& act, const QList<Condition>& rows = {});

    // The grid's cells, row by row, as the texts of the values GetValue gives back; Empty
    // cells give an empty text.
    QList<QStringList> gridTexts();
    // The rows of a table of the warehouse connection in ID order, without the ID, as texts.
    static QList<QStringList> tableRows(const QString& table);
    // The same through `database`, another connection: 库存表 and 月统计表 of a warehouse on a
    // server are the connection's own.
    static QList<QStringList> tableRows(stock::StockDatabase& database, const QString& table);

    // The state a failed view must leave untouched.
    struct Snapshot {
        QList<QStringList> grid;
        QList<QStringList> stock;
        QList<QStringList> months;
        bool movementShown;
        bool stockShown;
        QList<bool> enabled; // Command4, Command5, Command6
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot();
};
