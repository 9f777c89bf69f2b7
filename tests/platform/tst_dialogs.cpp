/*
 * Checks that calls to platform::showMessage and platform::inputBox go to a ScriptedResponder.
 * Answers queued with answer() are handed to the input boxes in the order they were queued. Each
 * message is recorded with its text and title, and each prompt with its preset, so they can be
 * inspected afterwards.
 */
#include "tests/support/scriptedresponder.h"

#include <QTest>

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void responderRecordsAndAnswers();
};

void TestDialogs::responderRecordsAndAnswers()
{
    ScriptedResponder responder;
    responder.answer(QStringLiteral("3"));
    responder.answer(std::nullopt);
    platform::showMessage(nullptr, QStringLiteral("错误的库号！"), QStringLiteral("换库"));
    QCOMPARE(platform::inputBox(nullptr, QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("0")),
             QStringLiteral("3"));
    // The queued nullopt comes back from inputBox as an empty QString.
    QCOMPARE(platform::inputBox(nullptr, QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("0")), QString());
    QCOMPARE(responder.messages.size(), 1);
    QCOMPARE(responder.messages[0].text, QStringLiteral("错误的库号！"));
    QCOMPARE(responder.messages[0].title, QStringLiteral("换库"));
    QCOMPARE(responder.prompts.size(), 2);
    QCOMPARE(responder.prompts[1].preset, QStringLiteral("0"));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
