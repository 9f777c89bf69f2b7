#pragma once

#include "platform/dispatch.h"
#include "platform/variant.h"

#include <cstdint>
#include <vector>

namespace stock {

// What the program knows of the grid control Orvix.Tabulon: the members it calls, by their
// dispatch identifiers, and the enumeration values it passes. These numbers are the
// control's public contract; the program includes no header of the control library.
namespace tabulon_contract {

inline constexpr platform::DispId Cols = 0x68030000;
inline constexpr platform::DispId Rows = 0x68030001;
inline constexpr platform::DispId Edit = 0x68030007;
inline constexpr platform::DispId Refresh = 0x60030035;
inline constexpr platform::DispId SetRowToHead = 0x6003003C;
inline constexpr platform::DispId SetValue = 0x6003003E;
inline constexpr platform::DispId GetValue = 0x6003003F;
inline constexpr platform::DispId SetStyle = 0x60030043;

// AlignmentStyleType
inline constexpr std::int16_t Left_Alignment = 0;
inline constexpr std::int16_t Center_Alignment = 2;
// EditStyleType
inline constexpr std::int16_t CollStyle = 0;
// EditItemType
inline constexpr std::int16_t TextType = 0;
inline constexpr std::int16_t NumericType = 2;
inline constexpr std::int16_t DateTimeType = 5;

} // namespace tabulon_contract

// Tabulon1 as the program drives it: late-bound calls by dispatch identifier, with the
// argument types the program's calls have. Errors the control reports arrive as
// platform::AutomationError. Without a control (its library could not be loaded) every
// call does nothing and the getters give Empty.
class GridInterface {
public:
    GridInterface() = default;
    explicit GridInterface(platform::Dispatch* control) : control_(control) {}

    bool isPresent() const { return control_ != nullptr; }

    platform::Variant Cols();
    void setCols(std::int32_t cols);
    platform::Variant Rows();
    void setRows(std::int32_t rows);
    void setEdit(bool edit);
    void Refresh();
    // The three-argument form: the caption becomes the value's text.
    void SetValue(std::int32_t y, std::int32_t x, const platform::Variant& value);
    platform::Variant GetValue(std::int32_t y, std::int32_t x);
    void SetRowToHead(std::int32_t index, bool head);
    // SetStyle with six arguments and then as many editor parameters (nTypeP2 onwards) as given.
    void SetStyle(std::int16_t x, std::int16_t width, std::int16_t alignment, std::int16_t style, bool visible,
                  std::int16_t type, const std::vector<platform::Variant>& parameters = {});

private:
    platform::Variant invoke(platform::DispId member, platform::InvokeKind kind, std::vector<platform::Variant> args);

    platform::Dispatch* control_ = nullptr;
};

} // namespace stock
