/*
 * Checks PropertyBag, a store of Variant values keyed by name. WriteProperty keeps a value only
 * when it differs from the default passed along with it, and ReadProperty returns the stored value
 * or, failing that, the default. Names match without regard to case, and entries keep the order of
 * their first write. Writing the default again drops the entry. The defaultsAreNotStored table
 * pins how values of each kind compare with their default: numbers by value across integer widths,
 * text exactly, fonts field by field, and pictures by image content, with a null picture pointer
 * kept apart from an empty picture.
 */
#include "platform/propertybag.h"

#include <QTest>

using platform::PropertyBag;
using platform::Variant;

class TestPropertyBag : public QObject {
    Q_OBJECT

private slots:
    void defaultsAreNotStored_data();
    void defaultsAreNotStored();
    void writingTheDefaultRemovesAnEarlierValue();
    void readGivesStoredValueOrDefault();
    void orderIsFirstWriteOrder();
};

void TestPropertyBag::defaultsAreNotStored_data()
{
    QTest::addColumn<Variant>("value");
    QTest::addColumn<Variant>("defaultValue");
    QTest::addColumn<bool>("stored");

    // Each call makes a new shared Picture, so the equal rows compare two separate objects.
    auto emptyPicture = [] { return Variant(std::make_shared<const platform::Picture>()); };
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(2, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    auto picture = [](const QImage& image) {
        return Variant(std::make_shared<const platform::Picture>(platform::Picture{image}));
    };
    // A null PicturePtr, the value the rows call Nothing.
    const Variant nothing{platform::PicturePtr()};
    platform::Font bold;
    bold.bold = true;
    bold.weight = 700;

    QTest::newRow("Long equal") << Variant(std::int32_t(5)) << Variant(std::int32_t(5)) << false;
    QTest::newRow("Long differs") << Variant(std::int32_t(6)) << Variant(std::int32_t(5)) << true;
    // A 16-bit 5 equals a 32-bit default of 5, so a different integer width alone does not cause a
    // store.
    QTest::newRow("Integer equal to Long") << Variant(std::int16_t(5)) << Variant(std::int32_t(5)) << false;
    // The high-bit value is negative as an int32 and still compares equal to itself.
    QTest::newRow("colour with high bit")
        << Variant(std::int32_t(0x8000000F)) << Variant(std::int32_t(0x8000000F)) << false;
    QTest::newRow("False default") << Variant(false) << Variant(false) << false;
    QTest::newRow("True over False") << Variant(true) << Variant(false) << true;
    QTest::newRow("text equal") << Variant("宋体") << Variant("宋体") << false;
    // Text values compare with case, unlike property names.
    QTest::newRow("text differs in case") << Variant("abc") << Variant("ABC") << true;
    // Text never equals a number, even when it spells that number.
    QTest::newRow("number text is not the number") << Variant("5") << Variant(std::int32_t(5)) << true;
    QTest::newRow("font same description") << Variant(platform::Font{}) << Variant(platform::Font{}) << false;
    QTest::newRow("font bold") << Variant(bold) << Variant(platform::Font{}) << true;
    QTest::newRow("two empty pictures") << emptyPicture() << emptyPicture() << false;
    // Pictures compare by image content, not by which object holds it.
    QTest::newRow("same image, other object") << picture(red) << picture(red) << false;
    QTest::newRow("other image") << picture(red) << picture(blue) << true;
    QTest::newRow("Nothing default") << nothing << nothing << false;
    // A null pointer and an empty picture differ in both directions.
    QTest::newRow("empty picture over Nothing") << emptyPicture() << nothing << true;
    QTest::newRow("Nothing over empty picture") << nothing << emptyPicture() << true;
}

void TestPropertyBag::defaultsAreNotStored()
{
    QFETCH(Variant, value);
    QFETCH(Variant, defaultValue);
    QFETCH(bool, stored);

    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("P"), value, defaultValue);
    QCOMPARE(bag.contains(QStringLiteral("P")), stored);
    // Whatever was stored, reading with the same default gives back an equal value.
    QVERIFY(PropertyBag::equalsDefault(bag.ReadProperty(QStringLiteral("P"), defaultValue), value));
}

void TestPropertyBag::writingTheDefaultRemovesAnEarlierValue()
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Rows"), std::int32_t(7), std::int32_t(2));
    QVERIFY(bag.contains(QStringLiteral("Rows")));
    bag.WriteProperty(QStringLiteral("Rows"), std::int32_t(2), std::int32_t(2));
    QVERIFY(!bag.contains(QStringLiteral("Rows")));
    // Once the entry is gone, the read falls back to the default passed here.
    QCOMPARE(bag.ReadProperty(QStringLiteral("Rows"), std::int32_t(2)).toInt32(), 2);
}

void TestPropertyBag::readGivesStoredValueOrDefault()
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("CollAlpha"), std::int32_t(128), std::int32_t(255));

    // The name is written as CollAlpha and found again as collalpha.
    const Variant stored = bag.ReadProperty(QStringLiteral("collalpha"), std::int32_t(255));
    QCOMPARE(stored.type(), Variant::Long);
    QCOMPARE(stored.toInt32(), 128);

    const Variant missing = bag.ReadProperty(QStringLiteral("SmallChange"), std::int32_t(1));
    // A missing property returns the default with its Long type kept.
    QCOMPARE(missing.type(), Variant::Long);
    QCOMPARE(missing.toInt32(), 1);

    platform::Font font;
    font.size = 12;
    // With no Font written, the Font default comes back equal field by field.
    QCOMPARE(bag.ReadProperty(QStringLiteral("Font"), font).toFont(), font);
}

void TestPropertyBag::orderIsFirstWriteOrder()
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("C"), std::int32_t(3), std::int32_t(0));
    bag.WriteProperty(QStringLiteral("A"), std::int32_t(1), std::int32_t(0));
    bag.WriteProperty(QStringLiteral("B"), std::int32_t(2), std::int32_t(0));
    // Writing "a" updates the existing "A" entry: no new name is added, and the value at index 1
    // becomes 10.
    bag.WriteProperty(QStringLiteral("a"), std::int32_t(10), std::int32_t(0));
    // The names keep the spelling of their first write.
    QCOMPARE(bag.names(), (QStringList{"C", "A", "B"}));
    QCOMPARE(bag.entries()[1].second.toInt32(), 10);
}

QTEST_GUILESS_MAIN(TestPropertyBag)
#include "tst_propertybag.moc"
