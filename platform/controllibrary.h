#pragma once

#include "platform/controlregistry.h"

#include <QLibrary>
#include <QString>
#include <QUuid>

namespace platform {

// A control library loaded by the host at run time, reached only through its exported
// entry points.
class ControlLibrary {
public:
    // `fileName` as QLibrary takes it: a path with or without the platform's prefix
    // and suffix.
    explicit ControlLibrary(const QString& fileName);

    // The library of this base name (e.g. "tabulon") in the executable's own folder.
    static QString besideExecutable(const QString& baseName);

    // The library of this base name as an installed program finds it from its executable's
    // folder: beside the executable when it is there (the build tree), otherwise in the
    // library folder of the install the executable belongs to, reached by the install's
    // relative path so the installed tree can live under any prefix. Named by its SONAME
    // (e.g. "libtabulon.so.1"), which an install has without the development link.
    static QString ofProgram(const QString& baseName);
    static QString ofProgram(const QString& baseName, const QString& executableFolder);

    // Loads the library and resolves all four entry points; false (with errorString)
    // when the file cannot be loaded or lacks one of them.
    bool load();
    bool isLoaded() const;
    QString errorString() const;

    // The entry points; each requires a successful load().
    bool registerControls(ControlRegistry& registry);
    bool unregisterControls(ControlRegistry& registry);
    ClassFactory* getClassObject(const QUuid& classId);
    bool canUnloadNow();

    // Unloads only when the library allows it; unregister its classes first.
    bool unload();

private:
    QLibrary library_;
    QString error_;
    decltype(&::RegisterControls) register_ = nullptr;
    decltype(&::UnregisterControls) unregister_ = nullptr;
    decltype(&::GetClassObject) getClassObject_ = nullptr;
    decltype(&::CanUnloadNow) canUnloadNow_ = nullptr;
};

// The program's control library of this base name (ControlLibrary::ofProgram), loaded and
// its classes registered on the first call, then kept for the whole run: the code of every
// control made from it lives in it. `error` says why there are no classes.
struct ProgramControls {
    explicit ProgramControls(const QString& baseName) : library(ControlLibrary::ofProgram(baseName)) {}
    ControlLibrary library;
    ControlRegistry registry;
    QString error;
};
ProgramControls& programControls(const QString& baseName);

} // namespace platform
