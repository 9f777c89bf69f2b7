#pragma once

#include <QString>

namespace stock {

class StockDatabase;

// The single row of 账号: the user name shown at sign-in and the stored password digest.
struct AccountRow {
    QString user;
    QString digest;
};

// Reads the first row of 账号 ("select * from 账号"). A missing table, no row, or a NULL
// user or digest raises DatabaseError naming the warehouse file.
AccountRow readAccountRow(StockDatabase& database);

} // namespace stock
