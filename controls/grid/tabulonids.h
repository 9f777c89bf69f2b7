#pragma once

#include "platform/dispatch.h"

#include <QUuid>
#include <cstdint>

// The grid control's public identity: what hosts bind to by number. Changing any value
// here breaks every host.
namespace tabulon {

inline constexpr char TypeLibraryName[] = "Orvix"; // version 1.0
inline constexpr char ProgId[] = "Orvix.Tabulon";

// {A74C4D60-6180-478E-A7F1-525D465C835B}
inline constexpr QUuid TypeLibraryId{0xA74C4D60, 0x6180, 0x478E, 0xA7, 0xF1, 0x52, 0x5D, 0x46, 0x5C, 0x83, 0x5B};
// {10F7A70D-9054-4FA2-8FFC-E4C4A9B81645}
inline constexpr QUuid ClassId{0x10F7A70D, 0x9054, 0x4FA2, 0x8F, 0xFC, 0xE4, 0xC4, 0xA9, 0xB8, 0x16, 0x45};
// _Tabulon {57EAD0AB-62C0-4A64-B99A-9C379AAB2BA7}
inline constexpr QUuid DispatchInterfaceId{0x57EAD0AB, 0x62C0, 0x4A64, 0xB9, 0x9A, 0x9C, 0x37, 0x9A, 0xAB, 0x2B, 0xA7};
// __Tabulon {BD97EE81-27CD-4775-95C0-00B2729E40B9}
inline constexpr QUuid EventInterfaceId{0xBD97EE81, 0x27CD, 0x4775, 0x95, 0xC0, 0x00, 0xB2, 0x72, 0x9E, 0x40, 0xB9};

// Dispatch identifiers of the properties and methods of _Tabulon.
namespace dispid {
using platform::DispId;

// Properties.
inline constexpr DispId TableMaxWidth = 0x40030000;
inline constexpr DispId TableMaxHeight = 0x40030001;
inline constexpr DispId NewProcAddress = 0x40030002;
inline constexpr DispId HScrollShow = 0x6803001A;
inline constexpr DispId VScrollShow = 0x68030019;
inline constexpr DispId CollAlpha = 0x68030018;
inline constexpr DispId HeadBackColor = 0x68030017;
inline constexpr DispId HeadBrightColor = 0x68030016;
inline constexpr DispId MultiSelect = 0x68030015;
inline constexpr DispId HeadShadowColor = 0x68030014;
inline constexpr DispId BackPicture = 0x68030013;
inline constexpr DispId BackFillStyle = 0x68030012;
inline constexpr DispId BackMoveStyle = 0x68030011;
inline constexpr DispId SmallChange = 0x68030010;
inline constexpr DispId LargeChange = 0x6803000F;
inline constexpr DispId BackColor = 0x6803000E;
inline constexpr DispId TableColor = 0x6803000D;
inline constexpr DispId SelectItem = 0x6803000C;
inline constexpr DispId IsKeyEvent = 0x6803000B;
inline constexpr DispId SelectCol = 0x6803000A;
inline constexpr DispId Font = platform::DispIdFont;
inline constexpr DispId ForeColor = 0x68030009;
inline constexpr DispId ForeColorHead = 0x68030008;
inline constexpr DispId Edit = 0x68030007;
inline constexpr DispId FontSelect = 0x68030006;
inline constexpr DispId BackColorSelect = 0x68030005;
inline constexpr DispId ForeColorSelect = 0x68030004;
inline constexpr DispId PictureHead = 0x68030003;
inline constexpr DispId Check = 0x68030002;
inline constexpr DispId Rows = 0x68030001;
inline constexpr DispId Cols = 0x68030000;

// Methods.
inline constexpr DispId Refresh = 0x60030035;
inline constexpr DispId HScrollMove = 0x60030036;
inline constexpr DispId VScrollMove = 0x60030037;
inline constexpr DispId ShowSelect = 0x60030038;
inline constexpr DispId Clear = 0x6003003A;
inline constexpr DispId SetSelect = 0x6003003B;
inline constexpr DispId SetRowToHead = 0x6003003C;
inline constexpr DispId UniteRC = 0x6003003D;
inline constexpr DispId SetValue = 0x6003003E;
inline constexpr DispId GetValue = 0x6003003F;
inline constexpr DispId GetSelect = 0x60030040;
inline constexpr DispId GetCheckState = 0x60030041;
inline constexpr DispId SetCheckState = 0x60030042;
inline constexpr DispId SetStyle = 0x60030043;
inline constexpr DispId SetFont = 0x60030044;
inline constexpr DispId SetEdit = 0x60030045;
} // namespace dispid

// Event numbers of __Tabulon, with their arguments in order (in-out: read back).
namespace eventid {
using platform::DispId;

inline constexpr DispId ComboClick = 1;   // Row, Col, New_Select, Cancel in-out
inline constexpr DispId EditComboBox = 2; // Row, Col, New_List in-out
inline constexpr DispId SelectChange = 3; // Row, Col
inline constexpr DispId RowChange = 4;    // New_Row, Cancel in-out
inline constexpr DispId EditOver = 5;     // Row, Col, NewValue
inline constexpr DispId ButtonClick = 6;  // Row, Col, ReturnValue in-out
inline constexpr DispId DblClick = 7;     // Row, Col
inline constexpr DispId OLEStartDrag = 8; // Data in-out, AllowedEffects in-out
inline constexpr DispId OLESetData = 9;   // Data in-out, DataFormat in-out
inline constexpr DispId OLEDragDrop = 10; // Data, Effect, Button, Shift in-out; Col, Row
inline constexpr DispId OLEDragOver = 11; // as OLEDragDrop, then State in-out
inline constexpr DispId ShowMenu = 12;    // X, Y
} // namespace eventid

// Enumerations (all Long).
enum EditItemType : std::int32_t {
    NotEdit = -1,
    TextType = 0,
    TextCoLfType = 1,
    NumericType = 2,
    ComboType = 3,
    ComboTextType = 4,
    DateTimeType = 5,
    TextButton = 6,
    CheckType = 7,
};

enum EditStyleType : std::int32_t {
    CollStyle = 0, // ordinary data column
    HeadStyle = 1, // column drawn like a header
};

enum AlignmentStyleType : std::int32_t {
    Left_Alignment = 0,
    Right_Alignment = 1,
    Center_Alignment = 2,
};

enum BackStyleEnum : std::int32_t {
    Tile_Image = 0, // picture repeated from the top left corner
    Drag_Image = 1, // picture stretched over the control
};

enum BackMoveStyleEnum : std::int32_t {
    Quiet_Move = 0,
    Follow_Move = 1,
};

} // namespace tabulon
