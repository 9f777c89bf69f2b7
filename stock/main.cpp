/*
 * Sets the locale and the application font before Form1 is built, so its widgets get that font,
 * then runs the event loop.
 */
#include "platform/locale.h"
#include "stock/mainwindow/form1.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::installChineseLocale();
    QApplication::setFont(QFont(QStringLiteral("宋体"), 9));
    stock::Form1 form;
    form.show();
    return app.exec();
}
