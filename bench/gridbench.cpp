// Fills the grid control with N rows × 10 columns of short Chinese text the way the stock
// program does (created by its ProgID from the shared library, every cell set by dispatch
// id with SetValue), and the same data into a QStandardItemModel shown by a QTableView;
// prints fill time, memory per cell and the time of one full paint at 1920 × 1080 for
// both, at the top and in the middle of the table, and for a small table of 10,000 rows.
// Usage: gridbench [rows]   (default 1,000,000; run with QT_QPA_PLATFORM=offscreen)
#include "platform/control.h"
#include "platform/controllibrary.h"
#include "platform/controlregistry.h"
#include "platform/controlsite.h"
#include "platform/propertybag.h"
#include "platform/variant.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::DispId;
using platform::InvokeKind;
using platform::Variant;

// The host's own copy of the identifiers it uses, as the stock program keeps them.
const QString kProgId = QStringLiteral("Orvix.Tabulon");
constexpr DispId kColsId = 0x68030000;
constexpr DispId kRowsId = 0x68030001;
constexpr DispId kEditId = 0x68030007;
constexpr DispId kSelectItemId = 0x6803000C;
constexpr DispId kRefreshId = 0x60030035;
constexpr DispId kShowSelectId = 0x60030038;
constexpr DispId kSetRowToHeadId = 0x6003003C;
constexpr DispId kSetValueId = 0x6003003E;
constexpr DispId kSetStyleId = 0x60030043;

constexpr int kColumns = 10;
constexpr int kColumnWidth = 190;
constexpr int kRowHeight = 22; // the grid's row height for the program's font
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr qint64 kSmallRows = 10000;
constexpr int kPaintRuns = 7;
// Fills are timed this many times, the two contenders in turns, and the fastest counts:
// the machine may be busy.
constexpr int kFillRuns = 3;

const QStringList& titles()
{
    static const QStringList list{"日期", "单号", "名称", "规格", "单位", "数量", "单价", "金额", "仓库", "经手人"};
    return list;
}

// Short Chinese texts of one to six characters, each cell its own copy as a query
// result would give it.
QString cellText(qint64 row, int col)
{
    static const char16_t* const words[] = {u"螺母",     u"六角螺栓", u"平垫圈", u"弹簧垫圈", u"千克", u"个",
                                            u"一号仓库", u"入库",     u"出库",   u"钢板",     u"角钢", u"焊条",
                                            u"扳手",     u"深沟轴承", u"合格",   u"张三",     u"李四"};
    constexpr qint64 count = sizeof words / sizeof words[0];
    const char16_t* word = words[(row * 7 + static_cast<qint64>(col) * 3) % count];
    return QString(reinterpret_cast<const QChar*>(word),
                   static_cast<qsizetype>(std::char_traits<char16_t>::length(word)));
}

struct Memory {
    qint64 rss = 0;  // resident bytes
    qint64 heap = 0; // bytes the allocator has handed out
};

Memory memoryNow()
{
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                m.rss = line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    const struct mallinfo2 info = mallinfo2();
    m.heap = static_cast<qint64>(info.uordblks) + static_cast<qint64>(info.hblkhd);
    return m;
}

// Frees what the allocator keeps, so the next measurement starts from what is in use.
void releaseFreedMemory()
{
    QCoreApplication::processEvents();
    malloc_trim(0);
}

// Wall time and the time this thread ran. The figures use the latter: other work on a
// shared machine stretches the wall time of both contenders unevenly.
class Stopwatch {
public:
    Stopwatch() { restart(); }
    void restart()
    {
        wall_.start();
        cpuStart_ = threadCpuNs();
    }
    double cpuMs() const { return static_cast<double>(threadCpuNs() - cpuStart_) / 1e6; }
    double wallMs() const { return static_cast<double>(wall_.nsecsElapsed()) / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    QElapsedTimer wall_;
    qint64 cpuStart_ = 0;
};

// One warm-up run (glyph caches), then the median of `kPaintRuns`, in milliseconds.
double paintMs(const std::function<void()>& paint)
{
    paint();
    std::vector<double> times;
    for (int i = 0; i < kPaintRuns; ++i) {
        const Stopwatch watch;
        paint();
        times.push_back(watch.cpuMs());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Figures {
    double fillMs = 0;
    double fillWallMs = 0;
    double rssPerCell = 0;
    double heapPerCell = 0;
    double paintTopMs = 0;
    double paintMiddleMs = 0;
    double attachMs = 0; // the peer only: giving the filled model to the view
};

class FormSite final : public platform::ControlSite {
public:
    void OnPropertyChanged(const QString&) override {}
    bool AmbientUserMode() const override { return true; }
    platform::Font AmbientFont() const override { return platform::Font{}; }
};

Variant invoke(platform::Control& control, DispId id, InvokeKind kind, std::vector<Variant> args)
{
    return control.Invoke(id, kind, args);
}

void let(platform::Control& control, DispId id, const Variant& value)
{
    invoke(control, id, InvokeKind::PropertyLet, {value});
}

void call(platform::Control& control, DispId id, std::vector<Variant> args = {})
{
    invoke(control, id, InvokeKind::Method, std::move(args));
}

// Keeps the fastest of the runs, and the memory the first one took.
void record(Figures& f, int run, const Stopwatch& watch, const Memory& before, qint64 rows)
{
    f.fillMs = run == 0 ? watch.cpuMs() : std::min(f.fillMs, watch.cpuMs());
    f.fillWallMs = run == 0 ? watch.wallMs() : std::min(f.fillWallMs, watch.wallMs());
    if (run == 0) {
        const Memory after = memoryNow();
        const double cells = static_cast<double>(rows) * kColumns;
        f.rssPerCell = static_cast<double>(after.rss - before.rss) / cells;
        f.heapPerCell = static_cast<double>(after.heap - before.heap) / cells;
    }
}

// The grid as the stock program drives it: created by ProgID, reached by dispatch id only.
class GridContender {
public:
    explicit GridContender(const platform::ControlRegistry& registry) : control_(registry.createControl(kProgId))
    {
        if (!control_) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(kProgId));
            std::exit(1);
        }
        control_->SetSite(&site_);
        platform::PropertyBag stored;
        stored.WriteProperty(QStringLiteral("Font"), platform::Font{}, Variant());
        stored.WriteProperty(QStringLiteral("FontSelect"), platform::Font{}, Variant());
        control_->Load(stored);
        QWidget* window = control_->Window();
        window->setGeometry(0, 0, kScreenWidth, kScreenHeight);
        window->show();
        QCoreApplication::processEvents();

        // The stock program's sequence: columns, one row, titles, header row, styles.
        let(*control_, kColsId, std::int32_t(kColumns));
        let(*control_, kRowsId, std::int32_t(1));
        call(*control_, kRefreshId);
        for (int x = 1; x <= kColumns; ++x)
            call(*control_, kSetValueId, {std::int32_t(1), std::int32_t(x), titles()[x - 1]});
        call(*control_, kSetRowToHeadId, {std::int32_t(1), true});
        for (int x = 1; x <= kColumns; ++x)
            call(
                *control_, kSetStyleId,
                {std::int32_t(x), std::int32_t(kColumnWidth), std::int32_t(0), std::int32_t(0), true, std::int32_t(0)});
        let(*control_, kEditId, false);
    }

    void fill(qint64 rows, int run, Figures& f)
    {
        // Back to the header row alone, so that every fill starts from an empty table.
        let(*control_, kRowsId, std::int32_t(1));
        releaseFreedMemory();
        const Memory before = memoryNow();
        const Stopwatch watch;
        let(*control_, kRowsId, std::int32_t(rows + 1));
        for (qint64 y = 2; y <= rows + 1; ++y)
            for (int x = 1; x <= kColumns; ++x)
                call(*control_, kSetValueId, {std::int32_t(y), std::int32_t(x), Variant(cellText(y, x))});
        record(f, run, watch, before, rows);
    }

    void paint(qint64 rows, Figures& f)
    {
        f.paintTopMs = paintMs([&] { call(*control_, kRefreshId); });
        let(*control_, kSelectItemId, std::int32_t(rows / 2 + 1));
        call(*control_, kShowSelectId);
        f.paintMiddleMs = paintMs([&] { call(*control_, kRefreshId); });
    }

private:
    FormSite site_;
    std::unique_ptr<platform::Control> control_;
};

// The same data in a QStandardItemModel shown by a QTableView of the same size.
class PeerContender {
public:
    void fill(qint64 rows, int run, Figures& f)
    {
        model_.reset();
        releaseFreedMemory();
        const Memory before = memoryNow();
        const Stopwatch watch;
        model_ = std::make_unique<QStandardItemModel>(0, kColumns);
        model_->setHorizontalHeaderLabels(titles());
        for (qint64 y = 2; y <= rows + 1; ++y) {
            QList<QStandardItem*> items;
            items.reserve(kColumns);
            for (int x = 1; x <= kColumns; ++x)
                items.append(new QStandardItem(cellText(y, x)));
            model_->appendRow(items);
        }
        record(f, run, watch, before, rows);
    }

    void paint(qint64 rows, Figures& f)
    {
        QTableView view;
        view.verticalHeader()->setDefaultSectionSize(kRowHeight);
        view.horizontalHeader()->setDefaultSectionSize(kColumnWidth);
        const Stopwatch watch;
        view.setModel(model_.get());
        f.attachMs = watch.cpuMs();
        view.setGeometry(0, 0, kScreenWidth, kScreenHeight);
        view.show();
        QCoreApplication::processEvents();

        QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
        f.paintTopMs = paintMs([&] { view.render(&image); });
        view.scrollTo(model_->index(static_cast<int>(rows / 2), 0), QAbstractItemView::PositionAtBottom);
        QCoreApplication::processEvents();
        f.paintMiddleMs = paintMs([&] { view.render(&image); });
        view.setModel(nullptr);
        model_.reset();
        releaseFreedMemory();
    }

private:
    std::unique_ptr<QStandardItemModel> model_;
};

// Fills both in turns, so that whatever else the machine does falls on both alike, then
// paints each.
void compare(GridContender& grid, qint64 rows, Figures& gridFigures, Figures& peerFigures)
{
    PeerContender peer;
    for (int run = 0; run < kFillRuns; ++run) {
        grid.fill(rows, run, gridFigures);
        peer.fill(rows, run, peerFigures);
    }
    grid.paint(rows, gridFigures);
    peer.paint(rows, peerFigures);
}

// The offscreen platform's screen is 800 × 600 unless told otherwise; the grid makes its
// surfaces as large as the screen, so the benchmark's screen must be the size it paints.
void useScreenOfBenchmarkSize(const QTemporaryDir& dir)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(QStringLiteral(
                     R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                     .arg(kScreenWidth)
                     .arg(kScreenHeight)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.toLocal8Bit());
}

void printRow(const char* label, const Figures& f, bool peer)
{
    std::printf("%-30s %10.1f %10.1f %10.1f %10.1f %10.2f %10.2f", label, f.fillMs, f.fillWallMs, f.rssPerCell,
                f.heapPerCell, f.paintTopMs, f.paintMiddleMs);
    if (peer)
        std::printf("   (setModel %.1f ms)", f.attachMs);
    std::printf("\n");
}

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir configDir;
    useScreenOfBenchmarkSize(configDir);
    QApplication app(argc, argv);

    qint64 rows = 1000000;
    if (argc > 1) {
        bool ok = false;
        rows = QString::fromLocal8Bit(argv[1]).toLongLong(&ok);
        if (!ok || rows < 1 || rows > 100000000) {
            std::fprintf(stderr, "usage: gridbench [rows]\n");
            return 2;
        }
    }
    const qint64 smallRows = std::min(rows, kSmallRows);

    platform::ControlLibrary library(platform::ControlLibrary::besideExecutable(QStringLiteral("tabulon")));
    platform::ControlRegistry registry;
    if (!library.load() || !library.registerControls(registry)) {
        std::fprintf(stderr, "cannot load the grid library: %s\n", qPrintable(library.errorString()));
        return 1;
    }

    Figures grid;
    Figures peer;
    Figures gridSmall;
    Figures peerSmall;
    try {
        GridContender contender(registry);
        compare(contender, rows, grid, peer);
        compare(contender, smallRows, gridSmall, peerSmall);
    } catch (const std::exception& e) {
        // A table too large for this machine is refused by the grid.
        std::fprintf(stderr, "the grid refused the table: %s\n", e.what());
        return 1;
    }

    std::printf("%lld rows x %d columns of short Chinese text, paint at %d x %d\n", rows, kColumns, kScreenWidth,
                kScreenHeight);
    std::printf("times in ms of this thread's CPU time (fill also wall time); fill: fastest of %d; memory: growth\n"
                "over the first fill; paint: one Refresh of the grid (picture composed and copied to its window) or\n"
                "one QWidget::render of the view into an image, median of %d after one warm-up\n\n",
                kFillRuns, kPaintRuns);
    std::printf("%-30s %10s %10s %10s %10s %10s %10s\n", "", "fill ms", "(wall ms)", "RSS B/cell", "heap B/cel",
                "paint top", "paint mid");
    printRow("Tabulon (dispatch SetValue)", grid, false);
    printRow("QStandardItemModel+QTableView", peer, true);
    std::printf("the same with %lld rows:\n", smallRows);
    printRow("Tabulon", gridSmall, false);
    printRow("QStandardItemModel+QTableView", peerSmall, true);

    const double fillRatio = peer.fillMs / grid.fillMs;
    const double memoryRatio = grid.rssPerCell / peer.rssPerCell;
    const double paintTopRatio = grid.paintTopMs / peer.paintTopMs;
    const double paintMiddleRatio = grid.paintMiddleMs / peer.paintMiddleMs;
    std::printf("\nfill: Tabulon %.2fx faster than the peer (target at least 3x): %s\n", fillRatio,
                verdict(fillRatio >= 3));
    std::printf("memory per cell: Tabulon %.2f of the peer's (target at most 0.5): %s\n", memoryRatio,
                verdict(memoryRatio <= 0.5));
    std::printf("paint at the top: Tabulon %.2f of the peer's time (target at most 1): %s\n", paintTopRatio,
                verdict(paintTopRatio <= 1));
    std::printf("paint in the middle: Tabulon %.2f of the peer's time (target at most 1): %s\n", paintMiddleRatio,
                verdict(paintMiddleRatio <= 1));
    std::printf("paint %lld rows / %lld rows: top %.2f, middle %.2f (independent of the row count near 1)\n", rows,
                smallRows, grid.paintTopMs / gridSmall.paintTopMs, grid.paintMiddleMs / gridSmall.paintMiddleMs);

    library.unregisterControls(registry);
    return 0;
}
