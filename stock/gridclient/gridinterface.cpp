/*
 * Each wrapper passes a tabulon_contract dispatch id, an invoke kind (property get, property let
 * or method) and the arguments, in the control's order, to invoke. invoke is the only place that
 * touches control_. The setters and methods throw away the returned Variant.
 */
#include "stock/gridclient/gridinterface.h"

namespace stock {

using platform::InvokeKind;
using platform::Variant;
namespace id = tabulon_contract;

Variant GridInterface::invoke(platform::DispId member, InvokeKind kind, std::vector<Variant> args)
{
    // Without a control, every call becomes a no-op and returns an Empty Variant.
    if (!control_)
        return Variant();
    return control_->Invoke(member, kind, args);
}

Variant GridInterface::Cols()
{
    return invoke(id::Cols, InvokeKind::PropertyGet, {});
}

void GridInterface::setCols(std::int32_t cols)
{
    invoke(id::Cols, InvokeKind::PropertyLet, {cols});
}

Variant GridInterface::Rows()
{
    return invoke(id::Rows, InvokeKind::PropertyGet, {});
}

void GridInterface::setRows(std::int32_t rows)
{
    invoke(id::Rows, InvokeKind::PropertyLet, {rows});
}

void GridInterface::setEdit(bool edit)
{
    invoke(id::Edit, InvokeKind::PropertyLet, {edit});
}

void GridInterface::Refresh()
{
    invoke(id::Refresh, InvokeKind::Method, {});
}

void GridInterface::SetValue(std::int32_t y, std::int32_t x, const Variant& value)
{
    // The row index y comes before the column x, matching the member's argument order.
    invoke(id::SetValue, InvokeKind::Method, {y, x, value});
}

Variant GridInterface::GetValue(std::int32_t y, std::int32_t x)
{
    return invoke(id::GetValue, InvokeKind::Method, {y, x});
}

void GridInterface::SetRowToHead(std::int32_t index, bool head)
{
    invoke(id::SetRowToHead, InvokeKind::Method, {index, head});
}

void GridInterface::SetStyle(std::int16_t x, std::int16_t width, std::int16_t alignment, std::int16_t style,
                             bool visible, std::int16_t type, const std::vector<Variant>& parameters)
{
    // The six fixed arguments come first, then the editor parameters are appended; for example,
    // two parameters make an eight-argument call.
    std::vector<Variant> args{x, width, alignment, style, visible, type};
    args.insert(args.end(), parameters.begin(), parameters.end());
    invoke(id::SetStyle, InvokeKind::Method, std::move(args));
}

} // namespace stock
