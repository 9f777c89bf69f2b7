#pragma once

#include "platform/automationerror.h"
#include "platform/control.h"
#include "platform/variant.h"

#include <QString>
#include <type_traits>

namespace tabulon {

// What the library's controls share beyond the embedding interface: the one way a
// property takes a new value and the one way an event's answer is read back.
class LibraryControl : public platform::Control {
protected:
    // Stores `value` in the property's `field` and tells the host that `name` changed.
    template <class T>
    void changeProperty(T& field, const std::type_identity_t<T>& value, const QString& name)
    {
        field = value;
        PropertyChanged(name);
    }

    // A by-reference argument of an event as the host left it, read by `read`; one that
    // cannot be read keeps `previous` (the host's mistake must not end the control's own
    // processing).
    template <class T>
    static T readBack(const platform::Variant& argument, T (platform::Variant::*read)() const, T previous)
    {
        try {
            return (argument.*read)();
        } catch (const platform::AutomationError&) {
            return previous;
        }
    }
};

} // namespace tabulon
