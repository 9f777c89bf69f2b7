/*
 * Finds where the warehouse template and the per-warehouse database files live, based on the
 * executable's folder or an override, and creates a warehouse file by copying the template.
 * warehouseLocations picks one of two layouts: a self-contained folder, or an install with a
 * separate data folder. templatePath, warehouseFolder, warehousePath and ensureWarehouseFile work
 * this out again from applicationFolder on every call, so a setApplicationFolder call affects
 * every later call. ensureWarehouseFile copies the template into a PartFile under a temporary name
 * and renames it into place only after the whole copy is flushed.
 */
#include "stock/database/warehousefiles.h"

#include "stock/database/databaseerror.h"
#include "stock/database/partfile.h"
#include "stockry/config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace stock {

namespace {

// A function-local static shared by applicationFolder and setApplicationFolder; an empty value
// means no override is set.
QString& folderOverride()
{
    static QString folder;
    return folder;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

const QString kTemplateName = QStringLiteral("ck.mdb");

} // namespace

// INSTALLED_DATA_FOLDER, the install's data folder relative to its program folder, comes
// from the install rules.
WarehouseLocations warehouseLocations(const QString& executableFolder)
{
    const QDir programFolder(executableFolder);
    const QString dataFolder = QDir::cleanPath(programFolder.filePath(QStringLiteral(INSTALLED_DATA_FOLDER)));
    // A template beside the executable wins, and so does a missing data folder; in both cases the
    // template and the warehouses share the program folder.
    if (programFolder.exists(kTemplateName) || !QFileInfo(dataFolder).isDir())
        return {programFolder.filePath(kTemplateName), programFolder.path()};
    // The folder AppDataLocation gives the program, named here so that it does not hang on
    // the name of the process asking.
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // For example, a data folder D gives the template D/ck.mdb, and the warehouses go in the
    // Stockry folder under the generic data location.
    return {QDir(dataFolder).filePath(kTemplateName), QDir(userData).filePath(QStringLiteral("Stockry"))};
}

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
    return warehouseLocations(applicationFolder()).templatePath;
}

QString warehouseFolder()
{
    return warehouseLocations(applicationFolder()).warehouseFolder;
}

QString warehouseFileName(int number)
{
    // Does no range check: 3 gives "ck3.mdb" and -1 gives "ck-1.mdb".
    return QStringLiteral("ck%1.mdb").arg(number);
}

QString warehousePath(int number)
{
    return QDir(warehouseFolder()).filePath(warehouseFileName(number));
}

void ensureWarehouseFile(int number)
{
    const WarehouseLocations where = warehouseLocations(applicationFolder());
    const QString target = QDir(where.warehouseFolder).filePath(warehouseFileName(number));
    // An existing file is returned as is and never checked or replaced.
    if (QFileInfo::exists(target))
        return;
    const QString source = where.templatePath;
    auto failure = [&target](const QString& why) {
        return DatabaseError(QStringLiteral("无法创建仓库文件 %1：%2").arg(shown(target), why));
    };
    QFile templateFile(source);
    if (!templateFile.exists())
        throw failure(QStringLiteral("模板文件 %1 不存在。").arg(shown(source)));
    if (!templateFile.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("无法读取模板文件 %1（%2）。").arg(shown(source), templateFile.errorString()));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(where.warehouseFolder))
        throw failure(QStringLiteral("无法创建文件夹 %1。").arg(shown(where.warehouseFolder)));

    PartFile copy(target + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        throw failure(copy.errorString());
    char buffer[64 * 1024];
    for (;;) {
        // Copies in 64 KiB chunks: a negative count is a read error, and zero is the end of the
        // template.
        const qint64 n = templateFile.read(buffer, sizeof buffer);
        if (n < 0)
            throw failure(QStringLiteral("无法读取模板文件 %1（%2）。").arg(shown(source), templateFile.errorString()));
        if (n == 0)
            break;
        // A short write counts as a failure, just like an error.
        if (copy.file().write(buffer, n) != n)
            throw failure(copy.errorString());
    }
    if (!copy.file().flush())
        throw failure(copy.errorString());
    // A file that appeared meanwhile under the final name is kept.
    if (!copy.renameTo(target)) {
        // If the rename fails because another process created the target in the meantime, that
        // file is kept and the call succeeds.
        if (QFileInfo::exists(target))
            return;
        throw failure(copy.errorString());
    }
}

} // namespace stock
