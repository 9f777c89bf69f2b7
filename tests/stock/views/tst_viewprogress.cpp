#include "stock/views/viewprogress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>

class TestViewProgress : public QObject {
    Q_OBJECT
private slots:
    void busyCursorWhileBuilding();
    void dialogShowsHowFarTheBuildIs();
    void quickBuildShowsNoDialog();
};

void TestViewProgress::busyCursorWhileBuilding()
{
    QWidget owner;
    {
        stock::ViewProgress progress(&owner);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
}

void TestViewProgress::dialogShowsHowFarTheBuildIs()
{
    QWidget owner;
    owner.show();
    qint64 now = 0;
    stock::ViewProgress progress(&owner, 0, [&] { return now; }); // shown at once instead of after half a second
    progress.countingStage(QStringLiteral("已读取 %1 条"));
    QProgressDialog* dialog = progress.dialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->labelText(), QStringLiteral("已读取 0 条"));
    // However many steps, the dialog waits for time to pass...
    for (qsizetype done = 1; done <= 3000; ++done)
        progress.advance(done);
    QCOMPARE(dialog->labelText(), QStringLiteral("已读取 0 条"));
    // ...and then shows the count of the moment.
    now += stock::ViewProgress::kUpdateIntervalMs;
    qsizetype shownAt = 0;
    for (qsizetype done = 3001; done <= 6000 && shownAt == 0; ++done) {
        progress.advance(done);
        if (dialog->labelText() != QStringLiteral("已读取 0 条"))
            shownAt = done;
    }
    QCOMPARE(dialog->labelText(), QStringLiteral("已读取 %1 条").arg(shownAt));
    QVERIFY2(shownAt > 3000 && shownAt <= 3100, qPrintable(QString::number(shownAt)));

    // A stage with a total: one step a millisecond, slower than any update interval. The
    // dialog follows every interval, never more often, with a value that only climbs, and
    // ends on the last step.
    constexpr qsizetype total = 5000;
    progress.stage(QStringLiteral("正在显示"), total);
    QCOMPARE(dialog->labelText(), QStringLiteral("正在显示"));
    QCOMPARE(dialog->maximum(), int(total));
    QCOMPARE(dialog->value(), 0);
    const qint64 stageStart = now;
    qint64 lastUpdate = now;
    int updates = 0;
    for (qsizetype done = 1; done <= total; ++done) {
        ++now;
        const int before = dialog->value();
        progress.advance(done);
        if (dialog->value() == before)
            continue;
        QCOMPARE(dialog->value(), int(done));
        if (done < total) {
            QVERIFY(now - lastUpdate >= stock::ViewProgress::kUpdateIntervalMs);
            QVERIFY(now - lastUpdate < 2 * stock::ViewProgress::kUpdateIntervalMs);
        }
        lastUpdate = now;
        ++updates;
    }
    QCOMPARE(dialog->value(), int(total));
    QVERIFY(updates >= (now - stageStart) / (2 * stock::ViewProgress::kUpdateIntervalMs));
    QVERIFY(updates <= (now - stageStart) / stock::ViewProgress::kUpdateIntervalMs + 1);
}

void TestViewProgress::quickBuildShowsNoDialog()
{
    QWidget owner;
    owner.show();
    stock::ViewProgress progress(&owner);
    progress.stage(QStringLiteral("正在显示"), 2048);
    progress.advance(1024);
    progress.advance(2048);
    QVERIFY(!progress.dialog()->isVisible());
}

QTEST_MAIN(TestViewProgress)
#include "tst_viewprogress.moc"
