/*
 * Forwards property changes to the site and events to the sink, dropping each when unset; ambient
 * queries without a site give user mode and the default font.
 */
#include "platform/control.h"

#include "platform/controlsite.h"
#include "platform/eventsink.h"

namespace platform {

void Control::PropertyChanged(const QString& name)
{
    if (site_)
        site_->OnPropertyChanged(name);
}

void Control::RaiseEvent(DispId eventId, std::vector<Variant>& args)
{
    if (sink_)
        sink_->Event(eventId, args);
}

bool Control::AmbientUserMode() const
{
    return site_ ? site_->AmbientUserMode() : true;
}

Font Control::AmbientFont() const
{
    return site_ ? site_->AmbientFont() : Font{};
}

} // namespace platform
