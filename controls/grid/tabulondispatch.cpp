// The grid's dispatch interface _Tabulon: every property and method by its dispatch id,
// with the kinds of access it allows and the conversion of its arguments.
#include "controls/grid/tabulon.h"
#include "platform/dispatchtable.h"

namespace tabulon {

namespace {

using platform::booleanProperty;
using platform::Call;
using platform::colorProperty;
using platform::DispatchArguments;
using platform::fontProperty;
using platform::Get;
using platform::InvokeKind;
using platform::Let;
using platform::longProperty;
using platform::pictureProperty;
using platform::Set;
using platform::Variant;

// The parameters of SetStyle that have no default arrive as Null when left out.
Variant nullWhenLeftOut(const DispatchArguments& a, std::size_t i)
{
    // A parameter the caller gave passes through as it stands. Only a left-out one becomes Null,
    // so SetStyle cannot tell an explicit Null from an omitted argument.
    return a.optional(i, Variant::null());
}

// Each entry holds a dispatch id, the access kinds it accepts, its argument count and its handler.
// Read-only properties such as HScrollShow name only a getter and allow only Get. Object
// properties (BackPicture, Font, FontSelect) take Set rather than Let. PictureHead accepts both
// Let and Set.
const platform::DispatchMember<Tabulon> kMembers[] = {
    // Properties.
    {dispid::TableMaxWidth, Get | Let, 0, longProperty<&Tabulon::TableMaxWidth, &Tabulon::setTableMaxWidth>},
    {dispid::TableMaxHeight, Get | Let, 0, longProperty<&Tabulon::TableMaxHeight, &Tabulon::setTableMaxHeight>},
    {dispid::NewProcAddress, Get | Let, 0, longProperty<&Tabulon::NewProcAddress, &Tabulon::setNewProcAddress>},
    {dispid::HScrollShow, Get, 0, booleanProperty<&Tabulon::HScrollShow>},
    {dispid::VScrollShow, Get, 0, booleanProperty<&Tabulon::VScrollShow>},
    {dispid::CollAlpha, Get | Let, 0, longProperty<&Tabulon::CollAlpha, &Tabulon::setCollAlpha>},
    {dispid::HeadBackColor, Get | Let, 0, colorProperty<&Tabulon::HeadBackColor, &Tabulon::setHeadBackColor>},
    {dispid::HeadBrightColor, Get | Let, 0, colorProperty<&Tabulon::HeadBrightColor, &Tabulon::setHeadBrightColor>},
    {dispid::MultiSelect, Get | Let, 0, booleanProperty<&Tabulon::MultiSelect, &Tabulon::setMultiSelect>},
    {dispid::HeadShadowColor, Get | Let, 0, colorProperty<&Tabulon::HeadShadowColor, &Tabulon::setHeadShadowColor>},
    {dispid::BackPicture, Get | Set, 0, pictureProperty<&Tabulon::BackPicture, &Tabulon::setBackPicture>},
    {dispid::BackFillStyle, Get | Let, 0, longProperty<&Tabulon::BackFillStyle, &Tabulon::setBackFillStyle>},
    {dispid::BackMoveStyle, Get | Let, 0, longProperty<&Tabulon::BackMoveStyle, &Tabulon::setBackMoveStyle>},
    {dispid::SmallChange, Get | Let, 0, longProperty<&Tabulon::SmallChange, &Tabulon::setSmallChange>},
    {dispid::LargeChange, Get | Let, 0, longProperty<&Tabulon::LargeChange, &Tabulon::setLargeChange>},
    {dispid::BackColor, Get | Let, 0, colorProperty<&Tabulon::BackColor, &Tabulon::setBackColor>},
    {dispid::TableColor, Get | Let, 0, colorProperty<&Tabulon::TableColor, &Tabulon::setTableColor>},
    {dispid::SelectItem, Get | Let, 0, longProperty<&Tabulon::SelectItem, &Tabulon::setSelectItem>},
    {dispid::IsKeyEvent, Get | Let, 0, booleanProperty<&Tabulon::IsKeyEvent, &Tabulon::setIsKeyEvent>},
    {dispid::SelectCol, Get | Let, 0, longProperty<&Tabulon::SelectCol, &Tabulon::setSelectCol>},
    {dispid::Font, Get | Set, 0, fontProperty<&Tabulon::Font, &Tabulon::setFont>},
    {dispid::ForeColor, Get | Let, 0, colorProperty<&Tabulon::ForeColor, &Tabulon::setForeColor>},
    {dispid::ForeColorHead, Get | Let, 0, colorProperty<&Tabulon::ForeColorHead, &Tabulon::setForeColorHead>},
    {dispid::Edit, Get | Let, 0, booleanProperty<&Tabulon::Edit, &Tabulon::setEdit>},
    {dispid::FontSelect, Get | Set, 0, fontProperty<&Tabulon::FontSelect, &Tabulon::setFontSelect>},
    {dispid::BackColorSelect, Get | Let, 0, colorProperty<&Tabulon::BackColorSelect, &Tabulon::setBackColorSelect>},
    {dispid::ForeColorSelect, Get | Let, 0, colorProperty<&Tabulon::ForeColorSelect, &Tabulon::setForeColorSelect>},
    {dispid::PictureHead, Get | Let | Set, 0, pictureProperty<&Tabulon::PictureHead, &Tabulon::setPictureHead>},
    {dispid::Check, Get | Let, 0, booleanProperty<&Tabulon::Check, &Tabulon::setCheck>},
    {dispid::Rows, Get | Let, 0, longProperty<&Tabulon::Rows, &Tabulon::setRows>},
    {dispid::Cols, Get | Let, 0, longProperty<&Tabulon::Cols, &Tabulon::setCols>},

    // Methods. Every argument is converted before the member runs, so a conversion
    // error leaves the grid unchanged.
    {dispid::Refresh, Call, 0,
     [](Tabulon& t, InvokeKind, DispatchArguments&) -> Variant {
         t.Refresh();
         // An empty Variant is the result of every method that reports nothing.
         return {};
     }},
    {dispid::HScrollMove, Call, 2,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant {
         // Both positions are converted before HScrollMove runs. C++ leaves the order of the two
         // conversions unspecified, so if both fail, either error may be the one raised.
         t.HScrollMove(a.toLong(0), a.toLong(1));
         return {};
     }},
    {dispid::VScrollMove, Call, 2,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant {
         t.VScrollMove(a.toLong(0), a.toLong(1));
         return {};
     }},
    {dispid::ShowSelect, Call, 0,
     [](Tabulon& t, InvokeKind, DispatchArguments&) -> Variant {
         t.ShowSelect();
         return {};
     }},
    {dispid::Clear, Call, 0,
     [](Tabulon& t, InvokeKind, DispatchArguments&) -> Variant {
         t.Clear();
         return {};
     }},
    {dispid::SetSelect, Call, 2,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant {
         // The member's own result becomes the value returned to the caller.
         return t.SetSelect(a.toLong(0), a.toBoolean(1));
     }},
    {dispid::SetRowToHead, Call, 2,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant {
         return t.SetRowToHead(a.toLong(0), a.toBoolean(1));
     }},
    {dispid::UniteRC, Call, 4,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant {
         // The last two arguments default to 1 when left out. For example, UniteRC(3, 2) reaches
         // the member as UniteRC(3, 2, 1, 1).
         return t.UniteRC(a.toLong(0), a.toLong(1), a.toLong(2, 1), a.toLong(3, 1));
     }},
    {dispid::SetValue, Call, 4,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant {
         // Named locals fix the order of conversion: row, then column, then caption. Index 2 is
         // checked for presence only inside the call. Its Variant reaches SetValue unconverted, so
         // a value of any kind can be stored.
         const std::int32_t y = a.toLong(0);
         const std::int32_t x = a.toLong(1);
         // A left-out caption arrives as an empty string.
         const QString caption = a.toText(3, QString());
         return t.SetValue(y, x, a.required(2), caption);
     }},
    {dispid::GetValue, Call, 2,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant { return t.GetValue(a.toLong(0), a.toLong(1)); }},
    {dispid::GetSelect, Call, 1,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant { return t.GetSelect(a.toLong(0)); }},
    {dispid::GetCheckState, Call, 1,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant { return t.GetCheckState(a.toLong(0)); }},
    {dispid::SetCheckState, Call, 2,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant {
         // The state argument goes through toBoolean and has no default, so it must be given.
         return t.SetCheckState(a.toLong(0), a.toBoolean(1));
     }},
    {dispid::SetStyle, Call, 9,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant {
         // Only the column index is required. Width defaults to 120, alignment to Left_Alignment,
         // style to CollStyle, visibility to true and the cell type to TextType.
         const std::int32_t x = a.toLong(0);
         const std::int32_t width = a.toLong(1, 120);
         const std::int32_t alignment = a.toLong(2, Left_Alignment);
         const std::int32_t style = a.toLong(3, CollStyle);
         const bool visible = a.toBoolean(4, true);
         const std::int32_t type = a.toLong(5, TextType);
         // The last three parameters are passed as Variants without conversion, as Null when
         // omitted, so SetStyle decides how to read them.
         return t.SetStyle(x, width, alignment, style, visible, type, nullWhenLeftOut(a, 6), nullWhenLeftOut(a, 7),
                           nullWhenLeftOut(a, 8));
     }},
    {dispid::SetFont, Call, 5,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant {
         const std::int32_t y = a.toLong(0);
         const std::int32_t x = a.toLong(1);
         // The font has no default, so a left-out or non-font third argument fails here, before
         // any colour is read.
         const platform::Font font = a.toFont(2);
         // Both colour defaults exceed the int32 maximum, so the cast gives them negative values.
         // They are still passed to SetFont as plain longs.
         const std::int32_t foreColor = a.toLong(3, static_cast<std::int32_t>(0x8000000D));
         const std::int32_t backColor = a.toLong(4, static_cast<std::int32_t>(0x80000005));
         return t.SetFont(y, x, font, foreColor, backColor);
     }},
    // The editor parameters keep "left out" apart from Null: the editors read them by kind.
    {dispid::SetEdit, Call, 5,
     [](Tabulon& t, InvokeKind, DispatchArguments& a) -> Variant {
         // Only the editor type has a default. The four parameters stay Missing when left out,
         // unlike SetStyle's Null, so an editor can tell an omitted argument from an explicit
         // Null.
         const std::int32_t type = a.toLong(0, TextType);
         return t.SetEdit(type, a.optional(1, Variant::missing()), a.optional(2, Variant::missing()),
                          a.optional(3, Variant::missing()), a.optional(4, Variant::missing()));
     }},
};

} // namespace

Variant Tabulon::Invoke(platform::DispId id, InvokeKind kind, std::vector<Variant>& args)
{
    // The table is a function-local static. It is built from kMembers on the first Invoke and
    // shared by every grid instance afterwards. C++ makes that first construction thread-safe.
    static const platform::DispatchTable<Tabulon> table(kMembers);
    // The table looks up the entry by id, checks the access kind and the argument count, and runs
    // the handler on this grid. The handler's Variant is returned unchanged.
    return table.invoke(*this, id, kind, args);
}

} // namespace tabulon
