/*
 * Finds, loads and binds a control library through its four exported entry points, and keeps one
 * loaded library per base name for the whole run. load binds all four or none, so isLoaded only
 * needs to test register_. Each entry-point wrapper checks isLoaded first and otherwise returns
 * false or null. unload goes through canUnloadNow and clears the pointers before the library
 * itself is unloaded.
 */
#include "platform/controllibrary.h"

#include "stockry/config.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace platform {

ControlLibrary::ControlLibrary(const QString& fileName) : library_(fileName) {}

QString ControlLibrary::besideExecutable(const QString& baseName)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(baseName);
}

QString ControlLibrary::ofProgram(const QString& baseName)
{
    return ofProgram(baseName, QCoreApplication::applicationDirPath());
}

// INSTALLED_LIBRARY_FOLDER (the library folder relative to the program folder) and
// INSTALLED_LIBRARY_VERSION (the SONAME's version) come from the install rules.
QString ControlLibrary::ofProgram(const QString& baseName, const QString& executableFolder)
{
    const QString fileName = QStringLiteral("lib%1.so.%2").arg(baseName, QStringLiteral(INSTALLED_LIBRARY_VERSION));
    const QDir programFolder(executableFolder);
    // A file beside the executable wins, so a build tree finds its own library before any
    // installed one.
    if (programFolder.exists(fileName))
        return programFolder.filePath(fileName);
    // cleanPath removes the "." and ".." segments that the relative library folder adds, giving a
    // plain path under whatever prefix holds the program.
    return QDir::cleanPath(programFolder.filePath(QStringLiteral(INSTALLED_LIBRARY_FOLDER) + u'/' + fileName));
}

bool ControlLibrary::load()
{
    // A second load keeps the existing bindings and does nothing else.
    if (isLoaded())
        return true;
    if (!library_.load()) {
        error_ = library_.errorString();
        return false;
    }
    register_ = reinterpret_cast<decltype(register_)>(library_.resolve("RegisterControls"));
    unregister_ = reinterpret_cast<decltype(unregister_)>(library_.resolve("UnregisterControls"));
    getClassObject_ = reinterpret_cast<decltype(getClassObject_)>(library_.resolve("GetClassObject"));
    canUnloadNow_ = reinterpret_cast<decltype(canUnloadNow_)>(library_.resolve("CanUnloadNow"));
    // A library missing even one entry point is unloaded again with all four pointers reset, so
    // isLoaded stays false and no half-bound library remains.
    if (!register_ || !unregister_ || !getClassObject_ || !canUnloadNow_) {
        error_ = QStringLiteral("%1: not a control library").arg(library_.fileName());
        register_ = nullptr;
        unregister_ = nullptr;
        getClassObject_ = nullptr;
        canUnloadNow_ = nullptr;
        library_.unload();
        return false;
    }
    // Drops the message left by an earlier failed attempt.
    error_.clear();
    return true;
}

bool ControlLibrary::isLoaded() const
{
    return register_ != nullptr;
}

QString ControlLibrary::errorString() const
{
    return error_;
}

bool ControlLibrary::registerControls(ControlRegistry& registry)
{
    return isLoaded() && register_(&registry);
}

bool ControlLibrary::unregisterControls(ControlRegistry& registry)
{
    return isLoaded() && unregister_(&registry);
}

ClassFactory* ControlLibrary::getClassObject(const QUuid& classId)
{
    return isLoaded() ? getClassObject_(&classId) : nullptr;
}

bool ControlLibrary::canUnloadNow()
{
    return isLoaded() && canUnloadNow_();
}

bool ControlLibrary::unload()
{
    if (!canUnloadNow())
        return false;
    // The pointers are cleared before unloading, because afterwards they would point into unmapped
    // code; they stay cleared even when QLibrary's unload fails.
    register_ = nullptr;
    unregister_ = nullptr;
    getClassObject_ = nullptr;
    canUnloadNow_ = nullptr;
    return library_.unload();
}

ProgramControls& programControls(const QString& baseName)
{
    // Never unloaded, so never freed; the table itself stays too, so that what it holds
    // is still reachable at exit and not taken for a leak.
    static auto* loaded = new QHash<QString, ProgramControls*>;
    // operator[] inserts a null pointer for a new base name, and the check below fills it in;
    // later calls with the same name get the same object, failed or not, and nothing is retried.
    ProgramControls*& controls = (*loaded)[baseName];
    if (!controls) {
        controls = new ProgramControls(baseName);
        // A failed load or registration is kept in error rather than thrown, and it is never
        // retried.
        if (!controls->library.load())
            controls->error = controls->library.errorString();
        else if (!controls->library.registerControls(controls->registry))
            controls->error = QStringLiteral("控件库没有注册它的控件");
    }
    return *controls;
}

} // namespace platform
