#include "stock/views/spreadsheetreport.h"

#include "platform/dialogs.h"
#include "stock/database/partfile.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehousefiles.h"
#include "stock/startup/databaseerrormessage.h"
#include "stock/views/reporttable.h"
#include "stock/views/reportworkbook.h"
#include "stock/views/viewstate.h"

#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace stock {

namespace {

ReportOpener& openerOverride()
{
    static ReportOpener opener;
    return opener;
}

bool openReport(const QString& filePath)
{
    if (openerOverride())
        return openerOverride()(filePath);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}

// The busy pointer while the report is made, put back however the work ends.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Writes the workbook under a temporary name in `folder` and renames it to the first free
// name for `stamp`, so no reader ever sees a half-written report under its final name and
// no earlier report is overwritten.
QString saveReport(const ReportTable& table, const QString& folder, const QDateTime& stamp)
{
    if (!QDir().mkpath(folder))
        throw ReportWriteError(QStringLiteral("无法创建文件夹 %1。").arg(shown(folder)));
    PartFile part(QDir(folder).filePath(table.title + QStringLiteral("-XXXXXX.part")));
    if (!part.open())
        throw ReportWriteError(QStringLiteral("无法在 %1 中创建文件：%2").arg(shown(folder), part.errorString()));
    part.file().close();
    writeReportWorkbook(table, part.fileName());

    const QString base = table.title + u'-' + stamp.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        QString target = QDir(folder).filePath(name + QStringLiteral(".xlsx"));
        // Renaming never replaces an existing file; a taken name moves on to the next.
        if (part.renameTo(target))
            return target;
        if (!QFileInfo::exists(target))
            throw ReportWriteError(QStringLiteral("无法把报表存为 %1。").arg(shown(target)));
    }
}

} // namespace

QString reportsFolder(const StockDatabase& database)
{
    // A warehouse on a server keeps its reports where the warehouse files would lie.
    const QDir folder =
        database.filePath().isEmpty() ? QDir(warehouseFolder()) : QFileInfo(database.filePath()).absoluteDir();
    return folder.filePath(QStringLiteral("报表"));
}

void setReportOpener(ReportOpener opener)
{
    openerOverride() = std::move(opener);
}

QString printReport(QWidget* parent, StockDatabase& database)
{
    const ReportKind* kind = reportKind(viewState().reportView);
    if (!kind)
        return {};
    QString saved;
    bool opened = false;
    try {
        Cursor cursor = database.queryFiltered(kind->select, viewState().filterClause[kind->view], kind->tail);
        if (cursor.eof())
            return {};
        BusyPointer busy;
        const ReportTable table = readReportTable(*kind, cursor);
        cursor.close();
        saved = saveReport(table, reportsFolder(database), QDateTime::currentDateTime());
        opened = openReport(saved);
    } catch (const DatabaseError& error) {
        showDatabaseError(parent, error);
        return {};
    } catch (const ReportWriteError& error) {
        platform::showMessage(parent, QStringLiteral("报表没有保存：%1").arg(error.reason()),
                              QStringLiteral("错误提示"));
        return {};
    }
    if (!opened)
        platform::showMessage(parent, QStringLiteral("报表已保存为 %1，但没有找到能打开它的程序。").arg(shown(saved)),
                              QStringLiteral("提示"));
    return saved;
}

} // namespace stock
