// A host that knows the grid only by its ProgID and dispatch ids, as the stock program
// does: no grid header is included here, the library is loaded from this executable's
// folder at run time.
#include "platform/control.h"
#include "platform/controllibrary.h"
#include "platform/controlregistry.h"
#include "platform/controlsite.h"
#include "platform/propertybag.h"
#include "tests/support/errorcapture.h"

#include <QTest>
#include <QWidget>
#include <optional>

using platform::ErrorKind;
using platform::InvokeKind;
using platform::Variant;

namespace {

// The host's own copy of the identifiers it uses.
const QString kProgId = QStringLiteral("Orvix.Tabulon");
// The class id must equal the one the library registers; entryPoints compares it with the registry
// entry and uses it to fetch the class object.
const QUuid kClassId = QUuid::fromString(QStringLiteral("{10F7A70D-9054-4FA2-8FFC-E4C4A9B81645}"));
// The ids starting 0x6803 are used below as properties (let, then get) and those starting 0x6003
// as methods called with InvokeKind::Method.
constexpr platform::DispId kCols = 0x68030000;
constexpr platform::DispId kRows = 0x68030001;
constexpr platform::DispId kEdit = 0x68030007;
constexpr platform::DispId kCollAlpha = 0x68030018;
constexpr platform::DispId kRefresh = 0x60030035;
constexpr platform::DispId kSetRowToHead = 0x6003003C;
constexpr platform::DispId kUniteRC = 0x6003003D;
constexpr platform::DispId kSetValue = 0x6003003E;
constexpr platform::DispId kGetValue = 0x6003003F;
constexpr platform::DispId kSetStyle = 0x60030043;

// Records each property-change name in the order the control reports it, so a test can compare the
// whole sequence; it reports user mode and hands out whatever font the test stores in it.
struct FormSite final : platform::ControlSite {
    QStringList changed;
    platform::Font font;
    void OnPropertyChanged(const QString& name) override { changed.append(name); }
    bool AmbientUserMode() const override { return true; }
    platform::Font AmbientFont() const override { return font; }
};

// The arguments are taken by value, so values the control writes back into them stay in this local
// copy and never reach the caller.
Variant invoke(platform::Control& control, platform::DispId id, InvokeKind kind, std::vector<Variant> args = {})
{
    return control.Invoke(id, kind, args);
}

Variant call(platform::Control& control, platform::DispId id, std::vector<Variant> args = {})
{
    return invoke(control, id, InvokeKind::Method, std::move(args));
}

// The returned Variant is discarded, so a failing assignment shows up only through errorOf in the
// tests.
void let(platform::Control& control, platform::DispId id, const Variant& value)
{
    invoke(control, id, InvokeKind::PropertyLet, {value});
}

} // namespace

class TestTabulonByProgId : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void entryPoints();
    void drivenByDispatchId();

private:
    // Resolved beside the test executable under the base name tabulon; loaded in initTestCase and
    // unloaded in cleanupTestCase, so every slot in between runs against the loaded library.
    platform::ControlLibrary library_{platform::ControlLibrary::besideExecutable(QStringLiteral("tabulon"))};
    platform::ControlRegistry registry_;
};

void TestTabulonByProgId::initTestCase()
{
    // errorString carries the loader's reason when loading fails, so the failure message names it.
    QVERIFY2(library_.load(), qPrintable(library_.errorString()));
    QVERIFY(library_.registerControls(registry_));
}

void TestTabulonByProgId::cleanupTestCase()
{
    // The order matters: controls are unregistered and the registry checked empty before unload,
    // which succeeds only once no instance is alive.
    QVERIFY(library_.unregisterControls(registry_));
    QVERIFY(registry_.progIds().isEmpty());
    QVERIFY(library_.unload());
}

void TestTabulonByProgId::entryPoints()
{
    // The library registers exactly one ProgID.
    QCOMPARE(registry_.progIds(), QStringList{kProgId});
    const auto entry = registry_.find(kProgId);
    QVERIFY(entry.has_value());
    QCOMPARE(entry->classId, kClassId);
    QVERIFY(library_.getClassObject(kClassId) != nullptr);
    // The registry entry holds the same factory the library hands out for the class id, while a
    // freshly created uuid gets null.
    QCOMPARE(library_.getClassObject(kClassId), entry->factory);
    QCOMPARE(library_.getClassObject(QUuid::createUuid()), nullptr);

    // canUnloadNow follows live instances: true before creation, false while either control in the
    // block exists, true again once both are gone.
    QVERIFY(library_.canUnloadNow());
    {
        auto control = registry_.createControl(kProgId);
        QVERIFY(control);
        QVERIFY(!library_.canUnloadNow());
        // Unloading is refused while an instance exists, so the library stays loaded for the
        // remaining slots.
        QVERIFY(!library_.unload());
        // Created straight from the class object, bypassing the registry.
        auto second = library_.getClassObject(kClassId)->CreateInstance();
        QVERIFY(second);
        // A control whose window went to a parent is deleted with that parent.
        QWidget form;
        second->Window()->setParent(&form);
        static_cast<void>(second.release()); // the form owns it now
    }
    // Both instances are gone: control through its smart pointer, second through the destruction
    // of form at the end of the block.
    QVERIFY(library_.canUnloadNow());
}

void TestTabulonByProgId::drivenByDispatchId()
{
    auto control = registry_.createControl(kProgId);
    QVERIFY(control);
    FormSite site;
    site.font = platform::Font{}; // 宋体, 9 points, normal weight, character set 134
    // The site is attached before Load and before any assignment, so every later change
    // notification lands in site.changed.
    control->SetSite(&site);

    // The form's stored settings of the grid: only its fonts.
    platform::PropertyBag stored;
    stored.WriteProperty(QStringLiteral("Font"), site.font, Variant());
    stored.WriteProperty(QStringLiteral("FontSelect"), site.font, Variant());
    control->Load(stored);
    QWidget form;
    control->Window()->setParent(&form);
    control->Window()->setGeometry(0, 0, 400, 300);
    form.resize(400, 300);
    form.show();

    // The stock program's order: size the grid to one row of three columns, refresh, write the
    // titles into row 1, then make that row a head row.
    let(*control, kCols, std::int32_t(3));
    let(*control, kRows, std::int32_t(1));
    call(*control, kRefresh);
    const QStringList titles{"名称", "数量", "日期"};
    for (int x = 1; x <= 3; ++x)
        QVERIFY(call(*control, kSetValue, {std::int32_t(1), std::int32_t(x), titles[x - 1]}).sameAs(true));
    QVERIFY(call(*control, kSetRowToHead, {std::int32_t(1), true}).sameAs(true));
    // SetStyle takes the column first, then width, alignment, style, visibility, edit type and up
    // to three type parameters; each of these calls returns false.
    QVERIFY(call(*control, kSetStyle,
                 {std::int32_t(1), std::int32_t(120), std::int32_t(0), std::int32_t(0), true, std::int32_t(-1)})
                .sameAs(false));
    QVERIFY(call(*control, kSetStyle,
                 {std::int32_t(2), std::int32_t(80), std::int32_t(1), std::int32_t(0), true, std::int32_t(2),
                  std::int32_t(100000)})
                .sameAs(false));
    QVERIFY(call(*control, kSetStyle,
                 {std::int32_t(3), std::int32_t(100), std::int32_t(2), std::int32_t(0), true, std::int32_t(5),
                  "yyyy-MM-dd", Variant::missing(), Variant::missing()})
                .sameAs(false));
    // Editing is switched off, then Rows grows to 3 so rows 2 and 3 exist for data.
    let(*control, kEdit, false);
    let(*control, kRows, std::int32_t(3));
    QVERIFY(call(*control, kSetValue, {std::int32_t(2), std::int32_t(1), "螺母"}).sameAs(true));
    QVERIFY(call(*control, kSetValue, {std::int32_t(2), std::int32_t(2), Variant(12.5)}).sameAs(true));
    const Variant day = Variant::fromDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    QVERIFY(call(*control, kSetValue, {std::int32_t(2), std::int32_t(3), day}).sameAs(true));
    call(*control, kRefresh);

    QCOMPARE(invoke(*control, kRows, InvokeKind::PropertyGet).toInt32(), 3);
    QCOMPARE(invoke(*control, kCols, InvokeKind::PropertyGet).toInt32(), 3);
    QVERIFY(invoke(*control, kEdit, InvokeKind::PropertyGet).sameAs(false));
    QVERIFY(call(*control, kGetValue, {std::int32_t(1), std::int32_t(3)}).sameAs(Variant("日期")));
    QVERIFY(call(*control, kGetValue, {std::int32_t(2), std::int32_t(1)}).sameAs(Variant("螺母")));
    QVERIFY(call(*control, kGetValue, {std::int32_t(2), std::int32_t(2)}).sameAs(Variant(12.5)));
    QVERIFY(call(*control, kGetValue, {std::int32_t(2), std::int32_t(3)}).sameAs(day));
    // Row 3 exists but holds nothing, so it reads Empty; row 4 lies past Rows, so it reads Null.
    QVERIFY(call(*control, kGetValue, {std::int32_t(3), std::int32_t(1)}).isEmpty());
    QVERIFY(call(*control, kGetValue, {std::int32_t(4), std::int32_t(1)}).isNull());
    // Only property assignments notify, each in the order made; Rows appears twice because it was
    // assigned twice, and the method calls add nothing.
    QCOMPARE(site.changed, (QStringList{"Cols", "Rows", "Edit", "Rows"}));

    // Errors raised inside the library reach this host with their kinds.
    QCOMPARE(errorOf([&] {
                 call(*control, kSetValue, {std::int32_t(3), std::int32_t(1), Variant::null()});
             }),
             std::optional(ErrorKind::InvalidUseOfNull));
    QCOMPARE(errorOf([&] {
                 // Merging 2 rows from row 3 of a 3-row grid would reach row 4.
                 call(*control, kUniteRC, {std::int32_t(3), std::int32_t(1), std::int32_t(2)});
             }),
             std::optional(ErrorKind::OutOfRange));
    // 3e9 is above 2147483647, the largest value a Long Rows can hold.
    QCOMPARE(errorOf([&] { let(*control, kRows, Variant(3e9)); }), std::optional(ErrorKind::Overflow));
    QCOMPARE(errorOf([&] { let(*control, 0x6803001A, true); }), std::optional(ErrorKind::MemberNotFound));
    QCOMPARE(errorOf([&] { call(*control, 0x60030039); }), std::optional(ErrorKind::MemberNotFound));

    // The settings go back to the host's store, defaults left out.
    let(*control, kCollAlpha, std::int32_t(128));
    platform::PropertyBag saved;
    control->Save(saved);
    // Only CollAlpha, Rows and Cols are written, in that order; the fonts loaded earlier are not.
    QCOMPARE(saved.names(), (QStringList{"CollAlpha", "Rows", "Cols"}));
    // The second argument is only the fallback for a missing entry, so reading 3 shows that Rows
    // was really stored.
    QCOMPARE(saved.ReadProperty(QStringLiteral("Rows"), std::int32_t(2)).toInt32(), 3);

    // Destroying the control releases the last instance, so the library may be unloaded in
    // cleanupTestCase.
    control.reset();
    QVERIFY(library_.canUnloadNow());
}

QTEST_MAIN(TestTabulonByProgId)
#include "tst_tabulonbyprogid.moc"
