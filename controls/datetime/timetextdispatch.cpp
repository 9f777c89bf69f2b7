// The date/time field's dispatch interface: each property by its dispatch id, with the
// kinds of access it allows and the conversion of its value.
#include "controls/datetime/timetext.h"
#include "platform/dispatchtable.h"

namespace tabulon {

namespace {

using platform::booleanProperty;
using platform::DispatchArguments;
using platform::Get;
using platform::InvokeKind;
using platform::Let;
using platform::textProperty;
using platform::Variant;

const platform::DispatchMember<TimeText> kMembers[] = {
    {timetext::dispid::Value, Get | Let, 0, textProperty<&TimeText::Value, &TimeText::setValue>},
    {timetext::dispid::TimeFormat, Get | Let, 0, textProperty<&TimeText::TimeFormat, &TimeText::setTimeFormat>},
    {timetext::dispid::Enabled, Get | Let, 0, booleanProperty<&TimeText::Enabled, &TimeText::setEnabledState>},
};

} // namespace

Variant TimeText::Invoke(platform::DispId id, InvokeKind kind, std::vector<Variant>& args)
{
    static const platform::DispatchTable<TimeText> table(kMembers);
    return table.invoke(*this, id, kind, args);
}

} // namespace tabulon
