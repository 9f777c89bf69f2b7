// The warehouse's data layer (stock_data) has no windows: none of its sources, nor any project
// header they reach, includes a header of Qt's Widgets module, and neither it nor the platform
// layer below it links Widgets. Whether a header is a Widgets one is decided by Qt's own
// QtWidgets include folder, so a class added to Qt needs no list kept here.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

const QString kWidgetsFolder = QDir::cleanPath(QStringLiteral(QT_WIDGETS_INCLUDE_DIR));

// `name` as written in an #include, found in the QtWidgets folder either directly (<QWidget>)
// or through the module prefix (<QtWidgets/QWidget>).
bool isWidgetsHeader(const QString& name)
{
    const QDir widgets(kWidgetsFolder);
    for (const QString& candidate : {widgets.filePath(name), widgets.filePath(QStringLiteral("../") + name)}) {
        const QString resolved = QDir::cleanPath(candidate);
        if (resolved.startsWith(kWidgetsFolder + u'/') && QFileInfo(resolved).isFile())
            return true;
    }
    return false;
}

struct Scan {
    QStringList findings; // "file includes header", paths relative to the root
    QSet<QString> files;  // every file read
};

// Reads `sources` and, transitively, every header of the tree under `root` they include
// (named from the root or from the includer's folder), noting each Widgets header included.
Scan scanIncludes(const QDir& root, const QStringList& sources)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    Scan scan;
    QStringList pending;
    for (const QString& source : sources)
        pending << QDir::cleanPath(root.absoluteFilePath(source));
    while (!pending.isEmpty()) {
        const QString file = pending.takeLast();
        if (scan.files.contains(file))
            continue;
        scan.files.insert(file);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            scan.findings << QStringLiteral("%1 cannot be read").arg(root.relativeFilePath(file));
            continue;
        }
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString named = m.next().captured(1);
            if (isWidgetsHeader(named))
                scan.findings << QStringLiteral("%1 includes %2").arg(root.relativeFilePath(file), named);
            for (const QString& candidate : {root.filePath(named), QFileInfo(file).dir().filePath(named)}) {
                const QString resolved = QDir::cleanPath(candidate);
                if (QFileInfo(resolved).isFile() && !root.relativeFilePath(resolved).startsWith(QStringLiteral("..")))
                    pending << resolved;
            }
        }
    }
    return scan;
}

void writeFile(const QDir& dir, const QString& name, const QByteArray& text)
{
    QVERIFY(dir.mkpath(QFileInfo(dir.filePath(name)).path()));
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class TestDataLayerWithoutWidgets : public QObject {
    Q_OBJECT
private slots:
    void recognisesWidgetsHeaders_data();
    void recognisesWidgetsHeaders();
    void findsWidgetsHeaderBehindProjectHeader();
    void dataLayerIncludesNoWidgetsHeader();
    void dataLayerLinksNoWidgets();
};

void TestDataLayerWithoutWidgets::recognisesWidgetsHeaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("widgets");
    QTest::newRow("class header") << "QWidget" << true;
    QTest::newRow("message box") << "QMessageBox" << true;
    QTest::newRow("module prefix") << "QtWidgets/QDialog" << true;
    QTest::newRow("lower-case header") << "qapplication.h" << true;
    QTest::newRow("whole module") << "QtWidgets" << true;
    QTest::newRow("core") << "QString" << false;
    QTest::newRow("sql") << "QSqlQuery" << false;
    QTest::newRow("gui") << "QFont" << false;
    QTest::newRow("gui through prefix") << "QtGui/QFont" << false;
    QTest::newRow("not Qt") << "sqlite3.h" << false;
}

void TestDataLayerWithoutWidgets::recognisesWidgetsHeaders()
{
    QFETCH(QString, name);
    QFETCH(bool, widgets);
    QCOMPARE(isWidgetsHeader(name), widgets);
}

void TestDataLayerWithoutWidgets::findsWidgetsHeaderBehindProjectHeader()
{
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    const QDir root(tree.path());
    writeFile(root, QStringLiteral("data/record.cpp"), "#include \"data/record.h\"\n#include <QString>\n");
    writeFile(root, QStringLiteral("data/record.h"), "#pragma once\n#include \"shared/geometry.h\"\n");
    writeFile(root, QStringLiteral("shared/geometry.h"), "#pragma once\n  #  include <QWidget>\n");
    writeFile(root, QStringLiteral("shared/unused.h"), "#include <QDialog>\n");

    const Scan scan = scanIncludes(root, {QStringLiteral("data/record.cpp")});
    QCOMPARE(scan.findings, QStringList{QStringLiteral("shared/geometry.h includes QWidget")});
    QCOMPARE(scan.files.size(), 3);
}

void TestDataLayerWithoutWidgets::dataLayerIncludesNoWidgetsHeader()
{
    const QDir root(QStringLiteral(SOURCE_ROOT));
    const QDir build(QStringLiteral(BUILD_ROOT));
    QStringList sources;
    for (const QString& source : QStringLiteral(STOCK_DATA_SOURCES).split(u'|', Qt::SkipEmptyParts)) {
        // The build's generated files (moc) are not the layer's own text.
        if (build.relativeFilePath(source).startsWith(QStringLiteral("..")))
            sources << source;
    }
    QVERIFY2(sources.size() > 10, qPrintable(sources.join(u' '))); // the layer's sources were found

    const Scan scan = scanIncludes(root, sources);
    QVERIFY2(scan.findings.isEmpty(), qPrintable(scan.findings.join(u'\n')));
    // The scan followed the includes into the platform layer.
    QVERIFY(std::any_of(scan.files.cbegin(), scan.files.cend(), [&](const QString& file) {
        return root.relativeFilePath(file).startsWith(QStringLiteral("platform/"));
    }));
}

void TestDataLayerWithoutWidgets::dataLayerLinksNoWidgets()
{
    for (const QString& libraries : {QStringLiteral(STOCK_DATA_LINKS), QStringLiteral(PLATFORM_CORE_LINKS)}) {
        QVERIFY2(libraries.contains(QStringLiteral("Qt6::Core")), qPrintable(libraries));
        QVERIFY2(!libraries.contains(QStringLiteral("Widgets")), qPrintable(libraries));
    }
}

QTEST_MAIN(TestDataLayerWithoutWidgets)
#include "tst_datalayerwithoutwidgets.moc"
