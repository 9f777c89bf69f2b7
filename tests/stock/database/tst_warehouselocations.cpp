/*
 * Checks where the stock program looks for its template and keeps warehouse files, that new
 * warehouse and report files take their modes from the process umask, and how a part file is
 * removed or renamed. Each test builds its own tree under temporary folders and points HOME, and
 * optionally XDG_DATA_HOME, at private folders through PrivateHome. Shared process state
 * (environment, umask, application folder, report opener, view state) is put back by RAII helpers
 * or scope guards, so a failing comparison that returns early still leaves the next test a clean
 * process. The location cases are table-driven: rows hold placeholder paths that locations expands
 * before comparing.
 */
#include "stock/database/partfile.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehousefiles.h"
#include "stock/views/spreadsheetreport.h"
#include "stock/views/viewstate.h"
#include "tests/stock/warehousefixture.h"
#include "tests/support/filecontents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using platform::Variant;

namespace {

// HOME pointed at a fresh folder and XDG_DATA_HOME as given (unset when null), put back
// when it goes.
class PrivateHome {
public:
    // Members are initialised in declaration order, so dir_ exists and the old HOME and
    // XDG_DATA_HOME are read before the body overwrites them. A null xdgDataHome, which is the
    // default, unsets the variable rather than setting it.
    explicit PrivateHome(const QByteArray& xdgDataHome = {})
        : oldHome_(qgetenv("HOME")), oldXdg_(qgetenv("XDG_DATA_HOME")),
          hadXdg_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("HOME", dir_.path().toUtf8());
        if (xdgDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdgDataHome);
    }
    // hadXdg_ is what tells an unset variable from one that was set, since qgetenv returns the
    // same kind of array for both; restoring by it keeps an unset variable unset.
    ~PrivateHome()
    {
        qputenv("HOME", oldHome_);
        if (hadXdg_)
            qputenv("XDG_DATA_HOME", oldXdg_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString path() const { return dir_.path(); }

private:
    // The folder and its contents are removed when the object is destroyed, after the destructor
    // body has already put HOME back.
    QTemporaryDir dir_;
    QByteArray oldHome_;
    QByteArray oldXdg_;
    bool hadXdg_;
};

class UmaskScope {
public:
    // ::umask returns the mask it replaces, so the old one is captured in the same call that sets
    // the new one.
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }

private:
    mode_t old_;
};

// The permission bits in octal, as ls and chmod write them.
QString modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    // The 07777 mask drops the file-type bits and keeps permissions plus setuid, setgid and
    // sticky; a regular file with st_mode 0100644 gives "644".
    return QString::number(st.st_mode & 07777, 8);
}

// An install tree under `prefix`: the program folder bin/ and, when asked, the data folder
// share/stockry/ with or without the template; a template beside the program when asked.
void makeTree(const QString& prefix, bool templateBeside, bool dataFolder, bool templateInData)
{
    QDir root(prefix);
    QVERIFY(root.mkpath(QStringLiteral("bin")));
    if (dataFolder)
        QVERIFY(root.mkpath(QStringLiteral("share/stockry")));
    // Both copies get the same bytes, so a warehouse made from either can be compared with
    // templateBytes.
    const QByteArray bytes = WarehouseFixture::templateBytes();
    if (templateBeside)
        QVERIFY(writeFile(root.filePath(QStringLiteral("bin/ck.mdb")), bytes));
    if (templateInData)
        QVERIFY(writeFile(root.filePath(QStringLiteral("share/stockry/ck.mdb")), bytes));
}

// Lists every entry, hidden ones included, as paths relative to folder, each directory before its
// contents; a folder a holding b gives "a" then "a/b".
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        files.append(info.fileName());
        if (info.isDir()) {
            for (const QString& inner : filesUnder(info.filePath()))
                files.append(info.fileName() + u'/' + inner);
        }
    }
    return files;
}

} // namespace

class TestWarehouseLocations : public QObject {
    Q_OBJECT

private slots:
    void locations_data();
    void locations();
    void installedWarehousesGoToTheUsersDataFolder();
    void newFilesFollowTheUmask_data();
    void newFilesFollowTheUmask();
    void partFileIsRemovedUnlessRenamedAndReplacesNothing();
};

// clang-format off
void TestWarehouseLocations::locations_data()
{
    QTest::addColumn<bool>("templateBeside");
    QTest::addColumn<bool>("dataFolder");
    QTest::addColumn<bool>("templateInData");
    QTest::addColumn<bool>("xdgDataHomeSet");
    // {prefix} is the tree's root, {home} the private HOME, {xdg} XDG_DATA_HOME.
    QTest::addColumn<QString>("templatePath");
    QTest::addColumn<QString>("warehouseFolder");

    // The rows show the order of choice: a template beside the program keeps everything in bin,
    // even when an installed data folder also has one. With no template anywhere, bin is still
    // chosen. Only a data folder without a template beside the program gives the installed layout,
    // and that holds even when the data folder lacks its template.
    QTest::newRow("build tree") << true << false << false << false << "{prefix}/bin/ck.mdb" << "{prefix}/bin";
    QTest::newRow("template beside an install's program") << true << true << true << false
                                                           << "{prefix}/bin/ck.mdb" << "{prefix}/bin";
    QTest::newRow("no template anywhere") << false << false << false << false << "{prefix}/bin/ck.mdb"
                                          << "{prefix}/bin";
    QTest::newRow("installed") << false << true << true << false << "{prefix}/share/stockry/ck.mdb"
                               << "{home}/.local/share/Stockry";
    QTest::newRow("installed, XDG_DATA_HOME set") << false << true << true << true
                                                  << "{prefix}/share/stockry/ck.mdb" << "{xdg}/Stockry";
    QTest::newRow("installed, its template missing") << false << true << false << false
                                                     << "{prefix}/share/stockry/ck.mdb" << "{home}/.local/share/Stockry";
}
// clang-format on

void TestWarehouseLocations::locations()
{
    QFETCH(bool, templateBeside);
    QFETCH(bool, dataFolder);
    QFETCH(bool, templateInData);
    QFETCH(bool, xdgDataHomeSet);
    QFETCH(QString, templatePath);
    QFETCH(QString, warehouseFolder);

    QTemporaryDir prefix;
    QTemporaryDir xdg;
    makeTree(prefix.path(), templateBeside, dataFolder, templateInData);
    // A null array makes PrivateHome unset XDG_DATA_HOME, so those rows fall back to HOME's
    // .local/share.
    const PrivateHome home(xdgDataHomeSet ? xdg.path().toUtf8() : QByteArray());
    auto expand = [&](QString text) {
        return text.replace(QStringLiteral("{prefix}"), prefix.path())
            .replace(QStringLiteral("{home}"), home.path())
            .replace(QStringLiteral("{xdg}"), xdg.path());
    };

    // The bin folder is passed as the program's folder, as an installed or built program would see
    // it.
    const stock::WarehouseLocations where = stock::warehouseLocations(prefix.filePath(QStringLiteral("bin")));
    QCOMPARE(where.templatePath, expand(templatePath));
    QCOMPARE(where.warehouseFolder, expand(warehouseFolder));
}

void TestWarehouseLocations::installedWarehousesGoToTheUsersDataFolder()
{
    QTemporaryDir prefix;
    makeTree(prefix.path(), false, true, true);
    const PrivateHome home;
    // A snapshot of the install tree, compared at the end to show nothing was written under the
    // prefix.
    const QStringList installed = filesUnder(prefix.path());
    stock::setApplicationFolder(prefix.filePath(QStringLiteral("bin")));
    // The application folder is global, so the guard resets it even when a comparison below
    // returns early.
    auto restore = qScopeGuard([] { stock::setApplicationFolder({}); });

    stock::ensureWarehouseFile(3);
    const QString folder = QDir(home.path()).filePath(QStringLiteral(".local/share/Stockry"));
    QCOMPARE(stock::warehousePath(3), QDir(folder).filePath(QStringLiteral("ck3.mdb")));
    // Exactly one file appears: the user folder is made along with warehouse 3's ck3.mdb and holds
    // nothing else.
    QCOMPARE(filesUnder(folder), QStringList{QStringLiteral("ck3.mdb")});
    QCOMPARE(readFile(stock::warehousePath(3)), WarehouseFixture::templateBytes());
    QCOMPARE(filesUnder(prefix.path()), installed);
    {
        // Scoped so the database is closed before the file is overwritten below.
        stock::StockDatabase database(stock::warehousePath(3));
        QCOMPARE(stock::reportsFolder(database), QDir(folder).filePath(QStringLiteral("报表")));
    }

    // A warehouse already there is the user's: never made again over it.
    QVERIFY(writeFile(stock::warehousePath(3), "the user's warehouse"));
    // A second call must leave an existing file alone; the content check proves no copy replaced
    // it.
    stock::ensureWarehouseFile(3);
    QCOMPARE(readFile(stock::warehousePath(3)), QByteArray("the user's warehouse"));
}

// clang-format off
void TestWarehouseLocations::newFilesFollowTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("fileMode");
    QTest::addColumn<QString>("folderMode");
    // Expected modes are 0666 for files and 0777 for folders with the mask bits cleared: 0666 &
    // ~0077 = 0600, 0777 & ~0002 = 0775.
    QTest::newRow("022") << 0022 << "644" << "755";
    QTest::newRow("077") << 0077 << "600" << "700";
    QTest::newRow("002") << 0002 << "664" << "775";
}
// clang-format on

void TestWarehouseLocations::newFilesFollowTheUmask()
{
    QFETCH(int, mask);
    QFETCH(QString, fileMode);
    QFETCH(QString, folderMode);
    WarehouseFixture fx;
    // Set after the fixture, so only files made from here on follow the row's mask.
    const UmaskScope scope{mode_t(mask)};

    stock::ensureWarehouseFile(1);
    QCOMPARE(modeOf(stock::warehousePath(1)), fileMode);

    stock::StockDatabase database(stock::warehousePath(1));
    // One monthly row so the report has something to print.
    database.execute(QStringLiteral("insert into 月统计表(年,月,入库金额,出库金额,金额) values(?,?,?,?,?)"),
                     {Variant(2026), Variant(11), Variant(100), Variant(0), Variant(100)});
    // viewState is global; the cleared filter and monthly view decide what printReport writes, and
    // the guard below resets the view.
    stock::viewState().filterClause = {};
    stock::viewState().reportView = stock::kMonthlyView;
    // The opener stub reports success without launching a viewer.
    stock::setReportOpener([](const QString&) { return true; });
    auto restore = qScopeGuard([] {
        stock::setReportOpener({});
        stock::viewState().reportView = stock::kNoView;
    });
    const QString report = stock::printReport(nullptr, database);
    // An empty path means the report failed; the first message shown is printed to explain why.
    QVERIFY2(!report.isEmpty(), qPrintable(fx.responder.messages.value(0).text));
    QCOMPARE(modeOf(report), fileMode);
    // The reports folder printReport made takes the folder mode for the same mask.
    QCOMPARE(modeOf(stock::reportsFolder(database)), folderMode);
}

void TestWarehouseLocations::partFileIsRemovedUnlessRenamedAndReplacesNothing()
{
    QTemporaryDir dir;
    const QString pattern = dir.filePath(QStringLiteral("part-XXXXXX"));
    {
        // Two part files from one pattern must get different names.
        stock::PartFile abandoned(pattern);
        QVERIFY(abandoned.open());
        QVERIFY(abandoned.file().write("half") == 4);
        stock::PartFile other(pattern);
        QVERIFY(other.open());
        QVERIFY(other.fileName() != abandoned.fileName());
    }
    // Leaving scope without a rename removes both part files, even the written one.
    QCOMPARE(filesUnder(dir.path()), QStringList());

    const QString taken = dir.filePath(QStringLiteral("taken"));
    QVERIFY(writeFile(taken, "earlier"));
    {
        stock::PartFile part(pattern);
        QVERIFY(part.open());
        QVERIFY(part.file().write("later") == 5);
        // Renaming onto an existing file fails and keeps that file; the part is still usable and
        // then renames to a free name.
        QVERIFY(!part.renameTo(taken));
        QVERIFY(part.renameTo(dir.filePath(QStringLiteral("free"))));
    }
    QCOMPARE(readFile(taken), QByteArray("earlier"));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("free"))), QByteArray("later"));
    // Only the two named files remain, with no part file left behind.
    QCOMPARE(filesUnder(dir.path()), (QStringList{QStringLiteral("free"), QStringLiteral("taken")}));
}

QTEST_MAIN(TestWarehouseLocations)
#include "tst_warehouselocations.moc"
