// The Tabulon gallery: every in-place editor of the grid on one window, with a log of the
// events the grid raises (also on standard output, so a script can follow them).
#include "examples/tabulon-gallery/gallerywindow.h"
#include "platform/locale.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::installChineseLocale();
    QApplication::setFont(QFont(QStringLiteral("宋体"), 9));
    gallery::GalleryWindow window;
    window.show();
    return app.exec();
}
