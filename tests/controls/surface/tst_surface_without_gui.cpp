/*
 * Checks GDIPlusClass in a process started without a GUI application. Constructing the surface
 * raises one information message, which the scripted responder captures. After that, every drawing
 * and query call fails, returns zero or does nothing. A data-driven test also checks that
 * resolveOleColor passes a plain colour through and maps each named system colour to a fixed
 * fallback value.
 */
#include "controls/surface/gdiplusclass.h"

#include "tests/support/scriptedresponder.h"

#include <QTest>
#include <memory>

using tabulon::GDIPlusClass;

// A process without a GUI application: the surface cannot start, and system colours fall
// back to the classic values.
class TestSurfaceWithoutGui : public QObject {
    Q_OBJECT

private slots:
    void surfaceStaysInert();
    void systemColoursFallBack_data();
    void systemColoursFallBack();
};

void TestSurfaceWithoutGui::surfaceStaysInert()
{
    // The responder is created before the surface, so it is already listening when the constructor
    // raises its message.
    ScriptedResponder responder;
    GDIPlusClass surface;
    QCOMPARE(responder.messages.size(), 1);
    QCOMPARE(responder.messages[0].text,
             QStringLiteral("程序中 GDIPlusClass 初始化 GDIPlus 失败，可能你的系统不支持 GDI+ 技术。"));
    QCOMPARE(responder.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(responder.messages[0].icon, platform::MessageIcon::Information);

    // After the failed start, each call below fails, returns an empty or zero result, or does
    // nothing.
    QVERIFY(!surface.CreateScene(nullptr, 10, 10, 24));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(!surface.LoadImage(std::make_shared<platform::Picture>(platform::Picture{image}), nullptr));
    QVERIFY(!surface.hasSurface());
    QVERIFY(!surface.hdc());
    QCOMPARE(surface.GetTextHeight(QStringLiteral("国"), false), 0);
    surface.Cls();
    surface.DrawLine(0, 0, 5, 5, 0, 0, 2, 0, 100);
    surface.CloseScene();
    QCOMPARE(responder.messages.size(), 1); // once per instance
}

void TestSurfaceWithoutGui::systemColoursFallBack_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<quint32>("expected");

    // A value without the high bit comes back unchanged; each of the other rows expects one fixed
    // fallback.
    QTest::newRow("plain colour") << quint32(0x00123456) << quint32(0x00123456);
    QTest::newRow("window") << quint32(0x80000005) << quint32(0x00FFFFFF);
    QTest::newRow("window text") << quint32(0x80000008) << quint32(0x00000000);
    QTest::newRow("highlight") << quint32(0x8000000D) << quint32(0x006A240A);
    QTest::newRow("button face") << quint32(0x8000000F) << quint32(0x00C8D0D4);
    QTest::newRow("button shadow") << quint32(0x80000010) << quint32(0x00808080);
    QTest::newRow("button highlight") << quint32(0x80000014) << quint32(0x00FFFFFF);
}

void TestSurfaceWithoutGui::systemColoursFallBack()
{
    QFETCH(quint32, colour);
    QFETCH(quint32, expected);
    QCOMPARE(platform::resolveOleColor(colour), expected);
}

QTEST_GUILESS_MAIN(TestSurfaceWithoutGui)
#include "tst_surface_without_gui.moc"
