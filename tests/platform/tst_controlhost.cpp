/*
 * Exercises the control-hosting layer through a small counter control, driven only by Invoke, as a
 * host would drive it. DispatchArguments converts and checks automation arguments, and
 * ControlRegistry maps ProgIDs and class ids to factories. The control base sends events to an
 * advised sink, reports property changes and ambients through a site, and persists through a
 * property bag. errorOf gives the ErrorKind a lambda throws, or an empty optional.
 */
#include "platform/control.h"
#include "platform/controlregistry.h"
#include "platform/controlsite.h"
#include "platform/dispatch.h"
#include "platform/eventsink.h"
#include "platform/propertybag.h"
#include "tests/support/errorcapture.h"

#include <QTest>
#include <QWidget>
#include <functional>
#include <optional>

using platform::AutomationError;
using platform::DispatchArguments;
using platform::ErrorKind;
using platform::Variant;

namespace {

// A small control with one property and one method that raises a cancellable event,
// enough to drive the control base and the registry the way a host does.
class CounterControl final : public platform::Control {
public:
    // ValueId and StepId are member ids passed to Invoke; StepEvent numbers the event the sink
    // receives.
    static constexpr platform::DispId ValueId = 1;
    static constexpr platform::DispId StepId = 2;
    static constexpr platform::DispId StepEvent = 1; // NewValue, Cancel in-out

    QWidget* Window() override { return &window_; }
    void InitNew() override { value_ = 0; }
    // Load and Save share the name Value and the default 0, so a saved control loads back with the
    // same count.
    void Load(platform::PropertyBag& bag) override { value_ = bag.ReadProperty("Value", std::int32_t(0)).toInt32(); }
    void Save(platform::PropertyBag& bag) override { bag.WriteProperty("Value", value_, std::int32_t(0)); }

    Variant Invoke(platform::DispId id, platform::InvokeKind kind, std::vector<Variant>& args) override
    {
        using platform::InvokeKind;
        if (id == ValueId && kind == InvokeKind::PropertyGet) {
            // Building the reader with a maximum count checks the list: the getter takes none, so
            // any argument throws WrongArgumentCount.
            DispatchArguments(args, 0);
            return value_;
        }
        if (id == ValueId && kind == InvokeKind::PropertyLet) {
            // The Let converts its one required argument to a Long, letting the reader's errors
            // propagate, then reports the change to the site.
            value_ = DispatchArguments(args, 1).toLong(0);
            PropertyChanged(QStringLiteral("Value"));
            return {};
        }
        if (id == StepId && kind == InvokeKind::Method) {
            // The step is optional and defaults to 1. The event gets the proposed value and a
            // Cancel flag of false, both writable by the sink. If Cancel comes back set, the step
            // is refused and False is returned; otherwise the possibly changed proposal becomes
            // the value.
            const std::int32_t step = DispatchArguments(args, 1).toLong(0, 1);
            std::vector<Variant> eventArgs{std::int32_t(value_ + step), false};
            RaiseEvent(StepEvent, eventArgs);
            if (eventArgs[1].toBool())
                return false;
            value_ = eventArgs[0].toInt32();
            return true;
        }
        // Any other id or kind, such as a Let on StepId, throws MemberNotFound.
        throw AutomationError(ErrorKind::MemberNotFound);
    }

    // These let the tests read the ambients the base returns, both with and without a site.
    bool userMode() const { return AmbientUserMode(); }
    platform::Font font() const { return AmbientFont(); }

private:
    QWidget window_;
    std::int32_t value_ = 0;
};

// Returns a new counter for each CreateInstance call. The registry keeps a pointer to the factory,
// so the factory must outlive its registration.
class CounterFactory final : public platform::ClassFactory {
public:
    std::unique_ptr<platform::Control> CreateInstance() override { return std::make_unique<CounterControl>(); }
};

// A site that records each changed property name and returns whatever ambients the test assigns.
struct RecordingSite final : platform::ControlSite {
    QStringList changed;
    platform::Font font;
    bool userMode = false;
    void OnPropertyChanged(const QString& name) override { changed.append(name); }
    bool AmbientUserMode() const override { return userMode; }
    platform::Font AmbientFont() const override { return font; }
};

// handler must be set before the sink is advised; calling an empty std::function throws
// std::bad_function_call.
struct ScriptedSink final : platform::EventSink {
    std::function<void(platform::DispId, std::vector<Variant>&)> handler;
    void Event(platform::DispId id, std::vector<Variant>& args) override { handler(id, args); }
};

// Takes the arguments by value so callers can pass a brace list, then hands Invoke the non-const
// vector it needs.
Variant call(platform::Dispatch& target, platform::DispId id, platform::InvokeKind kind, std::vector<Variant> args = {})
{
    return target.Invoke(id, kind, args);
}

} // namespace

// Lets optional<ErrorKind> serve as a QTest data column; an empty optional means no error is
// expected.
Q_DECLARE_METATYPE(std::optional<ErrorKind>)

class TestControlHost : public QObject {
    Q_OBJECT

private slots:
    void longArguments_data();
    void longArguments();
    void argumentPresence();
    void colorArguments_data();
    void colorArguments();
    void registryFindsAndCreatesByProgId();
    void registryReplacesAndUnregisters();
    void eventByReferenceArgumentsAreReadBack();
    void siteReceivesChangesAndGivesAmbients();
};

void TestControlHost::longArguments_data()
{
    QTest::addColumn<Variant>("argument");
    QTest::addColumn<int>("expected");
    QTest::addColumn<std::optional<ErrorKind>>("error");

    const std::optional<ErrorKind> none;
    QTest::newRow("Long") << Variant(std::int32_t(-7)) << -7 << none;
    // Doubles round half to even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    QTest::newRow("2.5 to even") << Variant(2.5) << 2 << none;
    QTest::newRow("3.5 to even") << Variant(3.5) << 4 << none;
    QTest::newRow("-2.5 to even") << Variant(-2.5) << -2 << none;
    // Text is trimmed and parsed as a number; True converts to -1 and Empty to 0.
    QTest::newRow("numeric text") << Variant(" 12 ") << 12 << none;
    QTest::newRow("True") << Variant(true) << -1 << none;
    QTest::newRow("Empty") << Variant() << 0 << none;
    // The range is that of a 32-bit Long. 2147483647.4 rounds down into it, while 2147483647.5
    // rounds to the even 2147483648 and overflows.
    QTest::newRow("largest") << Variant(2147483647.4) << 2147483647 << none;
    QTest::newRow("too large") << Variant(2147483647.5) << 0 << std::optional(ErrorKind::Overflow);
    QTest::newRow("too small") << Variant(-2147483649.0) << 0 << std::optional(ErrorKind::Overflow);
    // Null, non-numeric text and a missing argument each throw their own error kind.
    QTest::newRow("Null") << Variant::null() << 0 << std::optional(ErrorKind::InvalidUseOfNull);
    QTest::newRow("text") << Variant("abc") << 0 << std::optional(ErrorKind::TypeMismatch);
    QTest::newRow("missing") << Variant::missing() << 0 << std::optional(ErrorKind::ArgumentNotOptional);
}

void TestControlHost::longArguments()
{
    QFETCH(Variant, argument);
    QFETCH(int, expected);
    QFETCH(std::optional<ErrorKind>, error);

    std::vector<Variant> args{argument};
    // The reader is built for exactly one argument, so the list is valid and only the conversion
    // in toLong can throw.
    DispatchArguments reader(args, 1);
    std::int32_t value = 0;
    // value is compared only when no error was expected, because a throw leaves it at 0.
    QCOMPARE(errorOf([&] { value = reader.toLong(0); }), error);
    if (!error)
        QCOMPARE(value, expected);
}

void TestControlHost::argumentPresence()
{
    std::vector<Variant> args{std::int32_t(1), Variant::missing()};
    // Fewer arguments than the maximum of 4 is accepted. Index 1 holds the missing marker and
    // index 2 lies past the end, and neither counts as present.
    DispatchArguments reader(args, 4);
    QVERIFY(reader.isPresent(0));
    QVERIFY(!reader.isPresent(1));
    QVERIFY(!reader.isPresent(2));
    // Left out in the middle or at the end: the default applies, for a Variant as well.
    QCOMPARE(reader.toLong(1, 120), 120);
    QCOMPARE(reader.toBoolean(2, true), true);
    QVERIFY(reader.optional(3, Variant::null()).isNull());
    // Unlike the readers that take a default, required throws ArgumentNotOptional for an absent
    // argument.
    QCOMPARE(errorOf([&] { reader.required(2); }), std::optional(ErrorKind::ArgumentNotOptional));

    std::vector<Variant> tooMany{1, 2, 3};
    // More arguments than the maximum throws WrongArgumentCount already in the constructor.
    QCOMPARE(errorOf([&] { DispatchArguments(tooMany, 2); }), std::optional(ErrorKind::WrongArgumentCount));
}

void TestControlHost::colorArguments_data()
{
    QTest::addColumn<Variant>("argument");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<std::optional<ErrorKind>>("error");

    const std::optional<ErrorKind> none;
    // toColor accepts the whole unsigned 32-bit range. A negative Long keeps its bit pattern, so
    // 0x8000000F stays 0x8000000F, and the double 2147483663 is that same value written unsigned.
    QTest::newRow("plain Long") << Variant(std::int32_t(0x00FF00)) << 0x00FF00u << none;
    QTest::newRow("system colour as Long") << Variant(std::int32_t(0x8000000F)) << 0x8000000Fu << none;
    QTest::newRow("system colour unsigned") << Variant(2147483663.0) << 0x8000000Fu << none;
    QTest::newRow("largest unsigned") << Variant(4294967295.0) << 0xFFFFFFFFu << none;
    // Anything above 4294967295 or below the smallest Long overflows.
    QTest::newRow("beyond 32 bits") << Variant(4294967296.0) << 0u << std::optional(ErrorKind::Overflow);
    QTest::newRow("below Long") << Variant(-2147483649.0) << 0u << std::optional(ErrorKind::Overflow);
    QTest::newRow("Null") << Variant::null() << 0u << std::optional(ErrorKind::InvalidUseOfNull);
}

void TestControlHost::colorArguments()
{
    QFETCH(Variant, argument);
    QFETCH(uint, expected);
    QFETCH(std::optional<ErrorKind>, error);

    std::vector<Variant> args{argument};
    DispatchArguments reader(args, 1);
    platform::OleColor value = 0;
    QCOMPARE(errorOf([&] { value = reader.toColor(0); }), error);
    if (!error)
        QCOMPARE(value, expected);
}

void TestControlHost::registryFindsAndCreatesByProgId()
{
    CounterFactory factory;
    const QUuid classId = QUuid::fromString(QStringLiteral("{6B1D2B3E-1D65-4D2A-9C53-0D6C0E5F3A11}"));
    platform::ControlRegistry registry;
    registry.RegisterClass(QStringLiteral("Test.Counter"), classId, &factory);

    QCOMPARE(registry.progIds(), QStringList{"Test.Counter"});
    // ProgID lookup ignores case, while progIds returns the name as it was registered.
    QVERIFY(registry.find(QStringLiteral("test.counter")).has_value());
    QCOMPARE(registry.find(classId)->progId, QStringLiteral("Test.Counter"));
    QVERIFY(!registry.find(QStringLiteral("Test.Other")).has_value());
    // An unknown ProgID finds nothing, and createControl returns null rather than throwing.
    QVERIFY(!registry.createControl(QStringLiteral("Test.Other")));

    auto control = registry.createControl(QStringLiteral("Test.Counter"));
    QVERIFY(control);
    control->InitNew();
    // A Let followed by a Get of Value round-trips through Invoke; an unknown id throws
    // MemberNotFound.
    call(*control, CounterControl::ValueId, platform::InvokeKind::PropertyLet, {Variant(std::int32_t(4))});
    QCOMPARE(call(*control, CounterControl::ValueId, platform::InvokeKind::PropertyGet).toInt32(), 4);
    QCOMPARE(errorOf([&] { call(*control, 99, platform::InvokeKind::Method); }),
             std::optional(ErrorKind::MemberNotFound));
}

void TestControlHost::registryReplacesAndUnregisters()
{
    CounterFactory first;
    CounterFactory second;
    const QUuid classId = QUuid::fromString(QStringLiteral("{6B1D2B3E-1D65-4D2A-9C53-0D6C0E5F3A11}"));
    const QUuid otherId = QUuid::fromString(QStringLiteral("{0D3F7A52-8C2B-4E4F-A1A0-5B5E8E1C2D33}"));
    platform::ControlRegistry registry;
    registry.RegisterClass(QStringLiteral("Test.Counter"), classId, &first);
    // Registering the same ProgID and class again keeps one entry, and the later factory replaces
    // the earlier one.
    registry.RegisterClass(QStringLiteral("Test.Counter"), classId, &second);
    QCOMPARE(registry.progIds().size(), 1);
    QCOMPARE(registry.find(classId)->factory, &second);

    // The same ProgID for another class replaces the old class.
    registry.RegisterClass(QStringLiteral("TEST.COUNTER"), otherId, &first);
    // The old class id no longer resolves, and the ProgID, matched without case, now names
    // otherId.
    QVERIFY(!registry.find(classId).has_value());
    QCOMPARE(registry.find(QStringLiteral("Test.Counter"))->classId, otherId);

    // Unregistering by class id removes its ProgID too, so creation by name fails afterwards.
    registry.UnregisterClass(otherId);
    QVERIFY(registry.progIds().isEmpty());
    QVERIFY(!registry.createControl(QStringLiteral("Test.Counter")));
}

void TestControlHost::eventByReferenceArgumentsAreReadBack()
{
    CounterControl control;
    control.InitNew();
    std::vector<platform::DispId> raised;
    ScriptedSink sink;
    sink.handler = [&](platform::DispId id, std::vector<Variant>& args) {
        raised.push_back(id);
        // The host changes the proposed value and cancels steps that would pass 10.
        if (args[0].toInt32() > 10)
            args[1] = true;
        else
            args[0] = args[0].toInt32() * 2;
    };

    // Without a sink the event goes nowhere and the step applies.
    QCOMPARE(call(control, CounterControl::StepId, platform::InvokeKind::Method, {Variant(std::int32_t(3))}).toBool(),
             true);
    // With no sink, step 3 from 0 applies in full, giving 3.
    QCOMPARE(call(control, CounterControl::ValueId, platform::InvokeKind::PropertyGet).toInt32(), 3);

    // Once advised, the default step 1 proposes 4, the sink doubles it to 8, and it applies. Step
    // 5 then proposes 13, which is above 10, so the sink sets Cancel and the call returns False
    // with the value still 8.
    control.Advise(&sink);
    QCOMPARE(call(control, CounterControl::StepId, platform::InvokeKind::Method).toBool(), true);
    QCOMPARE(call(control, CounterControl::ValueId, platform::InvokeKind::PropertyGet).toInt32(), 8);
    QCOMPARE(call(control, CounterControl::StepId, platform::InvokeKind::Method, {Variant(std::int32_t(5))}).toBool(),
             false);
    QCOMPARE(call(control, CounterControl::ValueId, platform::InvokeKind::PropertyGet).toInt32(), 8);
    QCOMPARE(raised, (std::vector<platform::DispId>{CounterControl::StepEvent, CounterControl::StepEvent}));

    // Advising null detaches the sink: step 5 applies without an event, so raised still holds two
    // ids.
    control.Advise(nullptr);
    QCOMPARE(call(control, CounterControl::StepId, platform::InvokeKind::Method, {Variant(std::int32_t(5))}).toBool(),
             true);
    QCOMPARE(raised.size(), std::size_t(2));
}

void TestControlHost::siteReceivesChangesAndGivesAmbients()
{
    CounterControl control;
    // Without a site, the base reports user mode as true and a default Font.
    QCOMPARE(control.userMode(), true);
    QCOMPARE(control.font(), platform::Font{});

    RecordingSite site;
    site.font.name = QStringLiteral("黑体");
    site.font.size = 12;
    // Once a site is set, the ambients come from it and property changes are reported to it.
    control.SetSite(&site);
    QCOMPARE(control.userMode(), false);
    QCOMPARE(control.font(), site.font);

    call(control, CounterControl::ValueId, platform::InvokeKind::PropertyLet, {Variant(std::int32_t(9))});
    // Only the Let reports a change, once, under the name Value.
    QCOMPARE(site.changed, QStringList{"Value"});

    // Save, then Load on a fresh control, carries the count 9 across through the bag.
    platform::PropertyBag bag;
    control.Save(bag);
    CounterControl loaded;
    loaded.Load(bag);
    QCOMPARE(call(loaded, CounterControl::ValueId, platform::InvokeKind::PropertyGet).toInt32(), 9);
}

QTEST_MAIN(TestControlHost)
#include "tst_controlhost.moc"
