#pragma once

#include <QFile>
#include <QString>

namespace stock {

// A file written under a temporary name in the folder of its final one and renamed into
// place once complete, so nobody sees it half-written under its final name. Unlike
// QTemporaryFile, which always makes 0600, it is created as any new file is (0666 less the
// umask), so the finished file has the permissions the user's umask gives. Removed when it
// goes unless it was renamed.
class PartFile {
public:
    // `pattern` is the path with "XXXXXX" where the random part of the name goes.
    explicit PartFile(QString pattern);
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Creates the file under a name not yet taken and opens it for writing.
    bool open();
    QFile& file() { return file_; }
    QString fileName() const { return file_.fileName(); }
    QString errorString() const { return error_.isEmpty() ? file_.errorString() : error_; }

    // Closes it and gives it its final name; false (the file kept as it is) when a file of
    // that name exists, which is never replaced, or when the rename fails.
    bool renameTo(const QString& target);

private:
    QString pattern_;
    QFile file_;
    QString error_;
    bool created_ = false;
    bool renamed_ = false;
};

} // namespace stock
