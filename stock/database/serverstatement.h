#pragma once

#include "stock/database/connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct pg_result;

namespace stock::detail {

class ServerConnection;

// One statement for a warehouse on a server. It runs at its first step, and the whole
// result comes back then: the statement no longer needs the connection afterwards, so a
// cursor stays readable when the connection is lost and made again.
class ServerStatement : public Statement {
public:
    // `sql` in the server's dialect (see serverStatementText), taking `parameters` values.
    ServerStatement(ServerConnection& connection, QString sql, int parameters);

    void bind(int index, const QVariant& value) override;
    int parameterCount() const override { return parameters_; }
    bool step() override;
    int columnCount() const override;
    QString columnName(int column) const override;
    ColumnKind columnKind(int column) const override;
    QVariant value(int column) const override;

private:
    ServerConnection& connection_;
    QString sql_;
    int parameters_;
    QList<std::optional<QByteArray>> values_;
    std::shared_ptr<pg_result> result_;
    int row_ = -1;
};

// A statement written for the program (? placeholders, SQL's `like`) in the server's
// dialect: each ? outside a quoted literal becomes $1, $2, ..., and `like` becomes `ilike`
// in the C collation, which ignores the case of the letters A to Z alone as a file's `like`
// does, whatever the language of the server; its pattern gets `escape ''` when it names no
// escape character, since a file's `like` has none and the server's would take a backslash.
struct ServerText {
    QString sql;
    int parameters = 0;
};
ServerText serverStatementText(const QString& sql);

} // namespace stock::detail
