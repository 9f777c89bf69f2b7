// The stock program reaches the grid only through its dispatch interface: no source of the
// program includes a header of the control library, and the program links none of its code.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

class TestGridSeparation : public QObject {
    Q_OBJECT
private slots:
    void noControlLibraryHeader();
    void noControlLibraryCode();
};

void TestGridSeparation::noControlLibraryHeader()
{
    const QDir root(QStringLiteral(SOURCE_ROOT));
    const QString controls = QDir::cleanPath(root.filePath(QStringLiteral("controls"))) + u'/';
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    int sources = 0;
    QDirIterator it(root.filePath(QStringLiteral("stock")), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ++sources;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString named = m.next().captured(1);
            // Wherever the compiler would find it: from the source root or beside the includer.
            for (const QString& candidate : {root.filePath(named), QFileInfo(file).dir().filePath(named)}) {
                const QString resolved = QDir::cleanPath(candidate);
                QVERIFY2(!resolved.startsWith(controls),
                         qPrintable(QStringLiteral("%1 includes %2").arg(root.relativeFilePath(file), named)));
            }
            QVERIFY2(!named.contains(QStringLiteral("controls/")),
                     qPrintable(QStringLiteral("%1 includes %2").arg(root.relativeFilePath(file), named)));
        }
    }
    QVERIFY(sources > 20); // the scan found the program's sources
}

void TestGridSeparation::noControlLibraryCode()
{
    const QString program = QStringLiteral(STOCKRY_LINKS);
    const QString ui = QStringLiteral(STOCK_UI_LINKS);
    const QString data = QStringLiteral(STOCK_DATA_LINKS);
    QVERIFY2(program.split(u'|').contains(QStringLiteral("stock_ui")), qPrintable(program));
    QVERIFY2(ui.split(u'|').contains(QStringLiteral("platform")), qPrintable(ui));
    QVERIFY2(ui.split(u'|').contains(QStringLiteral("stock_data")), qPrintable(ui));
    for (const QString& libraries : {program, ui, data})
        QVERIFY2(!libraries.contains(QStringLiteral("tabulon"), Qt::CaseInsensitive), qPrintable(libraries));
}

QTEST_MAIN(TestGridSeparation)
#include "tst_gridseparation.moc"
