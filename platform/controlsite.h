#pragma once

#include "platform/variant.h"

#include <QString>

namespace platform {

// The host's side of one embedded control: what the control may ask of the form it
// lives on.
class ControlSite {
public:
    virtual ~ControlSite() = default;

    // The named property changed, so the host should save it.
    virtual void OnPropertyChanged(const QString& name) = 0;

    // Ambient properties: true when the form runs, false while it is being designed;
    // the form's font.
    virtual bool AmbientUserMode() const = 0;
    virtual Font AmbientFont() const = 0;
};

} // namespace platform
