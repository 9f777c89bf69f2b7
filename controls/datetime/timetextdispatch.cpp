// The date/time field's dispatch interface: each property by its dispatch id, with the
// kinds of access it allows and the conversion of its value.
#include "controls/datetime/timetext.h"

#include <QHash>

namespace tabulon {

namespace {

using platform::AutomationError;
using platform::DispatchArguments;
using platform::ErrorKind;
using platform::InvokeKind;
using platform::Variant;

using Handler = Variant (*)(TimeText&, InvokeKind, DispatchArguments&);

struct Member {
    platform::DispId id;
    bool assignable; // read always; assigned with PropertyLet
    Handler handler;
};

template <auto Getter, auto Setter>
Variant textProperty(TimeText& t, InvokeKind kind, DispatchArguments& a)
{
    if (kind == InvokeKind::PropertyLet) {
        (t.*Setter)(a.required(0).toText());
        return {};
    }
    return Variant((t.*Getter)());
}

template <auto Getter, auto Setter>
Variant booleanProperty(TimeText& t, InvokeKind kind, DispatchArguments& a)
{
    if (kind == InvokeKind::PropertyLet) {
        (t.*Setter)(a.toBoolean(0));
        return {};
    }
    return Variant(bool((t.*Getter)()));
}

const Member kMembers[] = {
    {timetext::dispid::Value, true, textProperty<&TimeText::Value, &TimeText::setValue>},
    {timetext::dispid::TimeFormat, true, textProperty<&TimeText::TimeFormat, &TimeText::setTimeFormat>},
    {timetext::dispid::Enabled, true, booleanProperty<&TimeText::Enabled, &TimeText::setEnabledState>},
};

const Member* findMember(platform::DispId id)
{
    static const QHash<platform::DispId, const Member*> byId = [] {
        QHash<platform::DispId, const Member*> result;
        for (const Member& m : kMembers)
            result.insert(m.id, &m);
        return result;
    }();
    return byId.value(id, nullptr);
}

} // namespace

Variant TimeText::Invoke(platform::DispId id, InvokeKind kind, std::vector<Variant>& args)
{
    const Member* member = findMember(id);
    const bool allowed =
        member && (kind == InvokeKind::PropertyGet || (kind == InvokeKind::PropertyLet && member->assignable));
    if (!allowed)
        throw AutomationError(ErrorKind::MemberNotFound);
    DispatchArguments arguments(args, kind == InvokeKind::PropertyGet ? 0 : 1);
    return member->handler(*this, kind, arguments);
}

} // namespace tabulon
