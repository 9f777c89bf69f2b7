#pragma once

#include "platform/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace platform {

// The host's store of a control's settings: named values, kept in the order they were
// first written. A value equal to its default is not stored, so reading it back gives
// the default again.
class PropertyBag {
public:
    virtual ~PropertyBag() = default;

    // Virtual so that a control in a loaded library runs the host's copy of the store.
    virtual Variant ReadProperty(const QString& name, const Variant& defaultValue) const;
    virtual void WriteProperty(const QString& name, const Variant& value, const Variant& defaultValue);

    bool contains(const QString& name) const;
    // Names of the stored values, in order.
    QStringList names() const;
    const QList<std::pair<QString, Variant>>& entries() const { return entries_; }

    // Whether a value counts as equal to its default: numbers (and Booleans) by value
    // whatever their type, texts exactly, fonts by description, pictures by object or,
    // for two different objects, by image (so every empty picture equals every other).
    static bool equalsDefault(const Variant& value, const Variant& defaultValue);

private:
    qsizetype indexOf(const QString& name) const;

    QList<std::pair<QString, Variant>> entries_;
};

} // namespace platform
