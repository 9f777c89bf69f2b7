#pragma once

#include "platform/dispatch.h"
#include "platform/variant.h"

#include <QString>
#include <vector>

class QWidget;

namespace platform {

class ControlSite;
class EventSink;
class PropertyBag;

// The control's side of embedding: its window, the calls the host makes through its
// life, and dispatch for its properties and methods. The host sets the site and the
// event sink first, then calls either InitNew (a new instance) or Load (an instance
// with stored settings); Save may follow any number of times. Destroying the control
// is its termination.
class Control : public Dispatch {
public:
    ~Control() override = default;

    virtual QWidget* Window() = 0;

    void SetSite(ControlSite* site) { site_ = site; }
    ControlSite* Site() const { return site_; }
    // Events go to `sink` from now on; nullptr disconnects.
    void Advise(EventSink* sink) { sink_ = sink; }

    virtual void InitNew() = 0;
    virtual void Load(PropertyBag& bag) = 0;
    virtual void Save(PropertyBag& bag) = 0;

protected:
    // Tells the host that the named property changed (nothing without a site).
    void PropertyChanged(const QString& name);
    // Raises an event to the advised sink (nothing without one); by-reference
    // arguments can be read back from `args` afterwards.
    void RaiseEvent(DispId eventId, std::vector<Variant>& args);
    // Ambient properties; without a site the control runs in user mode with the
    // default font.
    bool AmbientUserMode() const;
    Font AmbientFont() const;

private:
    ControlSite* site_ = nullptr;
    EventSink* sink_ = nullptr;
};

} // namespace platform
