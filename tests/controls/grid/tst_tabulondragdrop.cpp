/*
 * Sends Qt drag enter, move, leave and drop events to a shown grid and checks that the host
 * receives them as OLEDragOver and OLEDragDrop events naming the current cell. The Effect the host
 * writes back decides which drop action the widget accepts. The tests also check that a data
 * object kept by the host outlives the drop, and that a data object can be stored in a cell only
 * together with a caption.
 */
#include "interactionfixture.h"

#include "platform/locale.h"

#include <QDropEvent>
#include <QMimeData>

using platform::Variant;
using tabulon::Tabulon;

// Registers Qt::DropAction with Qt's meta-type system so it can serve as a test data column.
Q_DECLARE_METATYPE(Qt::DropAction)

class TabulonDragDropTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::installChineseLocale(); }
    void dragOverAndDropGoToTheHost_data();
    void dragOverAndDropGoToTheHost();
    void droppedDataOutliveTheDrop();
    void dataObjectInACell();
};

void TabulonDragDropTest::dragOverAndDropGoToTheHost_data()
{
    QTest::addColumn<int>("effect"); // what the host answers
    QTest::addColumn<Qt::DropAction>("action");
    // The source offers copy and move and proposes copy.
    QTest::newRow("copy") << 1 << Qt::CopyAction;
    QTest::newRow("move") << 2 << Qt::MoveAction;
    // An Effect with both bits set gives the action the source proposed, copy.
    QTest::newRow("either: the proposed one") << 3 << Qt::CopyAction;
    QTest::newRow("none") << 0 << Qt::IgnoreAction;
    QTest::newRow("link, not offered") << 4 << Qt::IgnoreAction;
    // The high bit alone carries neither copy nor move, so the drop is ignored.
    QTest::newRow("scroll bit only") << int(0x80000000) << Qt::IgnoreAction;
}

void TabulonDragDropTest::dragOverAndDropGoToTheHost()
{
    QFETCH(int, effect);
    QFETCH(Qt::DropAction, action);
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    // The click makes (4, 2) the current cell that the events will name.
    QTest::mouseClick(grid.get(), Qt::LeftButton, Qt::NoModifier, cellCentre(*grid, 4, 2));
    host.events.clear();
    QStringList texts;
    // The reply records the dragged text and answers the Effect under test for every event.
    host.reply = [&](platform::DispId, std::vector<Variant>& args) {
        texts.append(args[0].toDataObject()->text());
        args[1] = Variant(std::int32_t(effect));
    };

    QMimeData dragged;
    dragged.setText(QStringLiteral("入库单 7"));
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    // Over row 8, far from the current cell: the events name the current cell.
    const QPointF pos = cellCentre(*grid, 8, 3);
    QDragEnterEvent enter(pos.toPoint(), offered, &dragged, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(grid.get(), &enter);
    // Taken in any case, so that the host hears the moves that follow.
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), action);
    QDragMoveEvent move(pos.toPoint(), offered, &dragged, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(grid.get(), &move);
    // Move and drop are accepted only when the answered Effect maps to an offered action.
    QCOMPARE(move.isAccepted(), action != Qt::IgnoreAction);
    if (action != Qt::IgnoreAction)
        QCOMPARE(move.dropAction(), action);
    QDropEvent drop(pos, offered, &dragged, Qt::NoButton, Qt::AltModifier);
    QApplication::sendEvent(grid.get(), &drop);
    QCOMPARE(drop.isAccepted(), action != Qt::IgnoreAction);
    if (action != Qt::IgnoreAction)
        QCOMPARE(drop.dropAction(), action);

    // Data, Effect, Button, Shift, Col, Row (, State: 0 entering, 2 over).
    QCOMPARE(eventLog(host), (QStringList{"OLEDragOver(data,3,1,2,2,4,0)", "OLEDragOver(data,3,1,3,2,4,2)",
                                          "OLEDragDrop(data,3,0,4,2,4)"}));
    // All three events carried the same dragged text.
    QCOMPARE(texts, QStringList(3, QStringLiteral("入库单 7")));
    QCOMPARE(grid->currentRow(), 4);
    QCOMPARE(grid->currentCol(), 2);
}

// The host keeps the data argument from a drag-over, and the kept copy must still read correctly
// after the QMimeData behind the drag is destroyed.
void TabulonDragDropTest::droppedDataOutliveTheDrop()
{
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    Variant kept;
    host.reply = [&](platform::DispId id, std::vector<Variant>& args) {
        if (id == tabulon::eventid::OLEDragOver)
            kept = args[0];
    };
    {
        // The QMimeData lives only to the end of this block.
        auto dragged = std::make_unique<QMimeData>();
        dragged->setText(QStringLiteral("第一行"));
        dragged->setData(QStringLiteral("application/x-stockry-line"), QByteArray("42"));
        QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.get(), &enter);
        QDragLeaveEvent leave;
        QApplication::sendEvent(grid.get(), &leave);
    }
    // Leaving is a drag-over with the state 1.
    QCOMPARE(eventLog(host).last(), QStringLiteral("OLEDragOver(data,0,0,0,0,0,1)"));
    // Both the text and the custom format remain readable after the block ends.
    QCOMPARE(kept.toDataObject()->text(), QStringLiteral("第一行"));
    QCOMPARE(kept.toDataObject()->data(QStringLiteral("application/x-stockry-line")), QByteArray("42"));
}

void TabulonDragDropTest::dataObjectInACell()
{
    // A host may keep what was dropped in a cell; without a caption it has no text to show.
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70}, 3);
    auto dropped = std::make_shared<QMimeData>();
    dropped->setText(QStringLiteral("第二行"));
    // A data object with no caption raises TypeMismatch and leaves the cell's caption "2,1" as it
    // was.
    QCOMPARE(errorOf([&] { grid->SetValue(2, 1, Variant(dropped)); }), platform::ErrorKind::TypeMismatch);
    QCOMPARE(grid->table().caption(2, 1), QStringLiteral("2,1"));
    QVERIFY(grid->SetValue(2, 2, Variant(dropped), QStringLiteral("拖入")));
    // GetValue returns the same shared object that was stored.
    QCOMPARE(grid->GetValue(2, 2).toDataObject(), dropped);
    grid->Refresh();
    // A refresh does not replace the given caption.
    QCOMPARE(grid->table().caption(2, 2), QStringLiteral("拖入"));
}

QTEST_MAIN(TabulonDragDropTest)
#include "tst_tabulondragdrop.moc"
