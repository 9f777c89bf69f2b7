// Run by check_installed_program.sh on a tree it installed: the grid library and the
// warehouse template are found from the installed program folder by the program's own
// lookup, and work. STOCKRY_INSTALLED_PROGRAM_FOLDER names that folder.
#include "platform/control.h"
#include "platform/controllibrary.h"
#include "platform/controlregistry.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehousefiles.h"
#include "stock/gridclient/gridinterface.h"
#include "stock/rules/accountrow.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using platform::Variant;

namespace {

// Lists every entry under folder, system entries included, recursively and sorted. Two listings
// therefore compare equal only if the tree is unchanged.
QStringList treeOf(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next());
    entries.sort();
    return entries;
}

} // namespace

class TestInstalledTree : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void gridLibraryFromTheInstall();
    void templateFromTheInstallWarehousesInTheUsersDataFolder();

private:
    QString programFolder_;
    QString prefix_;
};

void TestInstalledTree::initTestCase()
{
    // The install script sets this folder. prefix_ is its canonical parent, the install root that
    // holds the library and the shared data.
    programFolder_ = qEnvironmentVariable("STOCKRY_INSTALLED_PROGRAM_FOLDER");
    QVERIFY2(QFileInfo(programFolder_).isDir(), "STOCKRY_INSTALLED_PROGRAM_FOLDER names no folder");
    QVERIFY(QFileInfo::exists(QDir(programFolder_).filePath(QStringLiteral("stockry"))));
    prefix_ = QFileInfo(programFolder_ + QStringLiteral("/..")).canonicalFilePath();
}

void TestInstalledTree::gridLibraryFromTheInstall()
{
    // The program's own lookup must find the library under the install root but outside the
    // program folder itself.
    const QString path = platform::ControlLibrary::ofProgram(QStringLiteral("tabulon"), programFolder_);
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("libtabulon.so.1"));
    QVERIFY2(QFileInfo(path).canonicalFilePath().startsWith(prefix_ + u'/'), qPrintable(path));
    QVERIFY2(!QFileInfo(path).canonicalPath().startsWith(QFileInfo(programFolder_).canonicalFilePath()),
             "the library was looked for in the program folder");

    // The steps run in this order: load, register, use, unregister, unload. The control lives in
    // its own block, so it is destroyed before its class is unregistered and the library unloaded.
    platform::ControlLibrary library(path);
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    platform::ControlRegistry registry;
    QVERIFY(library.registerControls(registry));
    {
        std::unique_ptr<platform::Control> control = registry.createControl(QStringLiteral("Orvix.Tabulon"));
        QVERIFY(control);
        control->InitNew();
        stock::GridInterface grid(control.get());
        grid.setCols(3);
        grid.setRows(2);
        grid.SetValue(1, 2, Variant(QStringLiteral("螺丝")));
        QCOMPARE(grid.GetValue(1, 2).toText(), QStringLiteral("螺丝"));
    }
    QVERIFY(library.unregisterControls(registry));
    QVERIFY(library.unload());
}

void TestInstalledTree::templateFromTheInstallWarehousesInTheUsersDataFolder()
{
    // HOME points at a fresh folder and XDG_DATA_HOME is cleared, so the user's data folder
    // resolves to HOME/.local/share and the real home stays untouched.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_DATA_HOME");
    // The tree is listed first, so the final comparison shows that creating the warehouse wrote
    // nothing into the install.
    const QStringList installedBefore = treeOf(prefix_);

    stock::setApplicationFolder(programFolder_);
    QCOMPARE(QFileInfo(stock::templatePath()).canonicalFilePath(), prefix_ + QStringLiteral("/share/stockry/ck.mdb"));
    // Creates warehouse number 4 in the user's data folder; the new file must already hold the
    // template's account row.
    stock::ensureWarehouseFile(4);
    const QString warehouse = stock::warehousePath(4);
    QCOMPARE(warehouse, home.filePath(QStringLiteral(".local/share/Stockry/ck4.mdb")));
    {
        stock::StockDatabase database(warehouse);
        QCOMPARE(stock::readAccountRow(database).user, QStringLiteral("admin"));
    }
    // Clears the folder again, so later lookups in this process stop using the installed tree.
    stock::setApplicationFolder({});
    QCOMPARE(treeOf(prefix_), installedBefore);
}

QTEST_MAIN(TestInstalledTree)
#include "tst_installedtree.moc"
