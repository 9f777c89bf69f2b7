#pragma once

#include "../grid/tabulonfixture.h"

#include "controls/picturebutton/picturebutton.h"

#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <memory>

// A picture of `size` filled with one colour.
inline platform::PicturePtr solidPicture(QColor colour, QSize size = QSize(15, 18))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return std::make_shared<const platform::Picture>(platform::Picture{image});
}

// Gives each of the seven picture properties its own picture, so that the picture shown
// tells which property it came from.
inline void giveDistinctPictures(tabulon::PictureButton& button)
{
    button.setPicture(solidPicture(Qt::white));
    button.setFocusPicture(solidPicture(Qt::yellow));
    button.setFalsePicture(solidPicture(Qt::gray));
    button.setMouseMovePicture(solidPicture(Qt::cyan));
    button.setMouseMoveFocusPicture(solidPicture(Qt::green));
    button.setMouseDownPicture(solidPicture(Qt::blue));
    button.setMouseDownFocusPicture(solidPicture(Qt::magenta));
}

// The name of the picture property whose picture is shown, "none" when no property
// holds it.
inline QString shownRole(const tabulon::PictureButton& button)
{
    const platform::PicturePtr shown = button.shownPicture();
    const std::pair<const char*, platform::PicturePtr> roles[] = {
        {"Picture", button.Picture()},
        {"FocusPicture", button.FocusPicture()},
        {"FalsePicture", button.FalsePicture()},
        {"MouseMovePicture", button.MouseMovePicture()},
        {"MouseMoveFocusPicture", button.MouseMoveFocusPicture()},
        {"MouseDownPicture", button.MouseDownPicture()},
        {"MouseDownFocusPicture", button.MouseDownFocusPicture()},
    };
    for (const auto& [name, picture] : roles) {
        if (shown == picture)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("none");
}

// The offscreen platform cannot grab the mouse for a whole window and says so at every
// grab; the grab within the application, which the button relies on, works all the same.
inline void muteOffscreenGrabNotice()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text == u"This plugin does not support grabbing the mouse")
            return;
        if (previous)
            previous(type, context, text);
    });
}

// A shown, active form holding a picture button at (20, 20) and a text box beside it,
// with a host recording the button's notices and events. Mouse input goes through the
// form's window, as a user's does, so focus on click and mouse capture take part.
struct ButtonForm {
    ButtonForm()
    {
        form.resize(160, 100);
        other = new QLineEdit(&form);
        other->setGeometry(90, 10, 60, 22);
        button = new tabulon::PictureButton(&form);
        button->move(20, 20);
        button->SetSite(&host);
        button->Advise(&host);
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the form did not become active");
        // A move to where the pointer already is goes unreported, so every form starts
        // with the pointer on a spot no step uses.
        moveTo(QPoint(2, 2));
    }

    QWindow* window() { return form.windowHandle(); }
    // A point of the button in the window's coordinates.
    QPoint onButton(QPoint local = QPoint(5, 5)) const { return button->mapTo(&form, local); }
    // A point of the form away from the button and from the text box.
    static QPoint away() { return QPoint(60, 80); }

    void moveTo(QPoint windowPos) { QTest::mouseMove(window(), windowPos); }
    void press(QPoint windowPos, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(window(), b, {}, windowPos); }
    void release(QPoint windowPos, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(window(), b, {}, windowPos);
    }

    int clicks() const
    {
        int n = 0;
        for (const RecordingHost::RaisedEvent& e : host.events)
            n += e.id == tabulon::picturebutton::eventid::Click && e.args.empty();
        return n;
    }

    RecordingHost host;
    QWidget form;
    QLineEdit* other = nullptr;
    tabulon::PictureButton* button = nullptr;
};
