#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace platform {

class Control;

// A control class's class object: makes new instances.
class ClassFactory {
public:
    virtual ~ClassFactory() = default;
    virtual std::unique_ptr<Control> CreateInstance() = 0;
};

// The host's table of control classes: ProgID, class id and class object. A control
// library fills it from its register entry point. The host owns the table and passes
// it to the library by pointer, because the library links its own copy of this
// platform layer and must not keep classes in a table of its own.
class ControlRegistry {
public:
    struct Entry {
        QString progId;
        QUuid classId;
        ClassFactory* factory = nullptr;
    };

    virtual ~ControlRegistry() = default;

    // Virtual so that a library's entry points run the host's code on the host's table.
    // Registering a ProgID or class id again replaces the earlier entry.
    virtual void RegisterClass(const QString& progId, const QUuid& classId, ClassFactory* factory);
    virtual void UnregisterClass(const QUuid& classId);

    // ProgIDs are matched without regard to case.
    std::optional<Entry> find(const QString& progId) const;
    std::optional<Entry> find(const QUuid& classId) const;
    QStringList progIds() const;
    // A new instance of the class registered under `progId`; nullptr when there is none.
    std::unique_ptr<Control> createControl(const QString& progId) const;

private:
    QList<Entry> entries_;
};

} // namespace platform

// The entry points every control library exports under these plain names. The host
// resolves them at run time (ControlLibrary).
extern "C" {
// Records the library's public control classes in `registry`; false on failure.
Q_DECL_EXPORT bool RegisterControls(platform::ControlRegistry* registry);
// Removes them again.
Q_DECL_EXPORT bool UnregisterControls(platform::ControlRegistry* registry);
// The class object of a class the library implements; nullptr for any other class id.
Q_DECL_EXPORT platform::ClassFactory* GetClassObject(const QUuid* classId);
// True while no object made by the library is alive, so it may be unloaded.
Q_DECL_EXPORT bool CanUnloadNow();
}
