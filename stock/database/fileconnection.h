#pragma once

#include "stock/database/columncatalogue.h"
#include "stock/database/connection.h"
#include "stock/database/filestatement.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

namespace stock::detail {

// An open warehouse file.
class FileConnection : public Connection {
public:
    explicit FileConnection(const QString& filePath); // opens; raises DatabaseError
    ~FileConnection() override;
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    void requireOpen() const override;
    void requireConnected() override { requireOpen(); }
    std::shared_ptr<Statement> prepare(const QString& sql) override;
    // A file has one writer at a time: the transaction holds the rows already.
    QString lockingSelect(const QString& select) const override { return select; }
    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void close() override;
    bool isOpen() const override { return open_; }

private:
    void openFile();

    QString filePath_;
    QString name_; // the Qt connection name
    QSqlDatabase db_;
    ColumnCatalogue catalogue_;
    bool open_ = false;
    sqlite3* handle_ = nullptr;
    std::vector<std::weak_ptr<FileStatement>> statements_;
};

} // namespace stock::detail
