/*
 * Checks the picture button's behaviour apart from mouse input: its default pictures and artwork,
 * how the control sizes itself to its Picture, which picture a property change or the enabled
 * state brings on screen, how Save and Load use the property bag, and how Invoke dispatches
 * properties by id and reports errors. Most tests build a ButtonForm so the button is shown on an
 * active form with a recording host. The save and load tests use bare buttons, because they look
 * only at properties and the bag.
 */
#include "buttonfixture.h"

#include "controls/picturebutton/picturebuttonart.h"

using platform::ErrorKind;
using platform::InvokeKind;
using platform::PicturePtr;
using platform::PropertyBag;
using platform::Variant;
using tabulon::ButtonArt;
using tabulon::PictureButton;
namespace dispid = tabulon::picturebutton::dispid;

// Each private slot is one Qt Test case; a slot with a _data partner runs once for each row that
// partner adds, and reads the row's columns with QFETCH.
class PictureButtonTest : public QObject {
    Q_OBJECT

private slots:
    void newButtonHoldsTheDefaults();
    void defaultArtwork();
    void controlTakesTheSizeOfItsPicture();
    void settingAPicture_data();
    void settingAPicture();
    void enabledChoosesThePicture();
    void saveWritesInItsOrder();
    void saveAndLoadRoundTrip();
    void loadLeavesTheShownPicture();
    void initNewRestoresTheDefaults();
    void dispatch_data();
    void dispatch();
    void dispatchErrors();
};

void PictureButtonTest::newButtonHoldsTheDefaults()
{
    ButtonForm f;
    PictureButton& b = *f.button;
    // A new button takes the 15 by 18 size of the Normal artwork, and its picture box fills it
    // from the origin.
    QCOMPARE(b.size(), QSize(15, 18));
    QCOMPARE(b.pictureBox()->geometry(), QRect(0, 0, 15, 18));
    QCOMPARE(b.shownPicture(), b.Picture());
    QCOMPARE(b.Picture()->image, tabulon::buttonArt(ButtonArt::Normal));

    // Pairs each other picture property with the artwork it should start with: the mouse-move
    // pictures repeat the normal and focus faces, and both mouse-down pictures use the pressed
    // face.
    const std::pair<PicturePtr, ButtonArt> roles[] = {
        {b.MouseMovePicture(), ButtonArt::Normal},       {b.FocusPicture(), ButtonArt::Focus},
        {b.MouseMoveFocusPicture(), ButtonArt::Focus},   {b.MouseDownPicture(), ButtonArt::Pressed},
        {b.MouseDownFocusPicture(), ButtonArt::Pressed}, {b.FalsePicture(), ButtonArt::Disabled},
    };
    for (const auto& [picture, art] : roles) {
        // QVERIFY comes first so that a null picture fails here instead of being dereferenced on
        // the next line.
        QVERIFY(picture);
        QCOMPARE(picture->image, tabulon::buttonArt(art));
        // Every property holds its own picture object, as every holder box does.
        QVERIFY(picture != b.Picture());
    }
    QVERIFY(!b.AutoMouseDown());
    QVERIFY(b.Enabled());
    // The default RectStr text, which InitNew also restores in initNewRestoresTheDefaults.
    QCOMPARE(b.RectStr(), QStringLiteral("#1;0,0;88,33;11,11"));
    // No press and no repeat is under way before any input.
    QVERIFY(!b.repeating());
    QVERIFY(!b.pressed());
}

void PictureButtonTest::defaultArtwork()
{
    // Only colours relative to each other and to fixed thresholds are checked, so small changes in
    // shading still pass.
    const QImage normal = tabulon::buttonArt(ButtonArt::Normal);
    const QImage focus = tabulon::buttonArt(ButtonArt::Focus);
    const QImage pressed = tabulon::buttonArt(ButtonArt::Pressed);
    const QImage disabled = tabulon::buttonArt(ButtonArt::Disabled);
    for (const QImage& image : {normal, focus, pressed, disabled}) {
        QCOMPARE(image.size(), QSize(15, 18));
        // With no alpha channel, each artwork is fully opaque.
        QVERIFY(!image.hasAlphaChannel());
    }
    // A face point left of the arrow and the arrow's tip row and top row.
    const QPoint face(3, 4);
    const QPoint arrow(7, 8);
    const QColor normalFace = normal.pixelColor(face);
    // QColor lightness runs from 0 to 255, so the thresholds 160 and 80 split a light face from a
    // dark arrow with room to spare.
    QVERIFY2(normalFace.blue() > normalFace.red() && normalFace.lightness() > 160, "light blue-grey face");
    QVERIFY(normal.pixelColor(arrow).lightness() < 80);
    QVERIFY(normal.pixelColor(QPoint(7, 11)).lightness() < 80);  // the arrow's point
    QVERIFY(normal.pixelColor(QPoint(3, 11)).lightness() > 160); // beside the point: face
    // Focus lightens the face and pressed darkens it, each measured against the normal face at the
    // same point.
    QVERIFY(focus.pixelColor(face).lightness() > normalFace.lightness());
    QVERIFY(pressed.pixelColor(face).lightness() < normalFace.lightness());
    // A saturation of zero means the disabled face is pure grey, and its arrow is drawn lighter
    // than the normal arrow.
    QCOMPARE(disabled.pixelColor(face).saturation(), 0);
    QVERIFY(disabled.pixelColor(arrow).lightness() > normal.pixelColor(arrow).lightness());
}

void PictureButtonTest::controlTakesTheSizeOfItsPicture()
{
    ButtonForm f;
    PictureButton& b = *f.button;
    b.setPicture(solidPicture(Qt::red, QSize(30, 40)));
    // Not before the next resize or show.
    QCOMPARE(b.size(), QSize(15, 18));
    // baseSize already holds the new picture's size, and the next resize snaps to it.
    QCOMPARE(b.baseSize(), QSize(30, 40));
    // The requested 100 by 5 is replaced by the picture's 30 by 40, and the picture box is set to
    // cover the whole control.
    b.resize(100, 5);
    QCOMPARE(b.size(), QSize(30, 40));
    QCOMPARE(b.pictureBox()->geometry(), QRect(0, 0, 30, 40));

    // While the button is hidden, a new 20 by 12 picture does not change the size; showing the
    // button applies it, and sizeHint reports the same size so layouts agree.
    b.hide();
    b.setPicture(solidPicture(Qt::red, QSize(20, 12)));
    b.show();
    QCOMPARE(b.size(), QSize(20, 12));
    QCOMPARE(b.sizeHint(), QSize(20, 12));

    // A picture without an image leaves the size as it was.
    b.setPicture(std::make_shared<const platform::Picture>());
    // The resize to 50 by 50 snaps back to the 20 by 12 of the previous picture, because the empty
    // picture gives no size to take.
    b.resize(50, 50);
    QCOMPARE(b.size(), QSize(20, 12));
}

void PictureButtonTest::settingAPicture_data()
{
    // id is the dispatch id of a picture property, focused says whether the button takes focus
    // first, and shown names the property expected on screen afterwards, or old when the shown
    // picture must stay the same object.
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Picture") << dispid::Picture << false << "Picture";
    QTest::newRow("Picture with focus") << dispid::Picture << true << "FocusPicture";
    // Even FocusPicture set while the button has focus leaves the old picture on screen.
    QTest::newRow("FocusPicture") << dispid::FocusPicture << true << "old";
    QTest::newRow("FalsePicture") << dispid::FalsePicture << false << "old";
    QTest::newRow("MouseMovePicture") << dispid::MouseMovePicture << false << "old";
    QTest::newRow("MouseMoveFocusPicture") << dispid::MouseMoveFocusPicture << true << "old";
    QTest::newRow("MouseDownPicture") << dispid::MouseDownPicture << true << "old";
    QTest::newRow("MouseDownFocusPicture") << dispid::MouseDownFocusPicture << false << "old";
}

// Setting Picture shows it (or FocusPicture with the focus); the others are only kept.
// Each is marked changed and read back.
void PictureButtonTest::settingAPicture()
{
    QFETCH(int, id);
    QFETCH(bool, focused);
    QFETCH(QString, shown);

    ButtonForm f;
    PictureButton& b = *f.button;
    if (focused)
        b.setFocus();
    // The shown picture is taken before the set, so the old rows can check it by identity.
    const PicturePtr old = b.shownPicture();
    const PicturePtr fresh = solidPicture(Qt::red);
    // Clears earlier notices so that only the set's own notice is compared.
    f.host.changed.clear();
    std::vector<Variant> args{Variant(fresh)};
    // Pictures are assigned with PropertySet; dispatchErrors shows that a PropertyLet on Picture
    // is refused. The read-back must return the very same pointer.
    b.Invoke(id, InvokeKind::PropertySet, args);
    std::vector<Variant> none;
    QCOMPARE(b.Invoke(id, InvokeKind::PropertyGet, none).toPicture(), fresh);
    // The expected notice is the row tag up to its first space, so the row "Picture with focus"
    // expects the single name Picture.
    QCOMPARE(f.host.changed, QStringList{QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0)});
    if (shown == u"old")
        QCOMPARE(b.shownPicture(), old);
    else
        QCOMPARE(shownRole(b), shown);
}

void PictureButtonTest::enabledChoosesThePicture()
{
    ButtonForm f;
    PictureButton& b = *f.button;
    giveDistinctPictures(b);
    f.host.changed.clear();
    // setEnabledState changes both the Enabled property and the widget's own enabled flag, and
    // brings FalsePicture on screen.
    b.setEnabledState(false);
    QVERIFY(!b.Enabled());
    QVERIFY(!b.isEnabled());
    QCOMPARE(shownRole(b), "FalsePicture");
    b.setEnabledState(true);
    QCOMPARE(shownRole(b), "Picture");
    // Enabling a button that is already enabled still chooses the picture again, now FocusPicture
    // because the button has focus, and still raises an Enabled notice, which makes three notices
    // in all.
    b.setFocus();
    b.setEnabledState(true);
    QCOMPARE(shownRole(b), "FocusPicture");
    QCOMPARE(f.host.changed, (QStringList{"Enabled", "Enabled", "Enabled"}));

    // The button's own state, not its parent's.
    f.form.setEnabled(false);
    QVERIFY(b.Enabled());
    f.form.setEnabled(true);
}

void PictureButtonTest::saveWritesInItsOrder()
{
    // No form is needed here, because the test looks only at the bag.
    PictureButton b;
    b.setAutoMouseDown(true);
    b.setEnabledState(false);
    b.setRectStr(QStringLiteral("#2;0,0;20,20"));
    PropertyBag bag;
    b.Save(bag);
    // The order is fixed: the four mouse pictures, then Picture, FocusPicture and FalsePicture,
    // then the three plain properties.
    QCOMPARE(bag.names(),
             (QStringList{"MouseMovePicture", "MouseMoveFocusPicture", "MouseDownPicture", "MouseDownFocusPicture",
                          "Picture", "FocusPicture", "FalsePicture", "AutoMouseDown", "Enabled", "RectStr"}));

    // Defaults are left out: pictures default to none, so only they remain.
    PictureButton fresh;
    PropertyBag defaults;
    fresh.Save(defaults);
    QCOMPARE(defaults.names(), (QStringList{"MouseMovePicture", "MouseMoveFocusPicture", "MouseDownPicture",
                                            "MouseDownFocusPicture", "Picture", "FocusPicture", "FalsePicture"}));
}

void PictureButtonTest::saveAndLoadRoundTrip()
{
    // source ends with seven distinct pictures, with Picture replaced by a 24 by 24 one, and every
    // plain property set away from its default, so each value has to pass through the bag.
    PictureButton source;
    giveDistinctPictures(source);
    source.setPicture(solidPicture(Qt::darkRed, QSize(24, 24)));
    source.setAutoMouseDown(true);
    source.setEnabledState(false);
    source.setRectStr(QStringLiteral("#3;0,0;20,0;10,15"));
    PropertyBag bag;
    source.Save(bag);

    QWidget form;
    PictureButton target(&form);
    // QCOMPARE on the shared pointers checks that the same picture objects that were written are
    // read back.
    target.Load(bag);
    QCOMPARE(target.Picture(), source.Picture());
    QCOMPARE(target.FocusPicture(), source.FocusPicture());
    QCOMPARE(target.FalsePicture(), source.FalsePicture());
    QCOMPARE(target.MouseMovePicture(), source.MouseMovePicture());
    QCOMPARE(target.MouseMoveFocusPicture(), source.MouseMoveFocusPicture());
    QCOMPARE(target.MouseDownPicture(), source.MouseDownPicture());
    QCOMPARE(target.MouseDownFocusPicture(), source.MouseDownFocusPicture());
    QVERIFY(target.AutoMouseDown());
    QVERIFY(!target.Enabled());
    QCOMPARE(target.RectStr(), QStringLiteral("#3;0,0;20,0;10,15"));
    // Load sets baseSize from the loaded Picture, but the size waits for the show below, as in
    // controlTakesTheSizeOfItsPicture.
    QCOMPARE(target.baseSize(), QSize(24, 24));

    // Shown, a button loaded disabled is drawn disabled, at its picture's size.
    form.show();
    QCOMPARE(target.size(), QSize(24, 24));
    QCOMPARE(shownRole(target), "FalsePicture");

    // Saved again, the same values in the same order.
    PropertyBag again;
    target.Save(again);
    // Load restored the same non-default values, so the second Save writes the same ten names.
    QCOMPARE(again.names(), bag.names());
}

void PictureButtonTest::loadLeavesTheShownPicture()
{
    PictureButton b;
    // The shown picture is the default Normal artwork; Load changes the properties, but the test
    // expects this picture to stay on screen.
    const PicturePtr shown = b.shownPicture();
    PropertyBag bag;
    // The bag holds only Picture and Enabled.
    bag.WriteProperty(QStringLiteral("Picture"), Variant(solidPicture(Qt::red)), Variant(PicturePtr()));
    bag.WriteProperty(QStringLiteral("Enabled"), Variant(false), Variant(true));
    b.Load(bag);
    QCOMPARE(b.shownPicture(), shown);
    QVERIFY(!b.Enabled());
    // What the bag does not hold is none, as it was saved.
    QVERIFY(!b.FocusPicture());
    // RectStr, which the bag does not hold, comes back as its default text rather than as none.
    QCOMPARE(b.RectStr(), QStringLiteral("#1;0,0;88,33;11,11"));
}

void PictureButtonTest::initNewRestoresTheDefaults()
{
    PictureButton b;
    PropertyBag empty;
    // Loading an empty bag leaves Picture as none, so InitNew below has a default to put back.
    b.Load(empty);
    QVERIFY(!b.Picture());
    b.setAutoMouseDown(true);
    // An empty RectStr is another value that InitNew must restore.
    b.setRectStr(QString());
    b.InitNew();
    QVERIFY(!b.AutoMouseDown());
    QCOMPARE(b.RectStr(), QStringLiteral("#1;0,0;88,33;11,11"));
    // Three pictures sample the normal, focus and disabled faces of the restored artwork.
    QCOMPARE(b.Picture()->image, tabulon::buttonArt(ButtonArt::Normal));
    QCOMPARE(b.MouseMoveFocusPicture()->image, tabulon::buttonArt(ButtonArt::Focus));
    QCOMPARE(b.FalsePicture()->image, tabulon::buttonArt(ButtonArt::Disabled));
}

void PictureButtonTest::dispatch_data()
{
    // value is passed with PropertyLet, and readBack is what PropertyGet must return, compared
    // with sameAs.
    QTest::addColumn<int>("id");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<Variant>("readBack");

    // A 32-bit -1 sets AutoMouseDown and reads back as the boolean true.
    QTest::newRow("AutoMouseDown") << dispid::AutoMouseDown << Variant(std::int32_t(-1)) << Variant(true);
    QTest::newRow("Enabled") << dispid::Enabled << Variant(false) << Variant(false);
    QTest::newRow("RectStr") << dispid::RectStr << Variant("#2;0,0;9,9") << Variant("#2;0,0;9,9");
    // A number given to RectStr is kept as text, so 5 reads back as "5".
    QTest::newRow("RectStr from a number") << dispid::RectStr << Variant(std::int32_t(5)) << Variant("5");
}

void PictureButtonTest::dispatch()
{
    QFETCH(int, id);
    QFETCH(Variant, value);
    QFETCH(Variant, readBack);

    ButtonForm f;
    f.host.changed.clear();
    std::vector<Variant> args{value};
    // A PropertyLet returns an empty Variant.
    QVERIFY(f.button->Invoke(id, InvokeKind::PropertyLet, args).isEmpty());
    std::vector<Variant> none;
    const Variant got = f.button->Invoke(id, InvokeKind::PropertyGet, none);
    QVERIFY2(got.sameAs(readBack), qPrintable(got.toText()));
    // The notice names the property, taken from the row tag as in settingAPicture.
    QCOMPARE(f.host.changed, QStringList{QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0)});
}

void PictureButtonTest::dispatchErrors()
{
    PictureButton b;
    std::vector<Variant> none;
    std::vector<Variant> one{Variant(true)};
    std::vector<Variant> text{Variant("x")};
    std::vector<Variant> null{Variant::null()};
    // Each call is expected to throw; errorOf catches the error and returns its kind. 0x12345 is
    // an id for which the test expects no member.
    QCOMPARE(errorOf([&] { b.Invoke(0x12345, InvokeKind::PropertyGet, none); }), ErrorKind::MemberNotFound);
    // Picture accepts only PropertySet, so a PropertyLet on it reports no such member.
    QCOMPARE(errorOf([&] { b.Invoke(dispid::Picture, InvokeKind::PropertyLet, one); }), ErrorKind::MemberNotFound);
    // ShowRECT is a method: reading it as a property is not found, and calling it with one
    // argument is a count error.
    QCOMPARE(errorOf([&] { b.Invoke(dispid::ShowRECT, InvokeKind::PropertyGet, none); }), ErrorKind::MemberNotFound);
    QCOMPARE(errorOf([&] { b.Invoke(dispid::ShowRECT, InvokeKind::Method, one); }), ErrorKind::WrongArgumentCount);
    // Text given where a picture is wanted is a type mismatch, and a null given to AutoMouseDown
    // has its own error kind.
    QCOMPARE(errorOf([&] { b.Invoke(dispid::Picture, InvokeKind::PropertySet, text); }), ErrorKind::TypeMismatch);
    QCOMPARE(errorOf([&] { b.Invoke(dispid::AutoMouseDown, InvokeKind::PropertyLet, null); }),
             ErrorKind::InvalidUseOfNull);
    // A let with no argument reports that the value is not optional.
    QCOMPARE(errorOf([&] { b.Invoke(dispid::RectStr, InvokeKind::PropertyLet, none); }),
             ErrorKind::ArgumentNotOptional);
    // None of the failed calls changed AutoMouseDown, and ShowRECT called with no arguments
    // succeeds and returns empty.
    QVERIFY(!b.AutoMouseDown());
    QVERIFY(b.Invoke(dispid::ShowRECT, InvokeKind::Method, none).isEmpty());
}

QTEST_MAIN(PictureButtonTest)
#include "tst_picturebutton.moc"
