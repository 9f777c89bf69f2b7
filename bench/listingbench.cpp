// 显示入出库单 on synthetic warehouses: N movement lines over 1,000 item/unit pairs and 36
// months. Times, from the confirmed filter to the finished grid and rebuilt 库存表 and 月统计表,
// the query (lines read and checked, grouped for the derived tables and packed for the grid
// as they come), the transaction writing the tables and the grid fill (by dispatch into the
// grid from the control library, as the program does), each run beside the engine's own time
// for the same scan, with the peak memory of the listing itself. For comparison it
// also times, on the smallest warehouse, the rebuild done with a literal walk (every group
// found by walking the lines again from the first one, every line compared with every group
// found so far), grouping and writing, against the whole one-pass rebuild, and checks that it
// gives the same groups. Then one full paint of the filled grid at 1920 × 1080, and the same
// listing shown by a QTableView over a QStandardItemModel as the peer, neither formatting
// values before it paints.
// With --server, each warehouse is listed a second time from a private PostgreSQL server (the
// tests' own, on a Unix socket), beside the file; the engine's time there is the client's
// plain libpq loop over the same select, with its wall time, since the server works in a
// process of its own.
// Usage: listingbench [--server] [lines ...]   (default 100000 1000000; run with QT_QPA_PLATFORM=offscreen)
#include "stock/database/serversetting.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/gridclient/gridhost.h"
#include "stock/rules/derivedtables.h"
#include "stock/views/filterbuilder.h"
#include "stock/views/listingrows.h"
#include "stock/views/movementlisting.h"
#include "stock/views/viewprogress.h"
#include "stock/views/viewstate.h"
#include "stockry/config.h"
#include "tests/support/privateserver.h"

#include <QApplication>
#include <sqlite3.h>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <libpq-fe.h>
#include <malloc.h>
#include <random>
#include <vector>

namespace {

using platform::Variant;

constexpr int kPairs = 1000; // 500 names in two units each
constexpr int kMonths = 36;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kRowsPerStatement = 8;
// The listing's own select, read by the engine scans.
const char* const kListingSelect =
    "select ID,编号,名称,单位,单价,入库数量,出库数量,金额,日期,货商,备注 from 入出库表 order by id asc";

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// CPU time of this thread (the machine may be busy with other work) and wall time.
struct Stopwatch {
    QElapsedTimer wall;
    qint64 cpuStart = threadCpuNs();
    Stopwatch() { wall.start(); }
    double cpuMs() const { return static_cast<double>(threadCpuNs() - cpuStart) / 1e6; }
    double wallMs() const { return static_cast<double>(wall.nsecsElapsed()) / 1e6; }
};

// The grid makes its drawing surfaces as large as the screen: the offscreen screen must be
// the size that is painted.
void useScreenOfBenchmarkSize(const QTemporaryDir& dir)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(QStringLiteral("{\"screens\": [{\"name\": \"bench\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                "\"height\": %2, \"logicalDpi\": 96}]}")
                     .arg(kScreenWidth)
                     .arg(kScreenHeight)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.toLocal8Bit());
}

// N lines as the voucher forms write them: four in five inbound, texts padded to their
// widths, amounts with two decimals, dates at midnight over 36 months.
void makeWarehouse(stock::StockDatabase& db, int lines)
{
    std::mt19937 random(20260131);
    const QString insert = QStringLiteral(
        "insert into 入出库表(编号,名称,单位,单价,入库数量,出库数量,入库金额,出库金额,金额,日期,备注,货商) values");
    const QString oneRow = QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?)");
    stock::StockDatabase::Transaction transaction(db);
    for (int first = 0; first < lines; first += kRowsPerStatement) {
        const int count = std::min(kRowsPerStatement, lines - first);
        QStringList rows;
        QList<Variant> values;
        for (int i = 0; i < count; ++i) {
            const int pair = static_cast<int>(random() % kPairs);
            const int month = static_cast<int>(random() % kMonths);
            const bool inbound = random() % 5 != 0;
            const float quantity = static_cast<float>(1 + random() % 100);
            const std::int64_t price = static_cast<std::int64_t>(50 + random() % 10000) * 100; // ×10000
            const std::int64_t amount = static_cast<std::int64_t>(quantity) * price;
            const QDate day(2023 + month / 12, month % 12 + 1, static_cast<int>(1 + random() % 28));
            values << QStringLiteral("%1").arg(pair / 2 + 1, 5, 10, QLatin1Char('0'))
                   << QStringLiteral("物品%1").arg(pair / 2, 3, 10, QLatin1Char('0'))
                   << (pair % 2 ? QStringLiteral("盒") : QStringLiteral("个")) << Variant::currency(price)
                   << (inbound ? quantity : 0.0f) << (inbound ? 0.0f : quantity)
                   << Variant::currency(inbound ? amount : 0) << Variant::currency(inbound ? 0 : amount)
                   << Variant::currency(inbound ? amount : -amount)
                   << Variant::fromDateTime(QDateTime(day, QTime(0, 0))) << QStringLiteral("批次").leftJustified(20)
                   << (inbound ? QStringLiteral("货商%1").arg(pair % 37).leftJustified(40) : QStringLiteral("    "));
            rows << oneRow;
        }
        db.execute(insert + rows.join(u','), values);
    }
    transaction.commit();
}

// The rebuild's grouping as a literal walk: for each new group, walk the lines again from the
// first, comparing each line with every group found so far, until a line of no group turns
// up; then sum that group from that line on.
stock::DerivedTables literalWalk(const std::vector<stock::ListedLine>& lines)
{
    stock::DerivedTables tables;
    const auto addAmount = [](auto& group, const stock::ListedLine& line) {
        if (line.quantityIn == 0.0f)
            group.amountOut -= line.amount;
        if (line.quantityOut == 0.0f)
            group.amountIn += line.amount;
        group.net += line.amount;
    };
    for (;;) {
        std::size_t start = lines.size();
        for (std::size_t i = 0; i < lines.size() && start == lines.size(); ++i) {
            bool known = false;
            for (const stock::StockGroup& g : tables.stock)
                known = known || (g.name == lines[i].name && g.unit == lines[i].unit);
            if (!known)
                start = i;
        }
        if (start == lines.size())
            break;
        stock::StockGroup group{lines[start].name, lines[start].unit, lines[start].id};
        for (std::size_t i = start; i < lines.size(); ++i) {
            if (lines[i].name != group.name || lines[i].unit != group.unit)
                continue;
            group.quantityIn += lines[i].quantityIn;
            group.quantityOut += lines[i].quantityOut;
            addAmount(group, lines[i]);
        }
        tables.stock.push_back(group);
    }
    // Each line's month is worked out once, as the keyed pass does, so that the two differ by
    // their grouping alone.
    std::vector<std::pair<std::int16_t, std::int16_t>> months;
    months.reserve(lines.size());
    for (const stock::ListedLine& line : lines) {
        const QDate day = platform::fromOleDate(line.date).date();
        months.emplace_back(static_cast<std::int16_t>(day.year()), static_cast<std::int16_t>(day.month()));
    }
    const auto monthOf = [&](const stock::ListedLine& line) { return months[std::size_t(&line - lines.data())]; };
    for (;;) {
        std::size_t start = lines.size();
        for (std::size_t i = 0; i < lines.size() && start == lines.size(); ++i) {
            const auto key = monthOf(lines[i]);
            bool known = false;
            for (const stock::MonthGroup& g : tables.months)
                known = known || (g.year == key.first && g.month == key.second);
            if (!known)
                start = i;
        }
        if (start == lines.size())
            break;
        const auto key = monthOf(lines[start]);
        stock::MonthGroup group{key.first, key.second};
        for (std::size_t i = start; i < lines.size(); ++i)
            if (monthOf(lines[i]) == key)
                addAmount(group, lines[i]);
        tables.months.push_back(group);
    }
    return tables;
}

bool sameTables(const stock::DerivedTables& a, const stock::DerivedTables& b)
{
    const auto sameStock = [](const stock::StockGroup& x, const stock::StockGroup& y) {
        return x.name == y.name && x.unit == y.unit && x.quantityIn == y.quantityIn && x.quantityOut == y.quantityOut &&
               x.amountIn == y.amountIn && x.amountOut == y.amountOut && x.net == y.net;
    };
    const auto sameMonth = [](const stock::MonthGroup& x, const stock::MonthGroup& y) {
        return x.year == y.year && x.month == y.month && x.amountIn == y.amountIn && x.amountOut == y.amountOut &&
               x.net == y.net;
    };
    return std::equal(a.stock.begin(), a.stock.end(), b.stock.begin(), b.stock.end(), sameStock) &&
           std::equal(a.months.begin(), a.months.end(), b.months.begin(), b.months.end(), sameMonth);
}

// The peer: the listing in a QStandardItemModel shown by a QTableView. Like the grid, it
// keeps the numbers and dates as values and turns them into text only when it paints.
double peerFillMs(QStandardItemModel& model, const std::vector<stock::ListedLine>& lines)
{
    const Stopwatch watch;
    model.clear();
    model.setColumnCount(10);
    model.setHorizontalHeaderLabels(
        {"编号", "名称", "单位", "单价", "入库数量", "出库数量", "金额", "日期", "货商", "备注"});
    model.setRowCount(static_cast<int>(lines.size()));
    int r = 0;
    for (const stock::ListedLine& line : lines) {
        const QVariant values[10] = {line.number,
                                     line.name,
                                     line.unit,
                                     static_cast<double>(line.price) / 10000.0,
                                     line.quantityIn,
                                     line.quantityOut,
                                     static_cast<double>(line.amount) / 10000.0,
                                     platform::fromOleDate(line.date).date(),
                                     line.merchant,
                                     line.remark};
        for (int c = 0; c < 10; ++c) {
            auto* item = new QStandardItem;
            item->setData(values[c], Qt::DisplayRole);
            model.setItem(r, c, item);
        }
        ++r;
    }
    return watch.cpuMs();
}

// One warm-up, then the median of seven, in CPU milliseconds.
double paintMs(const std::function<void()>& paint)
{
    paint();
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const Stopwatch watch;
        paint();
        times.push_back(watch.cpuMs());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The engine's own time for the listing's scan: a plain loop over the C interface reading the
// same columns of the same lines (texts as UTF-16, as the program needs them), on a
// connection of its own. The query stage is measured against it.
double engineScanMs(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    const Stopwatch watch;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kListingSelect, -1, &statement, nullptr);
    std::size_t bytes = 0;
    double sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c : {0, 4, 5, 6, 7})
            sum += sqlite3_column_double(statement, c);
        for (int c : {1, 2, 3, 8, 9, 10}) {
            sqlite3_column_text16(statement, c);
            bytes += static_cast<std::size_t>(sqlite3_column_bytes16(statement, c));
        }
    }
    sqlite3_finalize(statement);
    const double ms = watch.cpuMs();
    sqlite3_close(db);
    // Keeps the reads from being left out.
    if (bytes == 0 && sum == 0)
        std::printf("  (the engine scan read nothing)\n");
    return ms;
}

// The server's time for the same scan, as the client sees it: one plain libpq loop over the
// same select, numbers parsed and texts decoded to UTF-16 as the program needs them. CPU of
// this thread and wall time (the server's own work is in its process).
std::pair<double, double> serverScanMs(const QString& url)
{
    PGconn* connection = PQconnectdb(url.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        PQfinish(connection);
        return {-1, -1};
    }
    PQclear(PQexec(connection, "SET search_path TO ck0"));
    const Stopwatch watch;
    PGresult* result = PQexec(connection, kListingSelect);
    std::size_t chars = 0;
    double sum = 0;
    for (int row = 0; row < PQntuples(result); ++row) {
        for (int c : {0, 4, 5, 6, 7})
            sum += std::strtod(PQgetvalue(result, row, c), nullptr);
        for (int c : {1, 2, 3, 8, 9, 10})
            chars += static_cast<std::size_t>(
                QString::fromUtf8(PQgetvalue(result, row, c), PQgetlength(result, row, c)).size());
    }
    PQclear(result);
    const std::pair<double, double> ms{watch.cpuMs(), watch.wallMs()};
    PQfinish(connection);
    if (chars == 0 && sum == 0)
        std::printf("  (the server scan read nothing)\n");
    return ms;
}

// Starts the kernel's count of the peak resident memory again from what is resident now, so
// that the next reading of VmHWM is the peak of what ran in between; false where it cannot.
bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// A figure of /proc/self/status: "VmHWM" the peak resident memory, "VmRSS" the present one.
QString residentMemory(const char* figure)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(figure) && line.size() > 6 && line[5] == ':')
            return QString::fromLatin1(line.mid(6).simplified());
    }
    return QStringLiteral("unknown");
}

struct Figures {
    double engineMs = 0;
    double engineWallMs = -1; // on a server only
    double queryMs = 0;
    double writeMs = 0;
    double gridMs = 0;
    double totalCpuMs = 0;
    double totalWallMs = 0;
    std::size_t stockGroups = 0;
    std::size_t monthGroups = 0;
    QString peak;
    QString before;
};

// The listing as 显示入出库单 builds it once the filter is confirmed, stage by stage: the query
// (lines read and checked, grouped for the derived tables and packed for the grid as they
// come), the transaction writing the tables, the grid fill. The peak memory is that of the
// listing alone when the kernel lets its count be started again.
Figures timeStages(QWidget* owner, stock::GridInterface& grid, const QString& serverUrl)
{
    Figures f;
    stock::StockDatabase& db = stock::warehouse();
    if (serverUrl.isEmpty())
        f.engineMs = engineScanMs(db.filePath());
    else
        std::tie(f.engineMs, f.engineWallMs) = serverScanMs(serverUrl);
    // What earlier work freed goes back to the system first, so that the figures start from
    // what is really held: the window, the grid and its previous listing, the connection.
    malloc_trim(0);
    f.before = residentMemory("VmRSS");
    const bool peakReset = resetPeakMemory();
    const Stopwatch total;
    stock::ViewProgress progress(owner);
    stock::LineGrouping grouping;
    stock::ListingRows rows;
    {
        const Stopwatch watch;
        stock::readListedLines(db, stock::viewState().filterClause[stock::kMovementsView], progress,
                               [&](const stock::ListedLine& line) {
                                   grouping.add(line);
                                   rows.append(line);
                               });
        f.queryMs = watch.cpuMs();
    }
    {
        const Stopwatch watch;
        const stock::DerivedTables tables = grouping.take();
        f.stockGroups = tables.stock.size();
        f.monthGroups = tables.months.size();
        stock::writeDerivedTables(db, tables);
        f.writeMs = watch.cpuMs();
    }
    {
        const Stopwatch watch;
        stock::fillMovementGrid(grid, rows, progress);
        f.gridMs = watch.cpuMs();
    }
    f.totalCpuMs = total.cpuMs();
    f.totalWallMs = total.wallMs();
    f.peak = residentMemory("VmHWM");
    if (!peakReset)
        f.peak += QStringLiteral(" (the process's, not reset)");
    return f;
}

// The whole button, from the click on 确定 in the filter builder until the listing returns.
double confirmedToFinishedMs(QWidget* owner, stock::GridInterface& grid)
{
    QElapsedTimer sinceConfirm;
    QTimer::singleShot(0, [&] {
        auto* builder = qobject_cast<stock::Form5*>(QApplication::activeModalWidget());
        if (!builder) {
            std::fprintf(stderr, "the filter builder is not shown\n");
            std::exit(1);
        }
        sinceConfirm.start();
        builder->Command3()->click();
    });
    if (stock::showMovementListing(owner, grid) != stock::ViewOutcome::Shown) {
        std::fprintf(stderr, "the listing was not shown\n");
        std::exit(1);
    }
    return static_cast<double>(sinceConfirm.nsecsElapsed()) / 1e6;
}

// `server`: the warehouse on that server, in a database of its own; null: a file.
void runWarehouse(int lineCount, bool compareWithLiteralWalk, PrivateServer* server)
{
    QTemporaryDir dir;
    QString serverUrl;
    if (server) {
        const QString database = QStringLiteral("listing%1").arg(lineCount);
        if (!server->createDatabase(database)) {
            std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(server->failure()));
            std::exit(1);
        }
        serverUrl = server->url(database);
        stock::setWarehouse(std::make_unique<stock::StockDatabase>(stock::serverSettingOf(serverUrl), 0,
                                                                   QStringLiteral(STOCKRY_TEMPLATE_PATH)));
    } else {
        const QString file = dir.filePath(QStringLiteral("ck0.mdb"));
        if (!QFile::copy(QStringLiteral(STOCKRY_TEMPLATE_PATH), file)) {
            std::fprintf(stderr, "cannot copy the warehouse template %s\n", STOCKRY_TEMPLATE_PATH);
            std::exit(1);
        }
        stock::setWarehouse(std::make_unique<stock::StockDatabase>(file));
    }
    {
        const Stopwatch watch;
        makeWarehouse(stock::warehouse(), lineCount);
        std::printf("\n%d lines, %d item/unit pairs, %d months, %s (made in %.0f ms)\n", lineCount, kPairs, kMonths,
                    server ? "on the private server" : "in a file", watch.wallMs());
    }

    QWidget window;
    window.resize(kScreenWidth, kScreenHeight);
    QWidget* area = new QWidget(&window);
    area->setGeometry(0, 0, kScreenWidth, kScreenHeight);
    const stock::HostedGrid hosted = stock::hostTabulon(area);
    if (!hosted.grid.isPresent()) {
        std::fprintf(stderr, "no grid: %s\n", qPrintable(hosted.error));
        std::exit(1);
    }
    window.show();
    stock::GridInterface grid = hosted.grid;

    // The first run fills a grid that never held so many rows; later runs refill it.
    const int runs = lineCount <= 200000 ? 3 : 2;
    std::printf("  显示入出库单 by stage, CPU ms (wall for the total); query = read, grouped and kept for the grid\n");
    std::printf("  %-8s %9s %9s %9s %9s %9s %12s %13s %14s %14s\n", "run", "engine", "query", "write", "grid", "total",
                "total wall", "total/engine", "held before", "peak memory");
    Figures f;
    for (int i = 0; i < runs; ++i) {
        f = timeStages(&window, grid, serverUrl);
        std::printf("  %-8d %9.1f %9.1f %9.1f %9.1f %9.1f %12.1f %13.2f %14s %14s\n", i + 1, f.engineMs, f.queryMs,
                    f.writeMs, f.gridMs, f.totalCpuMs, f.totalWallMs, f.totalCpuMs / f.engineMs, qPrintable(f.before),
                    qPrintable(f.peak));
    }
    if (f.engineWallMs >= 0)
        std::printf("  the server scan's wall time, last run: %.1f ms (query stage wall is within the total)\n",
                    f.engineWallMs);
    std::printf("  write of the derived tables (%zu + %zu rows inserted) per 1,000 lines, last run: %.3f ms\n",
                f.stockGroups, f.monthGroups, f.writeMs * 1000.0 / lineCount);
    const double endToEnd = confirmedToFinishedMs(&window, grid);
    std::printf("  the button, from 确定 to the finished grid and tables: %.1f ms wall\n", endToEnd);

    // The lines themselves, for the comparisons below; the listing keeps none of them.
    std::vector<stock::ListedLine> lines;
    {
        stock::ViewProgress progress(&window);
        lines = stock::readListedLines(stock::warehouse(), QString(), progress);
    }

    if (compareWithLiteralWalk) {
        // Both sides group and write: the literal walk's rebuild against the whole one-pass one.
        const Stopwatch onePass;
        const stock::DerivedTables grouped = stock::groupListedLines(lines);
        stock::writeDerivedTables(stock::warehouse(), grouped);
        const double onePassMs = onePass.cpuMs();
        const Stopwatch watch;
        const stock::DerivedTables walked = literalWalk(lines);
        stock::writeDerivedTables(stock::warehouse(), walked);
        const double walkMs = watch.cpuMs();
        std::printf("  literal walk rebuild (groups x lines, then written) %9.1f ms CPU, %.0f x the one-pass rebuild "
                    "(grouping and writing, %.1f ms); same groups: %s\n",
                    walkMs, walkMs / onePassMs, onePassMs, sameTables(walked, grouped) ? "yes" : "NO");
        // Walked on the cursor itself, each walk starts the query again: one walk reading the
        // columns the rebuild uses, times the walks of both tables (one per group, and a last
        // one that finds no new group).
        const Stopwatch cursorWatch;
        stock::Cursor cursor = stock::warehouse().queryFiltered(QStringLiteral("select * from 入出库表 "), QString(),
                                                                QStringLiteral(" order by id asc"));
        for (; !cursor.eof(); cursor.moveNext())
            for (const char* column : {"名称", "单位", "入库数量", "出库数量", "金额", "日期"})
                cursor.field(QString::fromUtf8(column));
        const double oneWalkMs = cursorWatch.cpuMs();
        const std::size_t walks = f.stockGroups + f.monthGroups + 2;
        std::printf(
            "  literal walk on the cursor, restarted for each group: one walk %.1f ms, x %zu walks = about %.0f s\n",
            oneWalkMs, walks, oneWalkMs * static_cast<double>(walks) / 1000.0);
    }

    const double gridPaint = paintMs([&] { grid.Refresh(); });
    QStandardItemModel model;
    QTableView view;
    view.resize(kScreenWidth, kScreenHeight);
    const double peerFill = peerFillMs(model, lines);
    view.setModel(&model);
    view.show();
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    const double peerPaint = paintMs([&] { view.render(&image); });
    std::printf("  grid fill %.1f ms vs QStandardItemModel fill %.1f ms (ratio %.2f)\n", f.gridMs, peerFill,
                f.gridMs / peerFill);
    std::printf("  one full paint at %dx%d: grid %.2f ms vs QTableView %.2f ms (ratio %.2f)\n", kScreenWidth,
                kScreenHeight, gridPaint, peerPaint, gridPaint / peerPaint);
    stock::closeWarehouse();
}

} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir configDir;
    useScreenOfBenchmarkSize(configDir);
    QApplication app(argc, argv);

    std::vector<int> sizes;
    bool onServer = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--server") == 0)
            onServer = true;
        else
            sizes.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (sizes.empty())
        sizes = {100000, 1000000};
    std::unique_ptr<PrivateServer> server;
    if (onServer) {
        server = std::make_unique<PrivateServer>();
        if (!server->available()) {
            std::fprintf(stderr, "the private server did not start: %s\n", qPrintable(server->failure()));
            return 1;
        }
    }
    const int smallest = *std::min_element(sizes.begin(), sizes.end());
    for (int lines : sizes) {
        runWarehouse(lines, lines == smallest, nullptr);
        if (server)
            runWarehouse(lines, false, server.get());
    }
    return 0;
}
