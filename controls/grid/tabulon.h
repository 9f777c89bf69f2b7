#pragma once

#include "controls/grid/tabulonids.h"
#include "controls/grid/tabulontable.h"
#include "controls/surface/gdiplusclass.h"
#include "platform/control.h"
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

// The grid control. Its window is this widget; hosts reach it through Invoke (dispatch
// ids of tabulonids.h), the program's tests and the control's own parts through the
// members below. Properties are a getter named as the property and a setter "set" +
// name; methods keep their interface names. Members report misuse by throwing
// platform::AutomationError.
class Tabulon : public QWidget, public platform::Control {
    Q_OBJECT

public:
    explicit Tabulon(QWidget* parent = nullptr);
    ~Tabulon() override;

    // --- platform::Control ---
    QWidget* Window() override { return this; }
    platform::Variant Invoke(platform::DispId id, platform::InvokeKind kind, std::vector<platform::Variant>& args) override;
    void InitNew() override;
    void Load(platform::PropertyBag& bag) override;
    void Save(platform::PropertyBag& bag) override;

    // --- Properties ---
    std::int32_t TableMaxWidth() const { return tableMaxWidth_; }
    void setTableMaxWidth(std::int32_t value) { tableMaxWidth_ = value; }
    std::int32_t TableMaxHeight() const { return tableMaxHeight_; }
    void setTableMaxHeight(std::int32_t value) { tableMaxHeight_ = value; }
    std::int32_t NewProcAddress() const { return newProcAddress_; }
    void setNewProcAddress(std::int32_t value) { newProcAddress_ = value; }
    bool HScrollShow() const { return hScrollShow_; }
    bool VScrollShow() const { return vScrollShow_; }
    std::int32_t CollAlpha() const { return collAlpha_; }
    void setCollAlpha(std::int32_t value);
    platform::OleColor HeadBackColor() const { return headBackColor_; }
    void setHeadBackColor(platform::OleColor value);
    platform::OleColor HeadBrightColor() const { return headBrightColor_; }
    void setHeadBrightColor(platform::OleColor value);
    bool MultiSelect() const { return multiSelect_; }
    void setMultiSelect(bool value);
    platform::OleColor HeadShadowColor() const { return headShadowColor_; }
    void setHeadShadowColor(platform::OleColor value);
    platform::PicturePtr BackPicture() const { return backPicture_; }
    void setBackPicture(const platform::PicturePtr& picture);
    std::int32_t BackFillStyle() const { return backFillStyle_; }
    void setBackFillStyle(std::int32_t value);
    std::int32_t BackMoveStyle() const { return backMoveStyle_; }
    void setBackMoveStyle(std::int32_t value);
    std::int32_t SmallChange() const { return smallChange_; }
    void setSmallChange(std::int32_t value);
    std::int32_t LargeChange() const { return largeChange_; }
    void setLargeChange(std::int32_t value);
    platform::OleColor BackColor() const { return backColor_; }
    void setBackColor(platform::OleColor value);
    platform::OleColor TableColor() const { return tableColor_; }
    void setTableColor(platform::OleColor value);
    std::int32_t SelectItem() const { return selectItem_; }
    void setSelectItem(std::int32_t row);
    bool IsKeyEvent() const { return isKeyEvent_; }
    void setIsKeyEvent(bool value) { isKeyEvent_ = value; }
    std::int32_t SelectCol() const { return selectCol_; }
    void setSelectCol(std::int32_t col);
    const platform::Font& Font() const { return font_; }
    void setFont(const platform::Font& font);
    platform::OleColor ForeColor() const { return foreColor_; }
    void setForeColor(platform::OleColor value);
    platform::OleColor ForeColorHead() const { return foreColorHead_; }
    void setForeColorHead(platform::OleColor value);
    bool Edit() const { return edit_; }
    void setEdit(bool value);
    const platform::Font& FontSelect() const { return fontSelect_; }
    void setFontSelect(const platform::Font& font);
    platform::OleColor BackColorSelect() const { return backColorSelect_; }
    void setBackColorSelect(platform::OleColor value);
    platform::OleColor ForeColorSelect() const { return foreColorSelect_; }
    void setForeColorSelect(platform::OleColor value);
    platform::PicturePtr PictureHead() const { return pictureHead_; }
    void setPictureHead(const platform::PicturePtr& picture);
    bool Check() const { return check_; }
    void setCheck(bool value);
    std::int32_t Rows() const { return rows_; }
    void setRows(std::int32_t rows);
    std::int32_t Cols() const { return cols_; }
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
    bool SetValue(std::int32_t y, std::int32_t x, const platform::Variant& newValue, const QString& newCaption = QString());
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
    void raiseOLEStartDrag(platform::Variant& data, std::int32_t& allowedEffects);
    void raiseOLESetData(platform::Variant& data, std::int16_t& dataFormat);
    void raiseOLEDragDrop(platform::Variant& data, std::int32_t& effect, std::int16_t& button, std::int16_t& shift,
                          std::int32_t col, std::int32_t row);
    void raiseOLEDragOver(platform::Variant& data, std::int32_t& effect, std::int16_t& button, std::int16_t& shift,
                          std::int32_t col, std::int32_t row, std::int16_t& state);
    void raiseShowMenu(std::int32_t x, std::int32_t y);

    // --- State read by the control's painting, interaction and editors, and by tests ---
    const TabulonTable& table() const { return table_; }
    std::int32_t currentRow() const { return currentRow_; }
    std::int32_t currentCol() const { return currentCol_; }
    int rowHeight() const { return rowHeight_; }
    int visibleRows() const { return visibleRows_; }
    int tableWidth() const { return tableWidth_; }
    int hScrollPos() const { return hScrollPos_; }
    int vScrollPos() const { return vScrollPos_; }
    // The client area: the window without the scroll bars that are shown.
    QSize clientSize() const;
    QScrollBar* horizontalBar() const { return hScrollBar_; }
    QScrollBar* verticalBar() const { return vScrollBar_; }
    const TabulonRect& editRect() const { return editRect_; }
    const std::vector<TabulonHitRect>& cellRects() const { return cellRects_; }
    const std::vector<TabulonHitRect>& checkRects() const { return checkRects_; }
    bool holdRepaint() const { return holdRepaint_; }
    // The selection band: the pointer position of the last left press and the last one of
    // the band, kept by the mouse handling; painting draws the band while it is active.
    bool bandActive() const { return bandActive_; }
    void setSelectionBand(const QPoint& press, const QPoint& pointer, bool active);
    bool headPictureLoaded() const { return headPictureLoaded_; }
    bool backPictureLoaded() const { return backPictureLoaded_; }
    const GDIPlusClass& mainSurface() const { return mainSurface_; }
    const GDIPlusClass& workSurface() const { return workSurface_; }
    const GDIPlusClass& headPictureSurface() const { return headPictureSurface_; }
    const GDIPlusClass& backPictureSurface() const { return backPictureSurface_; }
    // The solid brush (BackColor) and pen (TableColor) of the main surface, resolved.
    platform::OleColor brushColor() const { return brushColor_; }
    platform::OleColor penColor() const { return penColor_; }

    // The in-place editors: children of the grid, hidden until an editor opens on a cell.
    QLineEdit* text1() const { return text1_; }
    QPlainTextEdit* text2() const { return text2_; }
    QComboBox* combo1() const { return combo1_; }
    QComboBox* combo2() const { return combo2_; }
    QPushButton* command1() const { return command1_; }
    QCheckBox* check1() const { return check1_; }
    TimeText* timeText1() const { return timeText1_; }
    bool editorOpen() const { return editorOpen_; }
    std::int32_t editorKind() const { return editorKind_; }
    std::int32_t editRow() const { return editRow_; }
    std::int32_t editCol() const { return editCol_; }
    bool popupBusy() const { return popupBusy_; }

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
    bool inRange(std::int64_t y, std::int64_t x) const { return y >= 1 && y <= rows_ && x >= 1 && x <= cols_; }
    bool rowInRange(std::int64_t row) const { return row >= 1 && row <= rows_; }
    // Counts may be positive while no table exists (a new instance before its first
    // load); reaching a cell then fails with OutOfRange.
    void requireCell(std::int64_t y, std::int64_t x) const;
    void requireRow(std::int64_t row) const;
    // Builds or resizes the tables for the present counts when both are positive.
    void resizeTables(std::int32_t rows, std::int32_t cols);

    // Layout step: table width, visible rows, scroll bars; paints afterwards when a
    // resize of the window started it.
    void layoutStep(bool paintAfter);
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
    void provideDragData(platform::Variant& data, std::int16_t& format);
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
    bool editedCellExists() const { return table_.contains(editRow_, editCol_); }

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

    // Properties.
    std::int32_t tableMaxWidth_ = 320;
    std::int32_t tableMaxHeight_ = 240;
    std::int32_t newProcAddress_ = 0;
    bool hScrollShow_ = false;
    bool vScrollShow_ = false;
    std::int32_t collAlpha_ = 255;
    platform::OleColor headBackColor_ = 0x8000000F;
    platform::OleColor headBrightColor_ = 0x80000014;
    bool multiSelect_ = false;
    platform::OleColor headShadowColor_ = 0x80000010;
    platform::PicturePtr backPicture_;
    std::int32_t backFillStyle_ = Tile_Image;
    std::int32_t backMoveStyle_ = Quiet_Move;
    std::int32_t smallChange_ = 1;
    std::int32_t largeChange_ = 5;
    platform::OleColor backColor_ = 0x80000005;
    platform::OleColor tableColor_ = 0x8000000A;
    std::int32_t selectItem_ = 0;
    bool isKeyEvent_ = false;
    std::int32_t selectCol_ = 0;
    platform::Font font_;
    platform::OleColor foreColor_ = 0x80000008;
    platform::OleColor foreColorHead_ = 0x80000008;
    bool edit_ = false;
    platform::Font fontSelect_;
    platform::OleColor backColorSelect_ = 0x8000000D;
    platform::OleColor foreColorSelect_ = 0x8000000E;
    platform::PicturePtr pictureHead_;
    bool check_ = false;
    std::int32_t rows_ = 2;
    std::int32_t cols_ = 2;

    // Cells, row flags, column attributes and merge marks.
    TabulonTable table_;

    // State shared by painting, interaction and the editors.
    std::int32_t currentRow_ = 0;
    std::int32_t currentCol_ = 0;
    bool editorOpen_ = false;
    std::int32_t editorKind_ = NotEdit;
    std::int32_t editRow_ = 0;
    std::int32_t editCol_ = 0;
    TabulonRect editRect_;
    int rowHeight_ = 0;
    int visibleRows_ = 0;
    int tableWidth_ = 0;
    int hScrollPos_ = 0;
    int vScrollPos_ = 0;
    std::vector<TabulonHitRect> cellRects_;
    std::vector<TabulonHitRect> checkRects_;
    bool holdRepaint_ = false;
    bool popupBusy_ = false;
    bool committing_ = false; // a commit runs: a nested one (the focus leaving meanwhile) is refused
    double numMax_ = 2147483647.0;
    double numMin_ = -2147483648.0;
    std::int32_t numDecimals_ = 0;
    int text1Limit_ = 0; // typing limits of the text boxes; 0: none
    int text2Limit_ = 0;
    int text1Length_ = 0; // the text boxes' lengths after their last accepted change
    int text2Length_ = 0;
    bool bandActive_ = false;
    int downX_ = 0;
    int downY_ = 0;
    int lastX_ = 0;
    int lastY_ = 0;
    bool dragCandidate_ = false;   // the last left press was on a selected row
    bool movedSinceDown_ = false;
    bool resizeHot_ = false;       // the pointer is on the right border of resizeColumn_
    std::int32_t resizeColumn_ = 0;
    bool resizing_ = false;
    bool activationArmed_ = false; // a press on a data cell happened since the last activation
    bool subclassed_ = false;      // TabulonMessage is installed
    platform::DataObjectPtr dropData_; // what is being dragged over the control
    QString captionScratch_; // painting reads every caption into this one buffer

    GDIPlusClass mainSurface_;
    GDIPlusClass workSurface_;
    GDIPlusClass headPictureSurface_;
    GDIPlusClass backPictureSurface_;
    bool headPictureLoaded_ = false;
    bool backPictureLoaded_ = false;
    platform::OleColor brushColor_ = 0;
    platform::OleColor penColor_ = 0;

    QScrollBar* hScrollBar_ = nullptr;
    QScrollBar* vScrollBar_ = nullptr;

    QLineEdit* text1_ = nullptr;
    QPlainTextEdit* text2_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QPushButton* command1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    TimeText* timeText1_ = nullptr;
    std::unique_ptr<DateEditorHost> dateEditorHost_;
    QMetaObject::Connection focusConnection_;
};

} // namespace tabulon
