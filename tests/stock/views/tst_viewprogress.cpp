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
    stock::ViewProgress progress(&owner, 0); // shown at once instead of after half a second
    progress.countingStage(QStringLiteral("已读取 %1 条"));
    QProgressDialog* dialog = progress.dialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->labelText(), QStringLiteral("已读取 0 条"));
    for (qsizetype done = 1; done <= 3000; ++done)
        progress.advance(done);
    QCOMPARE(dialog->labelText(), QStringLiteral("已读取 2048 条")); // updated every 1024 steps

    progress.stage(QStringLiteral("正在显示"), 5000);
    QCOMPARE(dialog->labelText(), QStringLiteral("正在显示"));
    QCOMPARE(dialog->maximum(), 5000);
    for (qsizetype done = 1; done <= 4500; ++done)
        progress.advance(done);
    QCOMPARE(dialog->value(), 4096);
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
