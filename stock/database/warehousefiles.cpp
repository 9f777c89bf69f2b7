#include "stock/database/warehousefiles.h"

#include "stock/database/databaseerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace stock {

namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString applicationFolder()
{
    return folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
}

void setApplicationFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString templatePath()
{
    return QDir(applicationFolder()).filePath(QStringLiteral("ck.mdb"));
}

QString warehouseFileName(int number)
{
    return QStringLiteral("ck%1.mdb").arg(number);
}

QString warehousePath(int number)
{
    return QDir(applicationFolder()).filePath(warehouseFileName(number));
}

void ensureWarehouseFile(int number)
{
    const QString target = warehousePath(number);
    if (QFileInfo::exists(target))
        return;
    const QString source = templatePath();
    auto failure = [&target](const QString& why) {
        return DatabaseError(QStringLiteral("无法创建仓库文件 %1：%2").arg(shown(target), why));
    };
    QFile templateFile(source);
    if (!templateFile.exists())
        throw failure(QStringLiteral("模板文件 %1 不存在。").arg(shown(source)));
    if (!templateFile.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("无法读取模板文件 %1（%2）。").arg(shown(source), templateFile.errorString()));

    QTemporaryFile copy(target + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        throw failure(copy.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = templateFile.read(buffer, sizeof buffer);
        if (n < 0)
            throw failure(QStringLiteral("无法读取模板文件 %1（%2）。").arg(shown(source), templateFile.errorString()));
        if (n == 0)
            break;
        if (copy.write(buffer, n) != n)
            throw failure(copy.errorString());
    }
    if (!copy.flush())
        throw failure(copy.errorString());
    // rename() refuses to replace a file that appeared meanwhile: that file is kept.
    if (!copy.rename(target)) {
        if (QFileInfo::exists(target))
            return;
        throw failure(copy.errorString());
    }
    copy.setAutoRemove(false);
}

} // namespace stock
