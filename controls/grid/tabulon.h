#pragma once

#include "controls/grid/tabulonids.h"
#include "controls/grid/tabulontable.h"
#include "controls/librarycontrol.h"
#include "controls/surface/gdiplusclass.h"
#include "platform/olecolor.h"
#include "platform/variant.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace tabulon {

class TimeText;

// Left, top, right, bottom in client pixels; right and bottom are the next cell's left
// and top.
struct TabulonRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A hit rectangle recorded by painting: the cell drawn there (column 0 for the check
// column).
struct TabulonHitRect {
    TabulonRect rect;
    std::int32_t row = 0;
    std::int32_t col = 0;
};

// The settings the host's store keeps, at their defaults (the fonts aside: a new grid takes
// the host's ambient font). A new control, InitNew and a load from an empty store all start
// from these values.
struct TabulonSettings {
    std::int32_t smallChange = 1;
    std::int32_t largeChange = 5;
    bool check = false;
    std::int32_t collAlpha = 255;
    platform::OleColor backColor = 0x80000005;
    platform::OleColor foreColor = 0x80000008;
    platform::OleColor backColorSelect = 0x8000000D;
    platform::OleColor foreColorSelect = 0x8000000E;
    platform::OleColor foreColorHead = 0x80000008;
    platform::OleColor tableColor = 0x8000000A;
    std::int32_t rows = 2;
    std::int32_t cols = 2;
    std::int32_t selectItem = 0;
    std::int32_t selectCol = 0;
    bool multiSelect = false;
    bool edit = false;
    platform::PicturePtr pictureHead;
    platform::Font font;
    platform::Font fontSelect;
    platform::OleColor headBackColor = 0x8000000F;
    platform::OleColor headBrightColor = 0x80000014;
    platform::OleColor headShadowColor = 0x80000010;
    platform::PicturePtr backPicture;
    std::int32_t backFillStyle = Tile_Image;
    std::int32_t backMoveStyle = Quiet_Move;

    bool operator==(const TabulonSettings&) const = default;
};

// The grid control. Its window is this widget; hosts reach it through Invoke (dispatch
// ids of tabulonids.h), the program's tests and the control's own parts through the
// members below. Properties are a getter named as the property and a setter "set" +
// name; methods keep their interface names. Members report misuse by throwing
// platform::AutomationError.
class Tabulon : public QWidget, public LibraryControl {
    Q_OBJECT

public:
    explicit Tabulon(QWidget* parent = nullptr);
    ~Tabulon() override;

    // --- platform::Control ---
    QWidget* Window() override { return this; }
    platform::Variant Invoke(platform::DispId id, platform::InvokeKind kind,
                             std::vector<platform::Variant>& args) override;
    void InitNew() override;
    void Load(platform::PropertyBag& bag) override;
    void Save(platform::PropertyBag& bag) override;

    // --- Properties ---
    std::int32_t TableMaxWidth() const { return unstored_.tableMaxWidth; }
    void setTableMaxWidth(std::int32_t value) { unstored_.tableMaxWidth = value; }
    std::int32_t TableMaxHeight() const { return unstored_.tableMaxHeight; }
    void setTableMaxHeight(std::int32_t value) { unstored_.tableMaxHeight = value; }
    std::int32_t NewProcAddress() const { return unstored_.newProcAddress; }
    void setNewProcAddress(std::int32_t value) { unstored_.newProcAddress = value; }
    bool HScrollShow() const { return layout_.hScrollShow; }
    bool VScrollShow() const { return layout_.vScrollShow; }
    std::int32_t CollAlpha() const { return settings_.collAlpha; }
    void setCollAlpha(std::int32_t value) { changeProperty(settings_.collAlpha, value, QStringLiteral("CollAlpha")); }
    platform::OleColor HeadBackColor() const { return settings_.headBackColor; }
    void setHeadBackColor(platform::OleColor value)
    {
        changeProperty(settings_.headBackColor, value, QStringLiteral("HeadBackColor"));
    }
    platform::OleColor HeadBrightColor() const { return settings_.headBrightColor; }
    void setHeadBrightColor(platform::OleColor value)
    {
        changeProperty(settings_.headBrightColor, value, QStringLiteral("HeadBrightColor"));
    }
    bool MultiSelect() const { return settings_.multiSelect; }
    void setMultiSelect(bool value);
    platform::OleColor HeadShadowColor() const { return settings_.headShadowColor; }
    void setHeadShadowColor(platform::OleColor value)
    {
        changeProperty(settings_.headShadowColor, value, QStringLiteral("HeadShadowColor"));
    }
    platform::PicturePtr BackPicture() const { return settings_.backPicture; }
    void setBackPicture(const platform::PicturePtr& picture);
    std::int32_t BackFillStyle() const { return settings_.backFillStyle; }
    void setBackFillStyle(std::int32_t value);
    std::int32_t BackMoveStyle() const { return settings_.backMoveStyle; }
    void setBackMoveStyle(std::int32_t value);
    std::int32_t SmallChange() const { return settings_.smallChange; }
    void setSmallChange(std::int32_t value)
    {
        changeProperty(settings_.smallChange, value, QStringLiteral("SmallChange"));
    }
    std::int32_t LargeChange() const { return settings_.largeChange; }
    void setLargeChange(std::int32_t value)
    {
        changeProperty(settings_.largeChange, value, QStringLiteral("LargeChange"));
    }
    platform::OleColor BackColor() const { return settings_.backColor; }
    void setBackColor(platform::OleColor value);
    platform::OleColor TableColor() const { return settings_.tableColor; }
    void setTableColor(platform::OleColor value);
    std::int32_t SelectItem() const { return settings_.selectItem; }
    void setSelectItem(std::int32_t row);
    bool IsKeyEvent() const { return unstored_.isKeyEvent; }
    void setIsKeyEvent(bool value) { unstored_.isKeyEvent = value; }
    std::int32_t SelectCol() const { return settings_.selectCol; }
    void setSelectCol(std::int32_t col);
    const platform::Font& Font() const { return settings_.font; }
    void setFont(const platform::Font& font);
    platform::OleColor ForeColor() const { return settings_.foreColor; }
    void setForeColor(platform::OleColor value)
    {
        changeProperty(settings_.foreColor, value, QStringLiteral("ForeColor"));
    }
    platform::OleColor ForeColorHead() const { return settings_.foreColorHead; }
    void setForeColorHead(platform::OleColor value)
    {
        changeProperty(settings_.foreColorHead, value, QStringLiteral("ForeColorHead"));
    }
    bool Edit() const { return settings_.edit; }
    void setEdit(bool value) { changeProperty(settings_.edit, value, QStringLiteral("Edit")); }
    const platform::Font& FontSelect() const { return settings_.fontSelect; }
    void setFontSelect(const platform::Font& font)
    {
        changeProperty(settings_.fontSelect, font, QStringLiteral("FontSelect"));
    }
    platform::OleColor BackColorSelect() const { return settings_.backColorSelect; }
    void setBackColorSelect(platform::OleColor value)
    {
        changeProperty(settings_.backColorSelect, value, QStringLiteral("BackColorSelect"));
    }
    platform::OleColor ForeColorSelect() const { return settings_.foreColorSelect; }
    void setForeColorSelect(platform::OleColor value)
    {
        changeProperty(settings_.foreColorSelect, value, QStringLiteral("ForeColorSelect"));
    }
    platform::PicturePtr PictureHead() const { return settings_.pictureHead; }
    void setPictureHead(const platform::PicturePtr& picture);
    bool Check() const { return settings_.check; }
    void setCheck(bool value);
    std::int32_t Rows() const { return settings_.rows; }
    void setRows(std::int32_t rows);
    std::int32_t Cols() const { return settings_.cols; }
    void setCols(std::int32_t cols);

    // --- Methods ---
    void Refresh();
    void HScrollMove(std::int32_t newValue, std::int32_t moveCount);
    void VScrollMove(std::int32_t newValue, std::int32_t moveCount);
    void ShowSelect();
    void Clear();
    bool SetSelect(std::int32_t index, bool sState);
    bool SetRowToHead(std::int32_t index, bool hState);
    bool UniteRC(std::int32_t y, std::int32_t x, std::int32_t rowUniteCount = 1, std::int32_t colUniteCount = 1);
    bool SetValue(std::int32_t y, std::int32_t x, const platform::Variant& newValue,
                  const QString& newCaption = QString());
    platform::Variant GetValue(std::int32_t y, std::int32_t x) const;
    bool GetSelect(std::int32_t nRow) const;
    bool GetCheckState(std::int32_t nRow) const;
    bool SetCheckState(std::int32_t nRow, bool newState);
    // Left-out parameters are platform::Variant::missing().
    bool SetStyle(std::int32_t x, std::int32_t nWidth = 120, std::int32_t nAlignment = Left_Alignment,
                  std::int32_t nStyle = CollStyle, bool nVisible = true, std::int32_t nType = TextType,
                  const platform::Variant& nTypeP2 = platform::Variant::missing(),
                  const platform::Variant& nTypeP3 = platform::Variant::missing(),
                  const platform::Variant& nTypeP4 = platform::Variant::missing());
    bool SetFont(std::int32_t y, std::int32_t x, const platform::Font& newFont,
                 std::int32_t newFontColor = static_cast<std::int32_t>(0x8000000D),
                 std::int32_t newBackColor = static_cast<std::int32_t>(0x80000005));
    bool SetEdit(std::int32_t eType = TextType, const platform::Variant& p1 = platform::Variant::missing(),
                 const platform::Variant& p2 = platform::Variant::missing(),
                 const platform::Variant& p3 = platform::Variant::missing(),
                 const platform::Variant& p4 = platform::Variant::missing());

    // --- Events of __Tabulon. Each returns or updates its by-reference arguments as the
    // host left them; a value the host left that cannot be read back keeps the old one. ---
    bool raiseComboClick(std::int32_t row, std::int32_t col, const platform::Variant& newSelect); // Cancel
    void raiseEditComboBox(std::int32_t row, std::int32_t col, QStringList& newList);
    void raiseSelectChange(std::int32_t row, std::int32_t col);
    bool raiseRowChange(std::int32_t newRow); // Cancel
    void raiseEditOver(std::int32_t row, std::int32_t col, const platform::Variant& newValue);
    void raiseButtonClick(std::int32_t row, std::int32_t col, platform::Variant& returnValue);
    void raiseDblClick(std::int32_t row, std::int32_t col);
    void raiseOLEStartDrag(platform::Variant& dataObject, std::int32_t& allowedEffects);
    void raiseOLESetData(platform::Variant& dataObject, std::int16_t& dataFormat);
    void raiseOLEDragDrop(platform::Variant& dataObject, std::int32_t& effect, std::int16_t& button,
                          std::int16_t& shift, std::int32_t col, std::int32_t row);
    void raiseOLEDragOver(platform::Variant& dataObject, std::int32_t& effect, std::int16_t& button,
                          std::int16_t& shift, std::int32_t col, std::int32_t row, std::int16_t& state);
    void raiseShowMenu(std::int32_t x, std::int32_t y);

    // --- State read by the control's painting, interaction and editors, and by tests ---
    const TabulonTable& table() const { return table_; }
    std::int32_t currentRow() const { return currentRow_; }
    std::int32_t currentCol() const { return currentCol_; }
    int rowHeight() const { return layout_.rowHeight; }
    int visibleRows() const { return layout_.visibleRows; }
    int tableWidth() const { return layout_.tableWidth; }
    int hScrollPos() const { return layout_.hScrollPos; }
    int vScrollPos() const { return layout_.vScrollPos; }
    // The client area: the window without the scroll bars that are shown.
    QSize clientSize() const;
    QScrollBar* horizontalBar() const { return layout_.hBar; }
    QScrollBar* verticalBar() const { return layout_.vBar; }
    const TabulonRect& editRect() const { return editor_.rect; }
    const std::vector<TabulonHitRect>& cellRects() const { return layout_.cellRects; }
    const std::vector<TabulonHitRect>& checkRects() const { return layout_.checkRects; }
    bool holdRepaint() const { return layout_.holdRepaint; }
    // The selection band: the pointer position of the last left press and the last one of
    // the band, kept by the mouse handling; painting draws the band while it is active.
    bool bandActive() const { return pointer_.bandActive; }
    void setSelectionBand(const QPoint& press, const QPoint& pointer, bool active);
    bool headPictureLoaded() const { return surfaces_.headPictureLoaded; }
    bool backPictureLoaded() const { return surfaces_.backPictureLoaded; }
    const GDIPlusClass& mainSurface() const { return surfaces_.main; }
    const GDIPlusClass& workSurface() const { return surfaces_.work; }
    const GDIPlusClass& headPictureSurface() const { return surfaces_.headPicture; }
    const GDIPlusClass& backPictureSurface() const { return surfaces_.backPicture; }
    // The solid brush (BackColor) and pen (TableColor) of the main surface, resolved.
    platform::OleColor brushColor() const { return surfaces_.brushColor; }
    platform::OleColor penColor() const { return surfaces_.penColor; }

    // The in-place editors: children of the grid, hidden until an editor opens on a cell.
    QLineEdit* text1() const { return controls_.text1; }
    QPlainTextEdit* text2() const { return controls_.text2; }
    QComboBox* combo1() const { return controls_.combo1; }
    QComboBox* combo2() const { return controls_.combo2; }
    QPushButton* command1() const { return controls_.command1; }
    QCheckBox* check1() const { return controls_.check1; }
    TimeText* timeText1() const { return controls_.timeText1; }
    bool editorOpen() const { return editor_.open; }
    std::int32_t editorKind() const { return editor_.kind; }
    std::int32_t editRow() const { return editor_.row; }
    std::int32_t editCol() const { return editor_.col; }
    bool popupBusy() const { return editor_.popupBusy; }

    // Width of the check column.
    static constexpr int kCheckColumnWidth = 26;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The keys of the editor controls: the grid sees them first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TabulonPainter;
    friend class TabulonMessage;
    friend class TabulonDragData;

    // Counts in range: 1 ≤ y ≤ Rows and 1 ≤ x ≤ Cols (rows only for the row form).
    bool inRange(std::int64_t y, std::int64_t x) const
    {
        return y >= 1 && y <= settings_.rows && x >= 1 && x <= settings_.cols;
    }
    bool rowInRange(std::int64_t row) const { return row >= 1 && row <= settings_.rows; }
    // Counts may be positive while no table exists (a new instance before its first
    // load); reaching a cell then fails with OutOfRange.
    void requireCell(std::int64_t y, std::int64_t x) const;
    void requireRow(std::int64_t row) const;
    // Builds or resizes the tables for the present counts when both are positive.
    void resizeTables(std::int32_t rows, std::int32_t cols);

    // Layout step: table width, visible rows, scroll bars; paints afterwards when a
    // resize of the window started it.
    void layoutStep(bool paintAfter);
    // Whether the last picture is what Refresh would compose now: nothing it was composed
    // from has changed since.
    bool pictureIsCurrent() const;
    // After the current row moved by one from `previous` on a current picture: scrolls the
    // picture by at most one row as ShowSelect would and draws again only the rows that
    // changed. False (nothing done) where that could differ from a whole new picture.
    bool redrawMovedRow(std::int32_t previous);
    void setBar(QScrollBar* bar, bool show, std::int64_t maximum);
    void placeBars();
    std::int64_t contentWidth() const;
    void measureRowHeight();
    // Sets the bar's position (kept in its range) and the scroll position, and repaints.
    void moveBarTo(QScrollBar* bar, std::int64_t position);

    // User interaction: mouse, keys, focus, drag and drop.
    void setUpInteraction();
    // Runs one step started by the user; an automation error (a grid that cannot be
    // painted) ends the step, and the grid keeps its last picture.
    void interact(const std::function<void()>& step);
    void pressLeft(const QPointF& pos);
    void releaseLeft(const QPointF& pos, Qt::KeyboardModifiers modifiers);
    void findResizeBorder(double x);
    void dragColumnBorder(double x);
    void dragBand(const QPointF& pos, Qt::KeyboardModifiers modifiers);
    // Activation: DblClick, or the editor of the current column's kind.
    void activate();
    void pressKey(int key, Qt::KeyboardModifiers modifiers);
    void enterFocus();
    void leaveFocus();
    // Whether `widget` is the control, one of its children, or inside a drop-down window
    // one of them opened (a list, a calendar); a dialog is outside even when its parent is
    // the control.
    bool holdsFocus(const QWidget* widget) const;
    void startDrag();
    void provideDragData(platform::Variant& dataObject, std::int16_t& format);
    // Raises OLEDragOver for `event`; the effect the host answered.
    std::int32_t forwardDragOver(QDropEvent* event, std::int16_t state);
    platform::Variant draggedData() const;
    bool editorSharesCurrentCell() const;
    static bool withCtrlOnly(Qt::KeyboardModifiers modifiers);

    // In-place editors. Each kind is one row of a table (tabulonedit.cpp): what activation
    // passes to SetEdit, how it opens, where its controls stand over the cell, what a
    // commit stores, and the keys it handles.
    struct EditorKind;
    struct EditorPlace;
    struct EditorResult;
    // The date editor's site and event sink.
    class DateEditorHost;
    enum class CommitWay { Key, Mouse, Leaving };
    static const EditorKind* editorKindOf(std::int32_t type);
    void createEditors();
    void openByActivation();
    // False when validation or a cancelled RowChange stopped the commit (the editor stays
    // open).
    bool commitEditor(CommitWay way);
    void cancelEditor();
    // Hides the open kind's controls; the editor is closed.
    void hideEditor();
    void hideEditorControl(QWidget* control);
    // The press that gave the grid the focus leaves an editor that stays open its keys.
    void focusEditor();
    // Places the open editor's controls over editRect: shown where they meet the client
    // area, hidden where they do not or while the edited row is not drawn.
    void placeEditor(bool atOpening);
    bool editedCellExists() const { return table_.contains(editor_.row, editor_.col); }

    // What each kind does when it opens (false: nothing opened).
    bool openText1(const platform::Variant& p1, const platform::Variant& p2, const platform::Variant& p3,
                   const platform::Variant& p4);
    bool openText2(const platform::Variant& p1, const platform::Variant& p2, const platform::Variant& p3,
                   const platform::Variant& p4);
    bool openNumeric(const platform::Variant& p1, const platform::Variant& p2, const platform::Variant& p3,
                     const platform::Variant& p4);
    bool openList(const platform::Variant& p1, const platform::Variant& p2, const platform::Variant& p3,
                  const platform::Variant& p4);
    bool openListText(const platform::Variant& p1, const platform::Variant& p2, const platform::Variant& p3,
                      const platform::Variant& p4);
    bool openButton(const platform::Variant& p1, const platform::Variant& p2, const platform::Variant& p3,
                    const platform::Variant& p4);
    bool openCheck(const platform::Variant& p1, const platform::Variant& p2, const platform::Variant& p3,
                   const platform::Variant& p4);
    bool openDate(const platform::Variant& p1, const platform::Variant& p2, const platform::Variant& p3,
                  const platform::Variant& p4);
    // What a commit of each kind stores and reports.
    EditorResult text1Result() const;
    EditorResult text2Result() const;
    EditorResult listResult() const;
    EditorResult listTextResult() const;
    EditorResult checkResult() const;
    EditorResult dateResult() const;
    // The numeric editor's commit test: shows its message and stops the commit.
    bool numberIsValid(CommitWay way);

    // Inside an open editor (tabuloneditinput.cpp): keys, typed characters, the length
    // limit of the text boxes, list picks and the button.
    bool editorKey(const EditorKind& kind, const QKeyEvent& event);
    bool numericKeyDown(const QKeyEvent& event);
    bool numericCharacter(QChar character) const;
    void setText1(const QString& text);
    void setText2(const QString& text);
    void limitText1();
    void limitText2();
    // ComboClick for the list's present choice; a cancel puts the list back to the cell's
    // stored choice.
    void listPicked(bool textList);
    void clickButton();
    // The date editor's events: its keys and its calendar opening and closing.
    void dateEditorEvent(platform::DispId eventId, std::vector<platform::Variant>& args);

    // The properties the host's store does not keep.
    struct Unstored {
        std::int32_t tableMaxWidth = 320;
        std::int32_t tableMaxHeight = 240;
        std::int32_t newProcAddress = 0;
        bool isKeyEvent = false;
    };

    // Where the table is scrolled, how it is laid out, and what the last picture drew.
    struct Layout {
        int rowHeight = 0;
        int visibleRows = 0;
        int tableWidth = 0;
        int hScrollPos = 0;
        int vScrollPos = 0;
        bool hScrollShow = false;
        bool vScrollShow = false;
        QScrollBar* hBar = nullptr;
        QScrollBar* vBar = nullptr;
        std::vector<TabulonHitRect> cellRects;
        std::vector<TabulonHitRect> checkRects;
        bool holdRepaint = false;
        QString captionScratch; // painting reads every caption into this one buffer
        // What the last whole picture was composed from (see pictureIsCurrent).
        struct PictureKey {
            std::uint64_t tableRevision = 0;
            TabulonSettings settings;
            platform::OleColor surfaceBack = 0;
            QSize client;
            QSize surface;
            int rowHeight = 0;
            int visibleRows = 0;
            int hScrollPos = 0;
            int vScrollPos = 0;
            std::int32_t currentRow = 0;
            std::int32_t currentCol = 0;
            bool headPictureLoaded = false;
            bool backPictureLoaded = false;
            bool bandActive = false;

            bool operator==(const PictureKey&) const = default;
        };
        std::optional<PictureKey> picture;
    };
    // The key of a picture composed now.
    Layout::PictureKey pictureKey() const;

    // The pointer and drag and drop: the last left press, the selection band, the column
    // border being dragged.
    struct Pointer {
        bool bandActive = false;
        int downX = 0;
        int downY = 0;
        int lastX = 0;
        int lastY = 0;
        bool dragCandidate = false; // the last left press was on a selected row
        bool movedSinceDown = false;
        bool resizeHot = false; // the pointer is on the right border of resizeColumn
        std::int32_t resizeColumn = 0;
        bool resizing = false;
        bool activationArmed = false;     // a press on a data cell happened since the last activation
        platform::DataObjectPtr dropData; // what is being dragged over the control
    };

    // The open in-place editor: its kind and cell, and what its kind keeps while it is open.
    struct Editor {
        bool open = false;
        std::int32_t kind = NotEdit;
        std::int32_t row = 0;
        std::int32_t col = 0;
        TabulonRect rect;
        bool popupBusy = false;
        bool committing = false; // a commit runs: a nested one (the focus leaving meanwhile) is refused
        double numMax = 2147483647.0;
        double numMin = -2147483648.0;
        std::int32_t numDecimals = 0;
        int text1Limit = 0; // typing limits of the text boxes; 0: none
        int text2Limit = 0;
        int text1Length = 0; // the text boxes' lengths after their last accepted change
        int text2Length = 0;
    };

    // The editors' controls, children of the grid.
    struct EditorControls {
        QLineEdit* text1 = nullptr;
        QPlainTextEdit* text2 = nullptr;
        QComboBox* combo1 = nullptr;
        QComboBox* combo2 = nullptr;
        QPushButton* command1 = nullptr;
        QCheckBox* check1 = nullptr;
        TimeText* timeText1 = nullptr;
        std::unique_ptr<DateEditorHost> dateEditorHost;
    };

    // The drawing surfaces and the main surface's resolved brush and pen.
    struct Surfaces {
        GDIPlusClass main;
        GDIPlusClass work;
        GDIPlusClass headPicture;
        GDIPlusClass backPicture;
        bool headPictureLoaded = false;
        bool backPictureLoaded = false;
        platform::OleColor brushColor = 0;
        platform::OleColor penColor = 0;
    };

    // The settings at their defaults, the fonts the host's ambient font.
    TabulonSettings defaultSettings() const;

    TabulonSettings settings_;
    Unstored unstored_;
    // Cells, row flags, column attributes and merge marks.
    TabulonTable table_;
    // The current cell, shared by painting, interaction and the editors.
    std::int32_t currentRow_ = 0;
    std::int32_t currentCol_ = 0;
    Layout layout_;
    Pointer pointer_;
    Editor editor_;
    EditorControls controls_;
    Surfaces surfaces_;
    bool subclassed_ = false; // TabulonMessage is installed
    QMetaObject::Connection focusConnection_;
};

} // namespace tabulon
