// Times what the user waits for when moving through a long grid: from one wheel notch,
// one Down key on the last row of the screen, and one page-down click on the scroll bar
// to the finished repaint of the window (1920 × 1080, 10 columns of short Chinese text),
// on a grid of N rows and on one of 10,000 rows for comparison.
// Each is timed 100 times; the median and the slowest are reported. Run it on a real X display
// (xvfb-run -a -s "-screen 0 1920x1080x24") as well as offscreen: the display adds its own wait.
// Usage: scrollbench [rows]   (default 1,000,000; run with QT_QPA_PLATFORM=offscreen)
#include "controls/grid/tabulon.h"
#include "platform/controlsite.h"
#include "platform/locale.h"
#include "platform/propertybag.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using tabulon::Tabulon;

constexpr int kColumns = 10;
constexpr int kColumnWidth = 190;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kRuns = 100;
constexpr qint64 kSmallRows = 10000;

class FormSite final : public platform::ControlSite {
public:
    void OnPropertyChanged(const QString&) override {}
    bool AmbientUserMode() const override { return true; }
    platform::Font AmbientFont() const override { return platform::Font{}; }
};

QString cellText(qint64 row, int col)
{
    static const QStringList words{"螺母",     "六角螺栓", "平垫圈", "弹簧垫圈", "千克", "个",
                                   "一号仓库", "入库",     "出库",   "钢板",     "角钢", "焊条",
                                   "扳手",     "深沟轴承", "合格",   "张三",     "李四"};
    return words[static_cast<int>((row * 7 + static_cast<qint64>(col) * 3) % words.size())];
}

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Timing {
    double medianWall = 0;
    double maxWall = 0;
    double medianCpu = 0;
};

// One warm-up, then `kRuns` timed runs of `step` followed by whatever the event loop has
// left to do for it.
Timing measure(const std::function<void()>& step)
{
    step();
    QCoreApplication::processEvents();
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = threadCpuNs();
        step();
        QCoreApplication::processEvents();
        wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(static_cast<double>(threadCpuNs() - cpuStart) / 1e6);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], wall.back(), cpu[cpu.size() / 2]};
}

void report(const char* what, qint64 rows, const Timing& t)
{
    std::printf("%-34s %9lld rows: median %6.2f ms (thread %6.2f ms), slowest %6.2f ms\n", what,
                static_cast<long long>(rows), t.medianWall, t.medianCpu, t.maxWall);
}

void run(qint64 rows)
{
    FormSite site;
    Tabulon grid;
    grid.SetSite(&site);
    platform::PropertyBag stored;
    grid.Load(stored);
    grid.setCols(kColumns);
    grid.setRows(static_cast<std::int32_t>(rows));
    for (int col = 1; col <= kColumns; ++col)
        grid.SetStyle(col, kColumnWidth);
    for (qint64 row = 1; row <= rows; ++row)
        for (int col = 1; col <= kColumns; ++col)
            grid.SetValue(static_cast<std::int32_t>(row), col, platform::Variant(cellText(row, col)));
    grid.SetRowToHead(1, true);
    grid.setGeometry(0, 0, kScreenWidth, kScreenHeight);
    grid.show();
    QCoreApplication::processEvents();
    grid.Refresh();
    if (!grid.VScrollShow()) {
        std::fprintf(stderr, "the grid shows no vertical bar\n");
        std::exit(1);
    }

    // From the middle of the grid, so that every step really scrolls.
    const auto middle = static_cast<std::int32_t>(rows / 2);
    const auto scrollTo = [&](std::int32_t position) { grid.verticalBar()->setSliderPosition(position); };

    scrollTo(middle);
    const QPointF at(400, 300);
    report("wheel notch", rows, measure([&] {
               QWheelEvent wheel(at, grid.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                 Qt::NoScrollPhase, false);
               QApplication::sendEvent(&grid, &wheel);
           }));

    // The current cell on the last row of the screen: every Down scrolls by one row.
    scrollTo(middle);
    grid.setSelectItem(grid.vScrollPos() + grid.visibleRows());
    grid.setSelectCol(1);
    report("Down key on the last shown row", rows, measure([&] {
               QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
               QApplication::sendEvent(&grid, &down);
           }));
    if (grid.currentRow() != grid.vScrollPos() + grid.visibleRows()) {
        std::fprintf(stderr, "the Down key did not keep the current row at the bottom\n");
        std::exit(1);
    }

    scrollTo(middle);
    report("page down on the scroll bar", rows,
           measure([&] { grid.verticalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::installChineseLocale();
    const qint64 rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
    if (rows < 1000 || rows > 100000000) {
        std::fprintf(stderr, "usage: scrollbench [rows from 1000 to 100000000]\n");
        return 2;
    }
    run(rows);
    if (rows != kSmallRows)
        run(kSmallRows);
    return 0;
}
