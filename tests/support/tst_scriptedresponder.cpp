// The failures the scripted responder and whenModalShown report, seen as a test run sees
// them: each scenario of responder_scenarios runs in a process of its own.
#include <QProcess>
#include <QTest>

class TestScriptedResponder : public QObject {
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
};

void TestScriptedResponder::verdicts_data()
{
    QTest::addColumn<QStringList>("functions");
    QTest::addColumn<int>("failures");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("at"); // the source file the failure's location names

    // Each row lists the scenario functions run in one process, the exit code expected as the
    // count of failures, the FAIL line, and the file named in the location line after it.
    QTest::newRow("queued answer never asked for")
        << QStringList{"answerNeverAskedFor"} << 1
        << QStringLiteral("FAIL!  : ResponderScenarios::answerNeverAskedFor() ScriptedResponder: 1 queued answer(s) "
                          "never asked for: Cancel")
        << QStringLiteral("scriptedresponder.cpp");
    QTest::newRow("every answer asked for") << QStringList{"everyAnswerAskedFor"} << 0 << QString() << QString();
    QTest::newRow("expected dialog never shown")
        << QStringList{"modalNeverShown"} << 1
        << QStringLiteral("FAIL!  : ResponderScenarios::modalNeverShown() whenModalShown (armed in modalNeverShown): "
                          "no modal widget appeared in time")
        << QStringLiteral("responderscenarios.cpp");
    QTest::newRow("expected dialog shown") << QStringList{"modalShown"} << 0 << QString() << QString();
    // Two functions in one process: the expectation armed in armedAndEnded is reported while
    // laterFunction runs, still naming the scenario file where whenModalShown was called.
    QTest::newRow("test function ends before its dialog")
        << QStringList{"armedAndEnded", "laterFunction"} << 1
        << QStringLiteral("FAIL!  : ResponderScenarios::laterFunction() whenModalShown (armed in armedAndEnded): "
                          "no modal widget appeared before the test function ended")
        << QStringLiteral("responderscenarios.cpp");
    QTest::newRow("optional dialog not shown") << QStringList{"optionalModalNotShown"} << 0 << QString() << QString();
}

void TestScriptedResponder::verdicts()
{
    QFETCH(QStringList, functions);
    QFETCH(int, failures);
    QFETCH(QString, says);
    QFETCH(QString, at);

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    // SCENARIOS is a macro naming the scenario program; the function names are passed as QTest
    // arguments, so only those run, in that order.
    run.start(QStringLiteral(SCENARIOS), functions);
    // waitForFinished returns false on timeout, so a scenario stuck on a dialog fails here instead
    // of blocking the run.
    QVERIFY(run.waitForFinished(30000));
    const QString output = QString::fromUtf8(run.readAll());
    // A crash gives CrashExit; on any failure the merged output is printed.
    QVERIFY2(run.exitStatus() == QProcess::NormalExit, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Totals: ")), qPrintable(output)); // the run reached its end
    QVERIFY2(run.exitCode() == failures, qPrintable(output));                  // QTest exits with its count of failures
    if (!says.isEmpty()) {
        QVERIFY2(output.contains(says), qPrintable(output));
        // The line right after the FAIL line, where QTest prints the failure's location as Loc:
        // [file(line)].
        const QString location = output.section(says, 1).section(u'\n', 1, 1);
        // Matching the file name followed by "(" tells a failure reported from
        // scriptedresponder.cpp apart from one naming the scenario's own line.
        QVERIFY2(location.contains(QStringLiteral("Loc: [")) && location.contains(at + u'('), qPrintable(output));
    }
}

QTEST_MAIN(TestScriptedResponder)
#include "tst_scriptedresponder.moc"
