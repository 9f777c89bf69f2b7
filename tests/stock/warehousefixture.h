#pragma once

#include "tests/support/scriptedresponder.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QLineEdit;

class PrivateServer;

// A temporary application folder holding a copy of the template the build made, the
// scripted message and input boxes, and an end-of-program hook that records instead of
// ending. The program's module-level values start and end cleared. Everything is put back
// when it goes.
//
// The user's own stockry.conf is out of reach: the user's configuration folder is one of
// the fixture's. When the tests run against a server (onServer(), CTest's "_on_server" runs
// of a test), that stockry.conf names a new, empty database of the process's private
// server, so every fixture starts with no warehouse made, as with files.
class WarehouseFixture {
public:
    WarehouseFixture();
    ~WarehouseFixture();

    // Whether the warehouses of this test run are on a server (STOCKRY_TEST_ON_SERVER set).
    static bool onServer();
    // The process's private server, started on first use; only when onServer().
    static PrivateServer& server();
    // The URL of the fixture's database on the server; empty on files.
    QString serverUrl() const { return serverUrl_; }
    // How messages name warehouse `number`: its file, or its schema on the fixture's server.
    QString warehouseName(int number) const;
    // The numbers of the warehouses made so far, ascending: the files ck<N>.mdb, or the
    // schemas ck<N> on the server.
    QList<int> warehousesMade() const;
    // A Qt Sql connection of the test's own, named `connectionName` and open, to the fixture's
    // database on the server, reading warehouse `number`; only when onServer(). Raises
    // DatabaseError with the server's reason. Remove it by name once every copy is gone.
    QSqlDatabase openServerDatabase(const QString& connectionName, int number) const;

    QString folder() const { return dir_.path(); }
    QString path(const QString& fileName) const;
    QStringList files() const; // the folder's file names, sorted

    static QString defaultPassword();  // the build's default password
    static QByteArray templateBytes(); // the template the build made
    // Clears the module-level values of every module, as at the program's start.
    static void resetModuleValues();

    ScriptedResponder responder;
    int programEnds = 0;

private:
    QTemporaryDir dir_;
    QByteArray userConfigFolder_; // XDG_CONFIG_HOME as it was
    QString serverUrl_;
};

// A trigger that makes `table` refuse every `operation` ("insert", "update") with `reason` as
// the engine's reason: the statements that make it and those that drop it again, in the
// dialect of the test run's engine.
struct RefusingTrigger {
    QStringList make;
    QStringList drop;
};
RefusingTrigger refusingTrigger(const QString& table, const QString& operation, const QString& reason);

// Types `text` into `box` as a user would: key presses for plain characters, an input
// method commit for everything else (Chinese, characters beyond the basic plane).
void typeInto(QLineEdit* box, const QString& text);

// Answers the next sign-in dialogs in turn: moves the focus from the user name to the
// password box with Tab, types the password and presses Enter. A null entry closes the
// dialog with Esc instead. `userNames` receives what each dialog showed as the user name.
void signInWith(const QStringList& passwords, QStringList* userNames = nullptr);
