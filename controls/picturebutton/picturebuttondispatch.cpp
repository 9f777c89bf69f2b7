// The picture button's dispatch interface: every property and method by its dispatch id,
// with the kinds of access it allows and the conversion of its arguments.
#include "controls/picturebutton/picturebutton.h"
#include "platform/dispatchtable.h"

namespace tabulon {

namespace {

using platform::DispatchArguments;
using platform::InvokeKind;
using platform::Variant;
namespace dispid = picturebutton::dispid;
using platform::booleanProperty;
using platform::Call;
using platform::Get;
using platform::Let;
using platform::pictureProperty;
using platform::Set;
using platform::textProperty;

// Each entry gives a member's dispatch id, the invoke kinds it accepts and its handler. The
// picture properties accept Get and Set, because object references are assigned with Set.
// AutoMouseDown, Enabled and RectStr take plain values, so they accept Get and Let. Enabled goes
// through setEnabledState rather than QWidget::setEnabled, so the enabled state and the shown
// picture change together.
const platform::DispatchMember<PictureButton> kMembers[] = {
    {dispid::Picture, Get | Set, 0, pictureProperty<&PictureButton::Picture, &PictureButton::setPicture>},
    {dispid::FocusPicture, Get | Set, 0,
     pictureProperty<&PictureButton::FocusPicture, &PictureButton::setFocusPicture>},
    {dispid::FalsePicture, Get | Set, 0,
     pictureProperty<&PictureButton::FalsePicture, &PictureButton::setFalsePicture>},
    {dispid::MouseMovePicture, Get | Set, 0,
     pictureProperty<&PictureButton::MouseMovePicture, &PictureButton::setMouseMovePicture>},
    {dispid::MouseMoveFocusPicture, Get | Set, 0,
     pictureProperty<&PictureButton::MouseMoveFocusPicture, &PictureButton::setMouseMoveFocusPicture>},
    {dispid::MouseDownPicture, Get | Set, 0,
     pictureProperty<&PictureButton::MouseDownPicture, &PictureButton::setMouseDownPicture>},
    {dispid::MouseDownFocusPicture, Get | Set, 0,
     pictureProperty<&PictureButton::MouseDownFocusPicture, &PictureButton::setMouseDownFocusPicture>},
    {dispid::AutoMouseDown, Get | Let, 0,
     booleanProperty<&PictureButton::AutoMouseDown, &PictureButton::setAutoMouseDown>},
    {dispid::Enabled, Get | Let, 0, booleanProperty<&PictureButton::Enabled, &PictureButton::setEnabledState>},
    {dispid::RectStr, Get | Let, 0, textProperty<&PictureButton::RectStr, &PictureButton::setRectStr>},
    {dispid::ShowRECT, Call, 0,
     [](PictureButton& b, InvokeKind, DispatchArguments&) -> Variant {
         // ShowRECT takes no arguments, reshapes the window from the current RectStr, and answers
         // with an empty Variant.
         b.ShowRECT();
         return {};
     }},
};

} // namespace

// The table is built from kMembers on the first call and then shared by every button. The id, kind
// and arguments are passed to it unchanged.
Variant PictureButton::Invoke(platform::DispId id, InvokeKind kind, std::vector<Variant>& args)
{
    static const platform::DispatchTable<PictureButton> table(kMembers);
    return table.invoke(*this, id, kind, args);
}

} // namespace tabulon
