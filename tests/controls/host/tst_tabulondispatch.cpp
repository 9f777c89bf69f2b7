/*
 * Drives the grid through its dispatch interface as a host would, with every property and method
 * reached through Invoke by dispatch id, invoke kind and argument list. LoadedGrid gives each test
 * a fresh grid with a recording site, loaded with 3 rows and 3 columns. The tests check returned
 * values, the error kinds raised for bad calls, and the table state behind the dispatch layer.
 * They also check events sent to an advised sink, whose handler writes into by-reference arguments
 * that the grid reads back. Each data-driven slot has a _data function that builds rows, and every
 * row runs on a new fixture.
 */
#include "controls/grid/tabulon.h"
#include "controls/grid/tabulonids.h"
#include "platform/controlsite.h"
#include "platform/eventsink.h"
#include "platform/propertybag.h"
#include "tests/support/errorcapture.h"

#include <QTest>
#include <functional>
#include <optional>

using platform::ErrorKind;
using platform::InvokeKind;
using platform::Variant;
using namespace tabulon;

namespace {

using Args = QList<Variant>;

struct Site final : platform::ControlSite {
    QStringList changed;
    void OnPropertyChanged(const QString& name) override { changed.append(name); }
    bool AmbientUserMode() const override { return true; }
    platform::Font AmbientFont() const override { return {}; }
};

// Stores a copy of each event's arguments taken before answer runs, so received holds what the
// grid sent and not what the handler wrote back.
struct RecordingSink final : platform::EventSink {
    std::vector<std::pair<platform::DispId, std::vector<Variant>>> received;
    // Optional handler that writes into the arguments in place, as a host's event code would; the
    // grid reads those values after Event returns.
    std::function<void(platform::DispId, std::vector<Variant>&)> answer;
    void Event(platform::DispId id, std::vector<Variant>& args) override
    {
        received.emplace_back(id, args);
        if (answer)
            answer(id, args);
    }
};

// Copies the QList into a local std::vector for Invoke, so any write-back into the arguments is
// not returned to the caller.
Variant invoke(Tabulon& grid, platform::DispId id, InvokeKind kind, const Args& args = {})
{
    std::vector<Variant> list(args.begin(), args.end());
    return grid.Invoke(id, kind, list);
}

Variant call(Tabulon& grid, platform::DispId id, const Args& args = {})
{
    return invoke(grid, id, InvokeKind::Method, args);
}

Variant get(Tabulon& grid, platform::DispId id)
{
    return invoke(grid, id, InvokeKind::PropertyGet);
}

void let(Tabulon& grid, platform::DispId id, const Variant& value)
{
    invoke(grid, id, InvokeKind::PropertyLet, {value});
}

// Builds a 4 × 4 image filled with one colour and wraps it as a shared constant Picture inside a
// Variant.
Variant picture(QColor colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return Variant(std::make_shared<const platform::Picture>(platform::Picture{image}));
}

// A grid as a host has it after loading its settings: tables 3 × 3.
struct LoadedGrid {
    Site site;
    Tabulon grid;
    // The site is attached before Load; tests that count notifications clear site.changed first so
    // nothing recorded during construction is counted.
    LoadedGrid()
    {
        grid.SetSite(&site);
        platform::PropertyBag bag;
        // Each entry carries the value 3 with 2 as its default.
        bag.WriteProperty("Rows", std::int32_t(3), std::int32_t(2));
        bag.WriteProperty("Cols", std::int32_t(3), std::int32_t(2));
        grid.Load(bag);
        grid.resize(300, 200);
    }
};

} // namespace

// Makes the optional error kind known to Qt's meta-type system so the test machinery can handle it
// as a value.
Q_DECLARE_METATYPE(std::optional<ErrorKind>)

class TestTabulonDispatch : public QObject {
    Q_OBJECT

private slots:
    void properties_data();
    void properties();
    void invokeErrors_data();
    void invokeErrors();
    void failedConversionChangesNothing();
    void programSequence();
    void setStyleParameters_data();
    void setStyleParameters();
    void methodResults();
    void eventsReadBackByReferenceArguments();
};

// Each row gives a dispatch id, its access letters, the value to assign and the value expected on
// reading back; assignment kinds whose letter is absent must fail with MemberNotFound.
void TestTabulonDispatch::properties_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("access"); // g get, l let, s set
    QTest::addColumn<Variant>("assigned");
    QTest::addColumn<Variant>("expected");

    const Variant red = picture(Qt::red);
    platform::Font font;
    font.name = QStringLiteral("黑体");
    font.size = 12;
    // Colours are stored as signed Longs; the lambda carries an unsigned literal's bit pattern
    // into one, so 0x80000011 becomes a negative int32.
    auto colour = [](std::uint32_t c) { return Variant(static_cast<std::int32_t>(c)); };

    QTest::newRow("TableMaxWidth") << dispid::TableMaxWidth << "gl" << Variant(std::int32_t(500))
                                   << Variant(std::int32_t(500));
    QTest::newRow("TableMaxHeight") << dispid::TableMaxHeight << "gl" << Variant(std::int32_t(300))
                                    << Variant(std::int32_t(300));
    QTest::newRow("NewProcAddress") << dispid::NewProcAddress << "gl" << Variant(std::int32_t(4660))
                                    << Variant(std::int32_t(4660));
    // Get-only rows: assigned is never used, and expected is the value read straight after
    // loading.
    QTest::newRow("HScrollShow") << dispid::HScrollShow << "g" << Variant() << Variant(false);
    QTest::newRow("VScrollShow") << dispid::VScrollShow << "g" << Variant() << Variant(false);
    // 128.5 lies halfway and becomes 128, the even neighbour, matching the rounding of coordinates
    // in methodResults.
    QTest::newRow("CollAlpha from Double") << dispid::CollAlpha << "gl" << Variant(128.5) << Variant(std::int32_t(128));
    QTest::newRow("HeadBackColor") << dispid::HeadBackColor << "gl" << Variant(std::int32_t(0xFF)) << colour(0xFF);
    // 2147483668.0 is above the signed range but within 32 bits, so a colour takes it as unsigned:
    // 2147483648 + 20 gives the bit pattern 0x80000014.
    QTest::newRow("HeadBrightColor unsigned")
        << dispid::HeadBrightColor << "gl" << Variant(2147483668.0) << colour(0x80000014);
    QTest::newRow("MultiSelect from text") << dispid::MultiSelect << "gl" << Variant("True") << Variant(true);
    QTest::newRow("HeadShadowColor") << dispid::HeadShadowColor << "gl" << colour(0x80000011) << colour(0x80000011);
    // Pictures and fonts are objects, assigned by PropertySet ('s'); a let of them must fail.
    QTest::newRow("BackPicture") << dispid::BackPicture << "gs" << red << red;
    QTest::newRow("BackFillStyle") << dispid::BackFillStyle << "gl" << Variant(std::int32_t(Drag_Image))
                                   << Variant(std::int32_t(Drag_Image));
    QTest::newRow("BackMoveStyle") << dispid::BackMoveStyle << "gl" << Variant(std::int32_t(Follow_Move))
                                   << Variant(std::int32_t(Follow_Move));
    // A 16-bit integer is stored as a Long and reads back as int32.
    QTest::newRow("SmallChange") << dispid::SmallChange << "gl" << Variant(std::int16_t(3)) << Variant(std::int32_t(3));
    QTest::newRow("LargeChange") << dispid::LargeChange << "gl" << Variant("9") << Variant(std::int32_t(9));
    QTest::newRow("BackColor") << dispid::BackColor << "gl" << colour(0x00FFFFFF) << colour(0x00FFFFFF);
    QTest::newRow("TableColor") << dispid::TableColor << "gl" << colour(0x80000010) << colour(0x80000010);
    QTest::newRow("SelectItem") << dispid::SelectItem << "gl" << Variant(std::int32_t(2)) << Variant(std::int32_t(2));
    QTest::newRow("IsKeyEvent") << dispid::IsKeyEvent << "gl" << Variant(true) << Variant(true);
    // Column 7 of a 3-column grid is stored as given, with no range check on this property.
    QTest::newRow("SelectCol unchecked") << dispid::SelectCol << "gl" << Variant(std::int32_t(7))
                                         << Variant(std::int32_t(7));
    QTest::newRow("Font") << dispid::Font << "gs" << Variant(font) << Variant(font);
    QTest::newRow("ForeColor") << dispid::ForeColor << "gl" << colour(0x0000FF) << colour(0x0000FF);
    QTest::newRow("ForeColorHead") << dispid::ForeColorHead << "gl" << colour(0x00FF00) << colour(0x00FF00);
    QTest::newRow("Edit") << dispid::Edit << "gl" << Variant(true) << Variant(true);
    QTest::newRow("FontSelect") << dispid::FontSelect << "gs" << Variant(font) << Variant(font);
    QTest::newRow("BackColorSelect") << dispid::BackColorSelect << "gl" << colour(0x123456) << colour(0x123456);
    QTest::newRow("ForeColorSelect") << dispid::ForeColorSelect << "gl" << colour(0x654321) << colour(0x654321);
    // PictureHead accepts both let and set.
    QTest::newRow("PictureHead") << dispid::PictureHead << "gls" << red << red;
    QTest::newRow("Check") << dispid::Check << "gl" << Variant(true) << Variant(true);
    QTest::newRow("Rows") << dispid::Rows << "gl" << Variant(std::int32_t(5)) << Variant(std::int32_t(5));
    QTest::newRow("Cols") << dispid::Cols << "gl" << Variant(std::int32_t(4)) << Variant(std::int32_t(4));
}

// For each assignment kind, performs it and reads the value back when the access letters allow it,
// or else expects MemberNotFound.
void TestTabulonDispatch::properties()
{
    QFETCH(int, id);
    QFETCH(QString, access);
    QFETCH(Variant, assigned);
    QFETCH(Variant, expected);

    LoadedGrid fixture;
    Tabulon& grid = fixture.grid;
    const std::pair<QChar, InvokeKind> assignKinds[] = {{u'l', InvokeKind::PropertyLet},
                                                        {u's', InvokeKind::PropertySet}};
    for (const auto& assignKind : assignKinds) {
        // Named copies: a lambda cannot capture a structured binding under every compiler.
        const QChar letter = assignKind.first;
        const InvokeKind kind = assignKind.second;
        // A lambda captures letter and kind by reference inside the else branch, which is why the
        // pair is copied into named locals.
        if (access.contains(letter)) {
            invoke(grid, id, kind, {assigned});
            const Variant result = get(grid, id);
            QVERIFY2(result.sameAs(expected), qPrintable(QStringLiteral("after %1").arg(letter)));
        } else {
            QCOMPARE(errorOf([&] { invoke(grid, id, kind, {assigned}); }), std::optional(ErrorKind::MemberNotFound));
        }
    }
    // A get-only property must still hold its initial value after both refused assignments.
    if (access == u"g")
        QVERIFY(get(grid, id).sameAs(expected));
    // A property cannot be called as a method, and a get given an argument is rejected on the
    // count.
    QCOMPARE(errorOf([&] { call(grid, id); }), std::optional(ErrorKind::MemberNotFound));
    QCOMPARE(errorOf([&] { invoke(grid, id, InvokeKind::PropertyGet, {std::int32_t(1)}); }),
             std::optional(ErrorKind::WrongArgumentCount));
}

void TestTabulonDispatch::invokeErrors_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<Args>("args");
    QTest::addColumn<ErrorKind>("error");

    const int method = int(InvokeKind::Method);
    const int getKind = int(InvokeKind::PropertyGet);
    const int letKind = int(InvokeKind::PropertyLet);
    const int setKind = int(InvokeKind::PropertySet);
    const Variant one = std::int32_t(1);

    // 0x60030039 lies among the method ids but has no method behind it.
    QTest::newRow("id between members") << 0x60030039 << method << Args{} << ErrorKind::MemberNotFound;
    QTest::newRow("unknown property id") << 0x6803001B << getKind << Args{} << ErrorKind::MemberNotFound;
    QTest::newRow("method read as property") << dispid::Refresh << getKind << Args{} << ErrorKind::MemberNotFound;
    // A Font property refuses let and a Long property refuses set, each with MemberNotFound rather
    // than a conversion error.
    QTest::newRow("let of a font") << dispid::Font << letKind << Args{Variant(platform::Font{})}
                                   << ErrorKind::MemberNotFound;
    QTest::newRow("set of a Long") << dispid::Rows << setKind << Args{one} << ErrorKind::MemberNotFound;
    QTest::newRow("Rows from text") << dispid::Rows << letKind << Args{Variant("abc")} << ErrorKind::TypeMismatch;
    // Null and unconvertible text fail differently: Null gives InvalidUseOfNull, the text "abc"
    // gives TypeMismatch.
    QTest::newRow("Rows from Null") << dispid::Rows << letKind << Args{Variant::null()} << ErrorKind::InvalidUseOfNull;
    // 2147483648.0 is one past the largest Long.
    QTest::newRow("Cols overflow") << dispid::Cols << letKind << Args{Variant(2147483648.0)} << ErrorKind::Overflow;
    // 4294967296.0 is 2^32, one past the largest unsigned 32-bit value, so even the unsigned
    // reading of a colour overflows.
    QTest::newRow("colour beyond 32 bits")
        << dispid::BackColor << letKind << Args{Variant(4294967296.0)} << ErrorKind::Overflow;
    QTest::newRow("two values for a let") << dispid::Rows << letKind << Args{one, one} << ErrorKind::WrongArgumentCount;
    QTest::newRow("Font from a Long") << dispid::Font << setKind << Args{one} << ErrorKind::TypeMismatch;
    QTest::newRow("SetValue Null without caption")
        << dispid::SetValue << method << Args{one, one, Variant::null()} << ErrorKind::InvalidUseOfNull;
    QTest::newRow("SetValue row Null") << dispid::SetValue << method << Args{Variant::null(), one, one}
                                       << ErrorKind::InvalidUseOfNull;
    // The value is required, and a Missing placeholder in its place counts as left out even when a
    // caption follows it.
    QTest::newRow("SetValue without value")
        << dispid::SetValue << method << Args{one, one} << ErrorKind::ArgumentNotOptional;
    QTest::newRow("SetValue value left out")
        << dispid::SetValue << method << Args{one, one, Variant::missing(), Variant("x")}
        << ErrorKind::ArgumentNotOptional;
    // GetValue needs both row and column; a third argument is one too many.
    QTest::newRow("GetValue one argument") << dispid::GetValue << method << Args{one} << ErrorKind::ArgumentNotOptional;
    QTest::newRow("GetValue three arguments")
        << dispid::GetValue << method << Args{one, one, one} << ErrorKind::WrongArgumentCount;
    // 1e10 does not fit in a Long row number.
    QTest::newRow("GetSelect row overflow")
        << dispid::GetSelect << method << Args{Variant(1e10)} << ErrorKind::Overflow;
    // Merging 2 rows from row 3 of a 3-row grid reaches row 4.
    QTest::newRow("UniteRC past the last row")
        << dispid::UniteRC << method
        << Args{Variant(std::int32_t(3)), Variant(std::int32_t(3)), Variant(std::int32_t(2))} << ErrorKind::OutOfRange;
    QTest::newRow("SetFont without font")
        << dispid::SetFont << method << Args{one, one, Variant(std::int32_t(5))} << ErrorKind::TypeMismatch;
    QTest::newRow("SetSelect state text")
        << dispid::SetSelect << method << Args{one, Variant("x")} << ErrorKind::TypeMismatch;
    QTest::newRow("HScrollMove count left out")
        << dispid::HScrollMove << method << Args{one} << ErrorKind::ArgumentNotOptional;
    // The longest call that succeeds has nine arguments (see setStyleParameters), so ten is
    // rejected on the count.
    QTest::newRow("SetStyle ten arguments")
        << dispid::SetStyle << method << Args(10, one) << ErrorKind::WrongArgumentCount;
}

void TestTabulonDispatch::invokeErrors()
{
    QFETCH(int, id);
    QFETCH(int, kind);
    QFETCH(Args, args);
    QFETCH(ErrorKind, error);

    LoadedGrid fixture;
    // A new fixture for each row, so a failed call in one row cannot leave state for the next.
    QCOMPARE(errorOf([&] { invoke(fixture.grid, id, InvokeKind(kind), args); }), std::optional(error));
}

// Arguments are converted before anything changes, so a failing call leaves both the cell and the
// change notifications as they were.
void TestTabulonDispatch::failedConversionChangesNothing()
{
    LoadedGrid fixture;
    Tabulon& grid = fixture.grid;
    call(grid, dispid::SetValue, {std::int32_t(1), std::int32_t(1), "old"});
    // The caption cannot convert, so the call fails before the cell is touched.
    QCOMPARE(errorOf([&] {
                 // The fourth argument is the caption; a Null there fails even though the value
                 // "new" is valid.
                 call(grid, dispid::SetValue, {std::int32_t(1), std::int32_t(1), "new", Variant::null()});
             }),
             std::optional(ErrorKind::InvalidUseOfNull));
    QCOMPARE(call(grid, dispid::GetValue, {std::int32_t(1), std::int32_t(1)}).toText(), QStringLiteral("old"));
    // The cell is checked both through dispatch and directly in the table, which still holds
    // "old".
    QCOMPARE(grid.table().caption(1, 1), QStringLiteral("old"));

    fixture.site.changed.clear();
    // -2147483649.0 is one below the smallest Long, so Rows stays 3 and no change is reported.
    QCOMPARE(errorOf([&] { let(grid, dispid::Rows, Variant(-2147483649.0)); }), std::optional(ErrorKind::Overflow));
    QCOMPARE(get(grid, dispid::Rows).toInt32(), 3);
    QVERIFY(fixture.site.changed.isEmpty());
}

// The calls the stock program makes, in its order, by dispatch id only.
void TestTabulonDispatch::programSequence()
{
    LoadedGrid fixture;
    Tabulon& grid = fixture.grid;
    // Cleared so that only this sequence's own assignments are counted.
    fixture.site.changed.clear();

    let(grid, dispid::Cols, std::int32_t(3));
    let(grid, dispid::Rows, std::int32_t(1));
    call(grid, dispid::Refresh);
    const QStringList titles{"品名", "数量", "金额"};
    for (int x = 1; x <= 3; ++x)
        QCOMPARE(call(grid, dispid::SetValue, {std::int32_t(1), std::int32_t(x), titles[x - 1]}).sameAs(true), true);
    QVERIFY(call(grid, dispid::SetRowToHead, {std::int32_t(1), true}).sameAs(true));
    // Column 1 gets width 100, left alignment, column style, visible and not editable; column 2
    // becomes numeric with parameter 9999; column 3 is hidden with head style and numeric
    // parameters 100, 0 and 2.
    QVERIFY(call(grid, dispid::SetStyle,
                 {std::int32_t(1), std::int32_t(100), std::int32_t(Left_Alignment), std::int32_t(CollStyle), true,
                  std::int32_t(NotEdit)})
                .sameAs(false));
    QVERIFY(call(grid, dispid::SetStyle,
                 {std::int32_t(2), std::int32_t(60), std::int32_t(Right_Alignment), std::int32_t(CollStyle), true,
                  std::int32_t(NumericType), std::int32_t(9999)})
                .sameAs(false));
    QVERIFY(call(grid, dispid::SetStyle,
                 {std::int32_t(3), std::int32_t(80), std::int32_t(Center_Alignment), std::int32_t(HeadStyle), false,
                  std::int32_t(NumericType), std::int32_t(100), std::int32_t(0), std::int32_t(2)})
                .sameAs(false));
    let(grid, dispid::Edit, false);
    let(grid, dispid::Rows, std::int32_t(3));
    call(grid, dispid::SetValue, {std::int32_t(2), std::int32_t(1), "螺丝"});
    call(grid, dispid::SetValue, {std::int32_t(2), std::int32_t(2), Variant(12.5)});
    // The fourth argument is a caption, kept apart from the currency value: GetValue returns the
    // value and caption(2, 3) returns the text.
    call(grid, dispid::SetValue, {std::int32_t(2), std::int32_t(3), Variant::currency(1234500), "123.45 元"});
    call(grid, dispid::Refresh);

    QCOMPARE(fixture.site.changed, (QStringList{"Cols", "Rows", "Edit", "Rows"}));
    QCOMPARE(get(grid, dispid::Rows).toInt32(), 3);
    QCOMPARE(get(grid, dispid::Cols).toInt32(), 3);
    QVERIFY(get(grid, dispid::Edit).sameAs(false));
    QVERIFY(call(grid, dispid::GetValue, {std::int32_t(1), std::int32_t(2)}).sameAs(Variant("数量")));
    QVERIFY(call(grid, dispid::GetValue, {std::int32_t(2), std::int32_t(2)}).sameAs(Variant(12.5)));
    QVERIFY(call(grid, dispid::GetValue, {std::int32_t(2), std::int32_t(3)}).sameAs(Variant::currency(1234500)));
    // No caption was given for 12.5, so the table derives the caption "12.5" from the value.
    QCOMPARE(grid.table().caption(2, 2), QStringLiteral("12.5"));
    QCOMPARE(grid.table().caption(2, 3), QStringLiteral("123.45 元"));
    QVERIFY(grid.table().isHeadRow(1));
    QCOMPARE(grid.table().column(1).width, 100);
    QCOMPARE(grid.table().column(2).alignment, std::int32_t(Right_Alignment));
    QCOMPARE(grid.table().column(3).style, std::int32_t(HeadStyle));
    // The false passed as the fifth argument of the third SetStyle hid column 3.
    QCOMPARE(grid.table().column(3).visible, false);
}

// Each row gives the SetStyle arguments, then the expected width, alignment, style, visibility,
// edit type and three type parameters of column 2.
void TestTabulonDispatch::setStyleParameters_data()
{
    QTest::addColumn<Args>("args");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("type");
    QTest::addColumn<Args>("parameters");

    const Variant two = std::int32_t(2);
    const Variant left = Variant::missing();
    const Variant null = Variant::null();
    // Given only the column, SetStyle leaves width 120, alignment 0, style 0, visible true, type 0
    // and Null parameters.
    QTest::newRow("only X") << Args{two} << 120 << 0 << 0 << true << 0 << Args{null, null, null};
    // A Missing argument in the middle keeps that field's default while the arguments after it
    // still apply.
    QTest::newRow("left out in the middle") << Args{two, left, std::int32_t(1), left, false, left, "x"} << 120 << 1 << 0
                                            << false << 0 << Args{"x", null, null};
    // Width 50.5 rounds to 50, ties going to even; the double 2.5 and the Null parameter are
    // stored exactly as given.
    QTest::newRow("all nine")
        << Args{two,          50.5,         std::int32_t(2), std::int32_t(1), true, std::int32_t(DateTimeType),
                "yyyy/MM/dd", Variant(2.5), Variant::null()}
        << 50 << 2 << 1 << true << int(DateTimeType) << Args{"yyyy/MM/dd", Variant(2.5), null};
}

void TestTabulonDispatch::setStyleParameters()
{
    QFETCH(Args, args);
    QFETCH(int, width);
    QFETCH(int, alignment);
    QFETCH(int, style);
    QFETCH(bool, visible);
    QFETCH(int, type);
    QFETCH(Args, parameters);

    LoadedGrid fixture;
    Tabulon& grid = fixture.grid;
    // SetStyle returns false in every row, so its effects are read from column 2 in the table.
    QVERIFY(call(grid, dispid::SetStyle, args).sameAs(false));
    const TabulonColumn& column = grid.table().column(2);
    QCOMPARE(column.width, width);
    QCOMPARE(column.alignment, alignment);
    QCOMPARE(column.style, style);
    QCOMPARE(column.visible, visible);
    QCOMPARE(column.editType, type);
    QVERIFY(column.typeP2.sameAs(parameters[0]));
    QVERIFY(column.typeP3.sameAs(parameters[1]));
    QVERIFY(column.typeP4.sameAs(parameters[2]));
}

void TestTabulonDispatch::methodResults()
{
    LoadedGrid fixture;
    Tabulon& grid = fixture.grid;
    const Variant two = std::int32_t(2);

    // Coordinates round ties to even: 2.5 is row 2, 3.5 is column 4 (out of range).
    QVERIFY(call(grid, dispid::SetValue, {Variant(2.5), Variant(1.5), "a"}).sameAs(true));
    // Column 1.5 also rounds to 2, so the write above landed in cell (2, 2).
    QVERIFY(call(grid, dispid::GetValue, {two, two}).sameAs(Variant("a")));
    // Writing outside the table returns false instead of raising an error.
    QVERIFY(call(grid, dispid::SetValue, {two, Variant(3.5), "b"}).sameAs(false));
    // Row 0 and column 4 lie outside the 1-based 3 × 3 table and read Null; cell (1, 1) is inside
    // but unset and reads Empty.
    QVERIFY(call(grid, dispid::GetValue, {std::int32_t(0), std::int32_t(1)}).isNull());
    QVERIFY(call(grid, dispid::GetValue, {std::int32_t(1), std::int32_t(4)}).isNull());
    QVERIFY(call(grid, dispid::GetValue, {std::int32_t(1), std::int32_t(1)}).isEmpty());

    // SetCheckState returns false although the state took; GetCheckState reports True, whose Long
    // value is -1.
    QVERIFY(call(grid, dispid::SetCheckState, {two, true}).sameAs(false));
    QVERIFY(call(grid, dispid::GetCheckState, {two}).sameAs(true));
    QCOMPARE(call(grid, dispid::GetCheckState, {two}).toInt32(), -1);
    // SetSelect returns true for an existing row and false for row 4, and SetRowToHead refuses row
    // 0.
    QVERIFY(call(grid, dispid::SetSelect, {std::int32_t(3), true}).sameAs(true));
    QVERIFY(call(grid, dispid::GetSelect, {std::int32_t(3)}).sameAs(true));
    QVERIFY(call(grid, dispid::SetSelect, {std::int32_t(4), true}).sameAs(false));
    QVERIFY(call(grid, dispid::SetRowToHead, {std::int32_t(0), true}).sameAs(false));

    // Left-out counts of UniteRC are 1: nothing marked.
    QVERIFY(call(grid, dispid::UniteRC, {two, two}).sameAs(false));
    QVERIFY(!grid.table().isColMerged(2, 2) && !grid.table().isRowMerged(2, 2));
    // The row count stays 1 because it is Missing, and the column count 2 merges (2, 2) with (2,
    // 3): the span is kept on the first cell and the merged flag on the second.
    QVERIFY(call(grid, dispid::UniteRC, {two, two, Variant::missing(), two}).sameAs(false));
    QCOMPARE(grid.table().colSpan(2, 2), 2);
    QVERIFY(grid.table().isColMerged(2, 3));

    platform::Font font;
    font.bold = true;
    // Setting only a font creates the cell's format, which also gets the fore and back colours
    // checked below.
    QVERIFY(call(grid, dispid::SetFont, {two, two, font}).sameAs(true));
    const auto format = grid.table().cellFormat(2, 2);
    QVERIFY(format.has_value());
    QCOMPARE(format->font, font);
    QCOMPARE(format->foreColor, static_cast<std::int32_t>(0x8000000D));
    QCOMPARE(format->backColor, static_cast<std::int32_t>(0x80000005));

    // SetEdit returns false and Refresh returns Empty.
    QVERIFY(call(grid, dispid::SetEdit, {std::int32_t(NotEdit)}).sameAs(false));
    QVERIFY(call(grid, dispid::Refresh).isEmpty());

    // Clear removes all rows and columns, after which any cell reads Null.
    call(grid, dispid::Clear);
    QCOMPARE(get(grid, dispid::Rows).toInt32(), 0);
    QCOMPARE(get(grid, dispid::Cols).toInt32(), 0);
    QVERIFY(call(grid, dispid::GetValue, {two, two}).isNull());
}

void TestTabulonDispatch::eventsReadBackByReferenceArguments()
{
    LoadedGrid fixture;
    Tabulon& grid = fixture.grid;
    RecordingSink sink;
    grid.Advise(&sink);
    // Each case writes into an argument that the grid reads back once the handler returns.
    sink.answer = [](platform::DispId id, std::vector<Variant>& args) {
        switch (id) {
        // RowChange's second argument is the answer: true only for row 3, and raiseRowChange
        // returns it.
        case eventid::RowChange: args[1] = args[0].toInt32() == 3; break;
        case eventid::EditComboBox: args[2] = QStringList{"甲", "乙"}; break;
        case eventid::ButtonClick: args[2] = args[2].toText() + "!"; break;
        case eventid::ComboClick: args[3] = Variant("True"); break;
        default: break;
        }
    };

    // Six events are raised in all: two RowChange, then EditComboBox, ButtonClick, ComboClick and
    // ShowMenu, which the indexes below follow.
    QCOMPARE(grid.raiseRowChange(2), false);
    QCOMPARE(grid.raiseRowChange(3), true);
    QStringList list;
    grid.raiseEditComboBox(2, 1, list);
    QCOMPARE(list, (QStringList{"甲", "乙"}));
    Variant text("abc");
    grid.raiseButtonClick(2, 3, text);
    QVERIFY(text.sameAs(Variant("abc!")));
    // The handler writes the text "True", and the grid converts it to Boolean when reading it
    // back.
    QCOMPARE(grid.raiseComboClick(2, 1, Variant(std::int16_t(1))), true);
    grid.raiseShowMenu(10, 20);

    QCOMPARE(sink.received.size(), std::size_t(6));
    QCOMPARE(sink.received[0].first, eventid::RowChange);
    QVERIFY(sink.received[0].second[0].sameAs(Variant(std::int32_t(2))));
    // received holds the arguments as sent, so the second argument is still false even after the
    // handler wrote into it.
    QVERIFY(sink.received[0].second[1].sameAs(Variant(false)));
    QCOMPARE(sink.received[2].first, eventid::EditComboBox);
    QVERIFY(sink.received[2].second[0].sameAs(Variant(std::int32_t(2))));
    QVERIFY(sink.received[2].second[1].sameAs(Variant(std::int32_t(1))));
    QCOMPARE(sink.received[4].first, eventid::ComboClick);
    // The third ComboClick argument keeps its 16-bit type on the way to the sink.
    QVERIFY(sink.received[4].second[2].sameAs(Variant(std::int16_t(1))));
    QCOMPARE(sink.received[5].first, eventid::ShowMenu);
    QVERIFY(sink.received[5].second[0].sameAs(Variant(std::int32_t(10))));
    QVERIFY(sink.received[5].second[1].sameAs(Variant(std::int32_t(20))));
}

QTEST_MAIN(TestTabulonDispatch)
#include "tst_tabulondispatch.moc"
