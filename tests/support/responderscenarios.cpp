// Not a test of its own: the ways a test can use the scripted responder and whenModalShown
// wrongly, and rightly, each a test function that tst_scriptedresponder runs in a process
// of its own and whose verdict it reads.
#include "tests/support/scriptedresponder.h"

#include <QDialog>
#include <QTimer>
#include <QTest>

class ResponderScenarios : public QObject {
    Q_OBJECT
private slots:
    void answerNeverAskedFor()
    {
        ScriptedResponder responder;
        responder.answer(QStringLiteral("3"));
        responder.answer(std::nullopt);
        QCOMPARE(platform::inputBox(nullptr, QStringLiteral("库号"), QStringLiteral("换库"), QString()),
                 QStringLiteral("3"));
    }

    void everyAnswerAskedFor()
    {
        ScriptedResponder responder;
        responder.answer(QStringLiteral("3"));
        QCOMPARE(platform::inputBox(nullptr, QStringLiteral("库号"), QStringLiteral("换库"), QString()),
                 QStringLiteral("3"));
    }

    void modalNeverShown()
    {
        bool acted = false;
        whenModalShown([&acted](QWidget*) { acted = true; }, 50); // the line the failure names
        QTest::qWait(300);
        QVERIFY(!acted);
    }

    void modalShown()
    {
        QWidget* seen = nullptr;
        whenModalShown([&seen](QWidget* modal) {
            seen = modal;
            modal->close();
        });
        QDialog dialog;
        dialog.exec();
        QCOMPARE(seen, &dialog);
    }

    // Expects a dialog that its own calls never show, and ends before the limit.
    void armedAndEnded()
    {
        whenModalShown([](QWidget* modal) { modal->close(); }, 60000);
    }

    // Shows a dialog of its own after armedAndEnded: that expectation must not answer it.
    void laterFunction()
    {
        QDialog dialog;
        QTimer::singleShot(300, &dialog, &QDialog::reject);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void optionalModalNotShown()
    {
        bool acted = false;
        ifModalShownWithin(50, [&acted](QWidget*) { acted = true; });
        QTest::qWait(300);
        QVERIFY(!acted);
    }
};

QTEST_MAIN(ResponderScenarios)
#include "responderscenarios.moc"
