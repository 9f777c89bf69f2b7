#pragma once

#include "platform/automationerror.h"
#include "platform/dispatch.h"
#include "platform/variant.h"

#include <QHash>
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

// A control's dispatch interface as data: one row per member with its id, the kinds of
// access it allows, its parameter count and a handler that converts the arguments and
// calls the control. Every control of the library dispatches through this one table type.
namespace platform {

enum MemberAccess : unsigned {
    Get = 1,
    Let = 2,
    Set = 4,
    Call = 8,
};

inline unsigned accessOf(InvokeKind kind)
{
    switch (kind) {
    case InvokeKind::Method: return Call;
    case InvokeKind::PropertyGet: return Get;
    case InvokeKind::PropertyLet: return Let;
    case InvokeKind::PropertySet: return Set;
    }
    return 0;
}

template <class Object>
struct DispatchMember {
    using Handler = Variant (*)(Object&, InvokeKind, DispatchArguments&);
    DispId id;
    unsigned access;
    std::size_t parameterCount; // of a method; a property takes none to get and its value to assign
    Handler handler;
};

template <class Object>
class DispatchTable {
public:
    explicit DispatchTable(std::span<const DispatchMember<Object>> members)
    {
        for (const DispatchMember<Object>& m : members)
            byId_.insert(m.id, &m);
    }

    // An unknown id, or a kind the member does not allow, raises MemberNotFound.
    Variant invoke(Object& object, DispId id, InvokeKind kind, std::vector<Variant>& args) const
    {
        const DispatchMember<Object>* member = byId_.value(id, nullptr);
        if (!member || !(member->access & accessOf(kind)))
            throw AutomationError(ErrorKind::MemberNotFound);
        const std::size_t parameterCount = kind == InvokeKind::Method        ? member->parameterCount
                                           : kind == InvokeKind::PropertyGet ? 0
                                                                             : 1;
        DispatchArguments arguments(args, parameterCount);
        return member->handler(object, kind, arguments);
    }

private:
    QHash<DispId, const DispatchMember<Object>*> byId_;
};

// The class a property getter belongs to, so that a handler's object type follows from it.
template <class>
struct GetterOwner;
template <class R, class C>
struct GetterOwner<R (C::*)() const> {
    using type = C;
};
template <auto Getter>
using OwnerOf = typename GetterOwner<decltype(Getter)>::type;

// Property handlers: get returns the value as its automation type, let and set convert
// the one argument and call the setter. A get-only property has no setter.
template <auto Getter, auto Setter = nullptr>
Variant longProperty(OwnerOf<Getter>& object, InvokeKind kind, DispatchArguments& a)
{
    if constexpr (!std::is_null_pointer_v<decltype(Setter)>) {
        if (kind != InvokeKind::PropertyGet) {
            (object.*Setter)(a.toLong(0));
            return {};
        }
    }
    return Variant(std::int32_t((object.*Getter)()));
}

template <auto Getter, auto Setter = nullptr>
Variant booleanProperty(OwnerOf<Getter>& object, InvokeKind kind, DispatchArguments& a)
{
    if constexpr (!std::is_null_pointer_v<decltype(Setter)>) {
        if (kind != InvokeKind::PropertyGet) {
            (object.*Setter)(a.toBoolean(0));
            return {};
        }
    }
    return Variant(bool((object.*Getter)()));
}

template <auto Getter, auto Setter>
Variant textProperty(OwnerOf<Getter>& object, InvokeKind kind, DispatchArguments& a)
{
    if (kind != InvokeKind::PropertyGet) {
        (object.*Setter)(a.required(0).toText());
        return {};
    }
    return Variant((object.*Getter)());
}

// Colours travel as Long; the unsigned form of a colour with the high bit set is taken too.
template <auto Getter, auto Setter>
Variant colorProperty(OwnerOf<Getter>& object, InvokeKind kind, DispatchArguments& a)
{
    if (kind != InvokeKind::PropertyGet) {
        (object.*Setter)(a.toColor(0));
        return {};
    }
    return Variant(static_cast<std::int32_t>((object.*Getter)()));
}

template <auto Getter, auto Setter>
Variant fontProperty(OwnerOf<Getter>& object, InvokeKind kind, DispatchArguments& a)
{
    if (kind != InvokeKind::PropertyGet) {
        (object.*Setter)(a.toFont(0));
        return {};
    }
    return Variant((object.*Getter)());
}

template <auto Getter, auto Setter>
Variant pictureProperty(OwnerOf<Getter>& object, InvokeKind kind, DispatchArguments& a)
{
    if (kind != InvokeKind::PropertyGet) {
        (object.*Setter)(a.toPicture(0));
        return {};
    }
    return Variant((object.*Getter)());
}

} // namespace platform
