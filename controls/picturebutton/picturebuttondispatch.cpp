// The picture button's dispatch interface: every property and method by its dispatch id,
// with the kinds of access it allows and the conversion of its arguments.
#include "controls/picturebutton/picturebutton.h"

#include <QHash>

namespace tabulon {

namespace {

using platform::AutomationError;
using platform::DispatchArguments;
using platform::ErrorKind;
using platform::InvokeKind;
using platform::Variant;
namespace dispid = picturebutton::dispid;

enum Access : unsigned {
    Get = 1,
    Let = 2,
    Set = 4,
    Call = 8,
};

unsigned accessOf(InvokeKind kind)
{
    switch (kind) {
    case InvokeKind::Method: return Call;
    case InvokeKind::PropertyGet: return Get;
    case InvokeKind::PropertyLet: return Let;
    case InvokeKind::PropertySet: return Set;
    }
    return 0;
}

using Handler = Variant (*)(PictureButton&, InvokeKind, DispatchArguments&);

struct Member {
    platform::DispId id;
    unsigned access;
    Handler handler;
};

// Property handlers: get returns the value as its automation type, let and set convert
// the one argument and call the setter.
template <auto Getter, auto Setter>
Variant pictureProperty(PictureButton& b, InvokeKind kind, DispatchArguments& a)
{
    if (kind != InvokeKind::PropertyGet) {
        (b.*Setter)(a.toPicture(0));
        return {};
    }
    return Variant((b.*Getter)());
}

template <auto Getter, auto Setter>
Variant booleanProperty(PictureButton& b, InvokeKind kind, DispatchArguments& a)
{
    if (kind != InvokeKind::PropertyGet) {
        (b.*Setter)(a.toBoolean(0));
        return {};
    }
    return Variant(bool((b.*Getter)()));
}

Variant rectStrProperty(PictureButton& b, InvokeKind kind, DispatchArguments& a)
{
    if (kind != InvokeKind::PropertyGet) {
        b.setRectStr(a.required(0).toText());
        return {};
    }
    return Variant(b.RectStr());
}

const Member kMembers[] = {
    {dispid::Picture, Get | Set, pictureProperty<&PictureButton::Picture, &PictureButton::setPicture>},
    {dispid::FocusPicture, Get | Set, pictureProperty<&PictureButton::FocusPicture, &PictureButton::setFocusPicture>},
    {dispid::FalsePicture, Get | Set, pictureProperty<&PictureButton::FalsePicture, &PictureButton::setFalsePicture>},
    {dispid::MouseMovePicture, Get | Set,
     pictureProperty<&PictureButton::MouseMovePicture, &PictureButton::setMouseMovePicture>},
    {dispid::MouseMoveFocusPicture, Get | Set,
     pictureProperty<&PictureButton::MouseMoveFocusPicture, &PictureButton::setMouseMoveFocusPicture>},
    {dispid::MouseDownPicture, Get | Set,
     pictureProperty<&PictureButton::MouseDownPicture, &PictureButton::setMouseDownPicture>},
    {dispid::MouseDownFocusPicture, Get | Set,
     pictureProperty<&PictureButton::MouseDownFocusPicture, &PictureButton::setMouseDownFocusPicture>},
    {dispid::AutoMouseDown, Get | Let, booleanProperty<&PictureButton::AutoMouseDown, &PictureButton::setAutoMouseDown>},
    {dispid::Enabled, Get | Let, booleanProperty<&PictureButton::Enabled, &PictureButton::setEnabledState>},
    {dispid::RectStr, Get | Let, rectStrProperty},
    {dispid::ShowRECT, Call,
     [](PictureButton& b, InvokeKind, DispatchArguments&) -> Variant {
         b.ShowRECT();
         return {};
     }},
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

Variant PictureButton::Invoke(platform::DispId id, InvokeKind kind, std::vector<Variant>& args)
{
    const Member* member = findMember(id);
    if (!member || !(member->access & accessOf(kind)))
        throw AutomationError(ErrorKind::MemberNotFound);
    // A property takes no argument to get and its value to assign; ShowRECT takes none.
    DispatchArguments arguments(args, kind == InvokeKind::PropertyGet || kind == InvokeKind::Method ? 0 : 1);
    return member->handler(*this, kind, arguments);
}

} // namespace tabulon
