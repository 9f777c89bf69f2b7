/*
 * Creates a file under a random name made from a pattern and opens it for writing. It is removed
 * on destruction unless it was renamed.
 */
#include "stock/database/partfile.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace stock {

namespace {

QString randomPart()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString part;
    // Six draws from 62 characters give 62^6 possible names.
    for (int i = 0; i < 6; ++i)
        part += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return part;
}

} // namespace

PartFile::PartFile(QString pattern) : pattern_(std::move(pattern)) {}

PartFile::~PartFile()
{
    if (created_ && !renamed_)
        file_.remove();
}

bool PartFile::open()
{
    const qsizetype at = pattern_.lastIndexOf(QStringLiteral("XXXXXX"));
    // Each name clash tries a fresh name, up to 100 attempts.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = pattern_;
        file_.setFileName(name.replace(at, 6, randomPart()));
        // NewOnly creates with O_EXCL and mode 0666, which the umask narrows.
        if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            created_ = true;
            return true;
        }
        // The open failed with no file of that name present. That is not a clash, so a new name
        // would not help; errorString then reports the QFile error.
        if (!QFileInfo::exists(file_.fileName()))
            return false;
    }
    error_ = QStringLiteral("没有空闲的临时文件名（%1）").arg(pattern_);
    return false;
}

bool PartFile::renameTo(const QString& target)
{
    // QFile::rename never replaces an existing file.
    if (!file_.rename(target))
        return false;
    renamed_ = true;
    return true;
}

} // namespace stock
