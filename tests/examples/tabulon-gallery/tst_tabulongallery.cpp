// The gallery as a person embedding the grid meets it: the grid loaded by ProgID from the
// library beside the executable, its columns, and the log of the events the grid raises.
#include "controls/grid/tabulonids.h"
#include "examples/tabulon-gallery/eventtext.h"
#include "examples/tabulon-gallery/gallerywindow.h"
#include "tests/support/scriptedresponder.h"

#include <QTest>

using platform::InvokeKind;
using platform::Variant;
namespace dispid = tabulon::dispid;
namespace eventid = tabulon::eventid;

namespace {

constexpr int kRowHeight = 22;
// Left edges of the gallery's columns (no check column), as it lays them out.
constexpr int kColumnLeft[] = {0, 130, 270, 380, 480, 620, 750, 890, 990};

QPoint cellCentre(int row, int col)
{
    return QPoint((kColumnLeft[col - 1] + kColumnLeft[col]) / 2, (row - 1) * kRowHeight + kRowHeight / 2);
}

Variant get(platform::Control& grid, platform::DispId id)
{
    std::vector<Variant> none;
    return grid.Invoke(id, InvokeKind::PropertyGet, none);
}

Variant valueAt(platform::Control& grid, int row, int col)
{
    std::vector<Variant> args{Variant(std::int32_t(row)), Variant(std::int32_t(col))};
    return grid.Invoke(dispid::GetValue, InvokeKind::Method, args);
}

} // namespace

class TabulonGalleryTest : public QObject {
    Q_OBJECT

private slots:
    void eventLinesName_data();
    void eventLinesName();
    void showsOneColumnPerEditorKind();
    void logsTheEventsOfAClick();
};

void TabulonGalleryTest::eventLinesName_data()
{
    QTest::addColumn<int>("eventId");
    QTest::addColumn<std::vector<Variant>>("args");
    QTest::addColumn<QString>("line");

    QTest::newRow("EditOver text") << int(eventid::EditOver)
                                   << std::vector<Variant>{Variant(std::int32_t{2}), Variant(std::int32_t{1}), Variant("螺丝")}
                                   << QStringLiteral("EditOver(Row=2, Col=1, NewValue=\"螺丝\")");
    QTest::newRow("RowChange Boolean") << int(eventid::RowChange)
                                       << std::vector<Variant>{Variant(std::int32_t{4}), Variant(false)}
                                       << QStringLiteral("RowChange(New_Row=4, Cancel=False)");
    QTest::newRow("EditComboBox list") << int(eventid::EditComboBox)
                                       << std::vector<Variant>{Variant(std::int32_t{2}), Variant(std::int32_t{4}),
                                                               Variant(QStringList{QStringLiteral("个"), QStringLiteral("箱")})}
                                       << QStringLiteral("EditComboBox(Row=2, Col=4, New_List=[\"个\", \"箱\"])");
    QTest::newRow("ButtonClick Null") << int(eventid::ButtonClick)
                                      << std::vector<Variant>{Variant(std::int32_t{3}), Variant(std::int32_t{7}), Variant::null()}
                                      << QStringLiteral("ButtonClick(Row=3, Col=7, ReturnValue=Null)");
    QTest::newRow("ComboClick index") << int(eventid::ComboClick)
                                      << std::vector<Variant>{Variant(std::int32_t{2}), Variant(std::int32_t{4}),
                                                              Variant(std::int16_t{1}), Variant(false)}
                                      << QStringLiteral("ComboClick(Row=2, Col=4, New_Select=1, Cancel=False)");
    QTest::newRow("unknown event") << 99 << std::vector<Variant>{Variant(), Variant(1.5)}
                                   << QStringLiteral("Event99(Empty, 1.5)");
}

void TabulonGalleryTest::eventLinesName()
{
    QFETCH(int, eventId);
    QFETCH(std::vector<Variant>, args);
    QFETCH(QString, line);
    QCOMPARE(gallery::eventText(eventId, args), line);
}

void TabulonGalleryTest::showsOneColumnPerEditorKind()
{
    gallery::GalleryWindow window;
    QVERIFY2(window.grid(), qPrintable(window.loadError()));
    platform::Control& grid = *window.grid();
    QCOMPARE(get(grid, dispid::Cols).toInt32(), 8);
    QVERIFY(get(grid, dispid::Rows).toInt32() > 2);
    QCOMPARE(get(grid, dispid::Edit).toBool(), true);
    QCOMPARE(valueAt(grid, 1, 3).toText(), QStringLiteral("数量 (NumericType)"));
    QCOMPARE(valueAt(grid, 1, 8).toText(), QStringLiteral("已核对 (CheckType)"));
    QCOMPARE(valueAt(grid, 2, 1).toText(), QStringLiteral("螺丝 M3"));
    QVERIFY(window.logLines().isEmpty());
}

void TabulonGalleryTest::logsTheEventsOfAClick()
{
    gallery::GalleryWindow window;
    QVERIFY2(window.grid(), qPrintable(window.loadError()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* gridWindow = window.grid()->Window();
    QTest::mouseClick(gridWindow, Qt::LeftButton, Qt::NoModifier, cellCentre(3, 1));
    QCOMPARE(window.logLines(), (QStringList{QStringLiteral("RowChange(New_Row=3, Cancel=False)"),
                                             QStringLiteral("SelectChange(Row=0, Col=0)")}));
}

QTEST_MAIN(TabulonGalleryTest)
#include "tst_tabulongallery.moc"
