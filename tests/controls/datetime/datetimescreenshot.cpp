// Shows a date/time field with its calendar open on a real display and saves a picture of
// the whole screen, to look at the month as a user sees it:
//   xvfb-run -a -s "-screen 0 1280x800x24" datetime_screenshot out.png "2009-02-18 14:30:00"
#include "controls/datetime/calendarpopup.h"
#include "controls/datetime/timetext.h"
#include "controls/picturebutton/picturebutton.h"
#include "platform/locale.h"
#include "tests/support/scriptedresponder.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::installChineseLocale();
    QApplication::setFont(QFont(QStringLiteral("宋体"), 9));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("datetime.png");
    const QString value = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("2009-02-18 14:30:00");

    QWidget form;
    form.setWindowTitle(QStringLiteral("日期"));
    form.setGeometry(40, 40, 320, 240);
    auto* label = new QLabel(QStringLiteral("日期："), &form);
    label->setGeometry(16, 24, 40, 22);
    auto* field = new tabulon::TimeText(&form);
    field->setGeometry(60, 24, 180, 22);
    field->setValue(value);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the form was not shown\n");
        return 1;
    }

    bool saved = false;
    whenModalShown(
        [&](QWidget* calendar) {
            // Time for the window system to paint the pop-up before the screen is read.
            QTimer::singleShot(500, calendar, [&saved, &out, calendar] {
                saved = QGuiApplication::primaryScreen()->grabWindow(0).save(out);
                calendar->close();
            });
        },
        10000);
    QTest::mouseClick(field->dropDownButton()->pictureBox(), Qt::LeftButton);
    if (!saved) {
        std::fprintf(stderr, "no picture saved to %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
