#pragma once

#include "platform/dispatch.h"

#include <vector>

namespace platform {

// The host's receiver of a control's events. `args` are in the order of the event's
// parameter list; the control reads its by-reference arguments back from `args` after
// Event returns, so a handler answers by assigning to them.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Event(DispId eventId, std::vector<Variant>& args) = 0;
};

} // namespace platform
