/*
 * Checks how PictureButton turns the shape text given to setRectStr into its widget mask. Each
 * case builds a fresh ShapedButton, a 40 × 40 button shown on a form, sets a text and probes
 * mask() with points that must fall inside or outside. The data-driven slots pair a text with its
 * expected points, or with whether a malformed text keeps the previous shape. The last two slots
 * cover the shape applied when a ButtonForm is shown, and how ShowRECT applies the mask again
 * after the button's size changes.
 */
#include "buttonfixture.h"

using tabulon::PictureButton;

class PictureButtonShapeTest : public QObject {
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void malformedTexts_data();
    void malformedTexts();
    void defaultShapeAppliedWhenShown();
    void showRectFollowsTheSize();
};

namespace {

// A shown 40 × 40 button on a form.
struct ShapedButton {
    // The form is shown after the picture is set. The size check stops the whole run if the button
    // did not take the 40 × 40 size, because every expected point and whole() assume that size.
    ShapedButton()
    {
        form.resize(100, 100);
        button.setPicture(solidPicture(Qt::white, QSize(40, 40)));
        form.show();
        if (button.size() != QSize(40, 40))
            qFatal("the button did not take its picture's size");
    }
    QWidget form;
    // Declared after the form, so it is destroyed before its parent.
    PictureButton button{&form};
};

// The mask expected when no shape applies: the button's full 40 × 40 rectangle.
QRegion whole()
{
    return QRegion(0, 0, 40, 40);
}

} // namespace

void PictureButtonShapeTest::shapes_data()
{
    QTest::addColumn<QString>("rectStr");
    QTest::addColumn<QList<QPoint>>("in");
    QTest::addColumn<QList<QPoint>>("out");

    // The circle inside the box 0,0–20,20. Its middle and points near its left and bottom edges
    // are in; the box's corners and anything past x 20 are out.
    QTest::newRow("#2 circle") << "#2;0,0;20,20" << QList<QPoint>{{10, 10}, {1, 10}, {10, 18}}
                               << QList<QPoint>{{0, 0}, {19, 0}, {0, 19}, {19, 19}, {25, 10}};
    QTest::newRow("#2 corners either way round")
        << "#2;20,20;0,0" << QList<QPoint>{{10, 10}} << QList<QPoint>{{0, 0}, {19, 19}};
    QTest::newRow("#3 triangle") << "#3;0,0;20,0;10,15" << QList<QPoint>{{10, 2}, {10, 12}, {3, 2}}
                                 << QList<QPoint>{{2, 12}, {18, 12}, {10, 17}, {25, 2}};
    // A rounded 30 × 30 rectangle. Point 2,2 still lies inside the rounded corner, while 0,0 and
    // the other three corners are cut; 29,15 is in and 31,15, past the right edge, is out.
    QTest::newRow("#1 rounded rectangle")
        << "#1;0,0;30,30;10,10" << QList<QPoint>{{15, 15}, {0, 15}, {15, 0}, {29, 15}, {2, 2}}
        << QList<QPoint>{{0, 0}, {29, 0}, {0, 29}, {29, 29}, {31, 15}};
    // Only the whole part counts. 0.9 becomes 0 and 20.99 becomes 20, so the circle spans 0..20
    // and 21,10 falls outside.
    QTest::newRow("whole part of the numbers")
        << "#2;0.9,0.9;20.99,20.5" << QList<QPoint>{{10, 10}} << QList<QPoint>{{0, 0}, {21, 10}};
    // Blanks around the numbers and commas are accepted.
    QTest::newRow("numbers with blanks") << "#2; 0 , 0 ;20 ,20" << QList<QPoint>{{10, 10}} << QList<QPoint>{{0, 0}};
    // A pentagram: its middle is wound twice, inside by the winding rule (not by
    // odd-even).
    QTest::newRow("#3 winding fill") << "#3;20,0;32,38;1,14;39,14;8,38" << QList<QPoint>{{20, 20}, {20, 5}}
                                     << QList<QPoint>{{2, 30}, {38, 30}};
}

void PictureButtonShapeTest::shapes()
{
    QFETCH(QString, rectStr);
    QFETCH(QList<QPoint>, in);
    QFETCH(QList<QPoint>, out);

    ShapedButton s;
    // The mask is read right after setRectStr, so the shape takes effect without a ShowRECT call.
    s.button.setRectStr(rectStr);
    const QRegion mask = s.button.mask();
    for (QPoint p : in)
        QVERIFY2(mask.contains(p), qPrintable(QStringLiteral("%1,%2 should be in").arg(p.x()).arg(p.y())));
    for (QPoint p : out)
        QVERIFY2(!mask.contains(p), qPrintable(QStringLiteral("%1,%2 should be out").arg(p.x()).arg(p.y())));
}

void PictureButtonShapeTest::malformedTexts_data()
{
    QTest::addColumn<QString>("rectStr");
    QTest::addColumn<bool>("keepsShape"); // else the whole rectangle

    // As the rows show, a text whose point count does not fit its code, or that has fewer than
    // three fields, keeps the previous shape. An unreadable point, an empty last field, an empty
    // text, an unknown code with four fields or a blank after the code gives the whole rectangle.
    QTest::newRow("#1 with two points") << "#1;0,0;20,20" << true;
    QTest::newRow("fewer than three fields") << "#1;0,0" << true;
    QTest::newRow("unknown code, two fields") << "#0;0,0" << true;
    QTest::newRow("#2 with three points") << "#2;0,0;20,20;5,5" << true;
    QTest::newRow("#3 with two points") << "#3;0,0;20,0" << true;
    QTest::newRow("letter in a point") << "#1;a,0;5,5;2,2" << false;
    QTest::newRow("point of three numbers") << "#2;0,0;20,20,5" << false;
    QTest::newRow("point of one number") << "#2;0;20,20" << false;
    QTest::newRow("empty last field") << "#3;0,0;20,0;10,15;" << false;
    QTest::newRow("empty text") << "" << false;
    QTest::newRow("unknown code") << "#0;0,0;88,33;11,11" << false;
    QTest::newRow("code with a blank") << "#2 ;0,0;20,20" << false;
}

// From a circle: some texts leave it, the others give the whole rectangle.
void PictureButtonShapeTest::malformedTexts()
{
    QFETCH(QString, rectStr);
    QFETCH(bool, keepsShape);

    ShapedButton s;
    s.button.setRectStr(QStringLiteral("#2;0,0;20,20"));
    const QRegion circle = s.button.mask();
    // If the circle equalled the whole rectangle, the keepsShape rows could not be told apart from
    // the others.
    QVERIFY(circle != whole());
    s.button.setRectStr(rectStr);
    QCOMPARE(s.button.mask(), keepsShape ? circle : whole());
    // In every case the text itself is stored unchanged and read back by RectStr.
    QCOMPARE(s.button.RectStr(), rectStr);
}

void PictureButtonShapeTest::defaultShapeAppliedWhenShown()
{
    // "#1;0,0;88,33;11,11" on a 15 × 18 button: only its top-left corner is rounded.
    ButtonForm f;
    const QRegion mask = f.button->mask();
    QVERIFY(!mask.contains(QPoint(0, 0)));
    QVERIFY(mask.contains(QPoint(5, 5)));
    QVERIFY(mask.contains(QPoint(14, 0)));
    QVERIFY(mask.contains(QPoint(14, 17)));
    QVERIFY(mask.contains(QPoint(0, 17)));
    // The pointer over the cut corner is over the form, not the button.
    QCOMPARE(f.form.childAt(f.onButton(QPoint(0, 0))), static_cast<QWidget*>(nullptr));
    // Inside the shape the hit lands on the button's picture box child, not on the button widget
    // itself.
    QCOMPARE(f.form.childAt(f.onButton(QPoint(5, 5))), f.button->pictureBox());
}

void PictureButtonShapeTest::showRectFollowsTheSize()
{
    ShapedButton s;
    // An empty text gives the whole rectangle.
    s.button.setRectStr(QString());
    QCOMPARE(s.button.mask(), whole());
    s.button.setPicture(solidPicture(Qt::white, QSize(60, 30)));
    // Neither the new picture nor the resize applies the mask again.
    s.button.resize(1, 1);
    // Applied again by ShowRECT, the whole rectangle is the new size.
    QCOMPARE(s.button.mask(), whole());
    s.button.ShowRECT();
    QCOMPARE(s.button.mask(), QRegion(0, 0, 60, 30));

    // A shape that covers nothing hides the whole window rather than removing the mask.
    s.button.setRectStr(QStringLiteral("#2;5,5;5,5"));
    // A circle whose two corners coincide covers nothing. The mask is still not empty, but all of
    // it lies outside the 60 × 30 button.
    QVERIFY(!s.button.mask().isEmpty());
    QCOMPARE(s.button.mask().intersected(QRegion(0, 0, 60, 30)), QRegion());
}

QTEST_MAIN(PictureButtonShapeTest)
#include "tst_picturebuttonshape.moc"
