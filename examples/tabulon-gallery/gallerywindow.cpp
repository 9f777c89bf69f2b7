/*
 * Builds a demo window: a grid loaded from the "tabulon" control library above a read-only event
 * log. createGrid creates the control, makes this window its site and event sink, loads it from an
 * empty property bag and parents its window. fillGrid then sets columns, headings and sample rows
 * through Invoke calls by dispatch number. Each event the grid fires reaches Event, which logs it.
 * For EditComboBox and ButtonClick, answer writes the reply back into the argument vector received
 * by reference.
 */
#include "examples/tabulon-gallery/gallerywindow.h"

#include "controls/grid/tabulonids.h"
#include "examples/tabulon-gallery/eventtext.h"
#include "platform/automationerror.h"
#include "platform/controllibrary.h"
#include "platform/controlregistry.h"
#include "platform/dialogs.h"
#include "platform/propertybag.h"

#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>

namespace gallery {

namespace {

using platform::InvokeKind;
using platform::Variant;
namespace dispid = tabulon::dispid;

// Columns of the gallery, one per editor kind.
enum Column : std::int32_t {
    // Grid columns are numbered from 1. ColumnCount is the last column, 8.
    TextColumn = 1,
    NotesColumn,
    QuantityColumn,
    UnitColumn,
    SupplierColumn,
    DateColumn,
    AttachmentColumn,
    CheckedColumn,
    ColumnCount = CheckedColumn,
};

// `parameters` is appended to the SetStyle arguments after editType.
struct ColumnStyle {
    const char* title;
    std::int32_t width;
    std::int32_t alignment;
    std::int32_t editType;
    std::vector<Variant> parameters; // nTypeP2 onwards
};

const std::vector<ColumnStyle>& columnStyles()
{
    using namespace tabulon;
    // The order must follow Column, because fillGrid reads the style for column c as styles[c -
    // 1].
    static const std::vector<ColumnStyle> styles{
        {"名称 (TextType)", 130, Left_Alignment, TextType, {Variant(std::int32_t{20}), Variant(std::int32_t{0})}},
        {"备注 (TextCoLfType)", 140, Left_Alignment, TextCoLfType, {}},
        // At most 500 with one decimal, never below 0.
        {"数量 (NumericType)",
         110,
         Right_Alignment,
         NumericType,
         {Variant(std::int32_t{500}), Variant(std::int32_t{0}), Variant(std::int32_t{1})}},
        {"单位 (ComboType)", 100, Center_Alignment, ComboType, {}},
        {"供应商 (ComboTextType)", 140, Left_Alignment, ComboTextType, {}},
        {"日期 (DateTimeType)", 130, Center_Alignment, DateTimeType, {Variant("yyyy-MM-dd")}},
        {"附件 (TextButton)", 140, Left_Alignment, TextButton, {}},
        {"已核对 (CheckType)", 100, Center_Alignment, CheckType, {}},
    };
    return styles;
}

struct SampleRow {
    const char* name;
    const char* notes;
    double quantity;
    // The unit is stored as an index and the quantity as a double. The unit's caption is looked up
    // when the row is written.
    std::int16_t unit; // index into unitEntries()
    const char* supplier;
    const char* date;
    const char* attachment;
    bool checked;
};

// The samples become grid rows 2 onwards, after the heading row, so the six samples give 7 rows.
const SampleRow kSamples[] = {
    {"螺丝 M3", "十字槽", 120, 0, "华东五金", "2026-11-02", "图纸-01.pdf", true},
    {"六角螺母", "镀锌", 75.5, 0, "华东五金", "2026-11-05", "", false},
    {"纸箱 40×30", "五层瓦楞", 40, 1, "远航包装", "2026-11-09", "规格.txt", true},
    {"电缆 2.5mm²", "红色\n阻燃", 250, 3, "新光电器", "2026-11-12", "", false},
    {"胶带", "", 18, 2, "远航包装", "2026-11-20", "", false},
    {"润滑油", "一号", 6.5, 4, "长城化工", "2026-12-01", "安全说明.pdf", true},
};

// Thin wrappers over Invoke: `let` sets a property and `call` runs a method, and both discard the
// result.
Variant invoke(platform::Control& grid, platform::DispId id, InvokeKind kind, std::vector<Variant> args)
{
    return grid.Invoke(id, kind, args);
}

void let(platform::Control& grid, platform::DispId id, const Variant& value)
{
    invoke(grid, id, InvokeKind::PropertyLet, {value});
}

void call(platform::Control& grid, platform::DispId id, std::vector<Variant> args)
{
    invoke(grid, id, InvokeKind::Method, std::move(args));
}

} // namespace

// This order must match the indices in SampleRow::unit, where 0 is 个 and 4 is 升.
QStringList GalleryWindow::unitEntries()
{
    return {QStringLiteral("个"), QStringLiteral("箱"), QStringLiteral("卷"), QStringLiteral("米"),
            QStringLiteral("升")};
}

QStringList GalleryWindow::supplierEntries()
{
    return {QStringLiteral("华东五金"), QStringLiteral("远航包装"), QStringLiteral("新光电器"),
            QStringLiteral("长城化工")};
}

GalleryWindow::GalleryWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tabulon gallery"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* area = new QWidget(splitter);
    logPane_ = new QPlainTextEdit(splitter);
    logPane_->setReadOnly(true);
    logPane_->setObjectName(QStringLiteral("eventLog"));
    // The grid has no size of its own to ask for: it takes what the log leaves.
    area->setMinimumHeight(240);
    logPane_->setMinimumHeight(100);
    splitter->setChildrenCollapsible(false);
    // The grid's area takes any extra height, and the log keeps its own.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({460, 150});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    resize(1100, 620);

    createGrid(area);
    // Without a grid the window is still shown, with the log reporting loadError_.
    if (!grid_) {
        appendLog(QStringLiteral("No grid: %1").arg(loadError_));
        return;
    }
    // An AutomationError from any Invoke stops the filling. Whatever was set before it stays.
    try {
        fillGrid();
    } catch (const platform::AutomationError& e) {
        appendLog(
            QStringLiteral("The grid refused the sample data: %1").arg(platform::AutomationError::describe(e.kind())));
    }
}

void GalleryWindow::createGrid(QWidget* area)
{
    platform::ProgramControls& loaded = platform::programControls(QStringLiteral("tabulon"));
    // A non-empty error means the library could not be made ready, so no control is created.
    if (!loaded.error.isEmpty()) {
        loadError_ = loaded.error;
        return;
    }
    std::unique_ptr<platform::Control> control = loaded.registry.createControl(QString::fromLatin1(tabulon::ProgId));
    if (!control) {
        loadError_ = QStringLiteral("no class %1 in the control library").arg(QLatin1String(tabulon::ProgId));
        return;
    }
    // Events then arrive at Event, and the empty bag leaves every setting at the control's
    // default.
    control->SetSite(this);
    control->Advise(this);
    platform::PropertyBag settings;
    control->Load(settings);
    QWidget* window = control->Window();
    window->setParent(area);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
    // From here on the window's parent owns the control.
    grid_ = control.release();
}

void GalleryWindow::fillGrid()
{
    platform::Control& grid = *grid_;
    // One heading row plus six samples gives 7.
    const std::int32_t rows = 1 + std::int32_t(std::size(kSamples));
    let(grid, dispid::Cols, Variant(std::int32_t{ColumnCount}));
    let(grid, dispid::Rows, Variant(rows));
    const std::vector<ColumnStyle>& styles = columnStyles();
    for (std::int32_t col = 1; col <= ColumnCount; ++col) {
        const ColumnStyle& s = styles[std::size_t(col - 1)];
        // For the quantity column this gives (3, 110, Right_Alignment, CollStyle, true,
        // NumericType, 500, 0, 1).
        std::vector<Variant> args{Variant(col),         Variant(s.width),
                                  Variant(s.alignment), Variant(std::int32_t{tabulon::CollStyle}),
                                  Variant(true),        Variant(s.editType)};
        args.insert(args.end(), s.parameters.begin(), s.parameters.end());
        call(grid, dispid::SetStyle, std::move(args));
        // Called with three arguments, this puts the column's title in row 1.
        call(grid, dispid::SetValue, {Variant(std::int32_t{1}), Variant(col), Variant(QString::fromUtf8(s.title))});
    }
    call(grid, dispid::SetRowToHead, {Variant(std::int32_t{1}), Variant(true)});

    const QStringList units = unitEntries();
    std::int32_t row = 2;
    for (const SampleRow& r : kSamples) {
        // The lambda captures `row` by reference, so each call writes to the row currently being
        // filled. Each call passes both the stored value and the caption shown.
        auto set = [&](std::int32_t col, const Variant& value, const QString& caption) {
            call(grid, dispid::SetValue, {Variant(row), Variant(col), value, Variant(caption)});
        };
        const QString name = QString::fromUtf8(r.name);
        const QString notes = QString::fromUtf8(r.notes);
        const QString supplier = QString::fromUtf8(r.supplier);
        const QString date = QString::fromUtf8(r.date);
        const QString attachment = QString::fromUtf8(r.attachment);
        set(TextColumn, Variant(name), name);
        set(NotesColumn, Variant(notes), notes);
        set(QuantityColumn, Variant(r.quantity), platform::generalText(r.quantity));
        set(UnitColumn, Variant(r.unit), units.value(r.unit));
        set(SupplierColumn, Variant(supplier), supplier);
        set(DateColumn, Variant(date), date);
        set(AttachmentColumn, Variant(attachment), attachment);
        // The check cell stores a 16-bit 0 or 1, with the caption "0" or "1".
        const std::int16_t checked = r.checked ? 1 : 0;
        set(CheckedColumn, Variant(checked), QString::number(checked));
        ++row;
    }
    // Editing is switched on only after every cell is set, and then the grid is repainted.
    let(grid, dispid::Edit, Variant(true));
    call(grid, dispid::Refresh, {});
}

void GalleryWindow::Event(platform::DispId eventId, std::vector<platform::Variant>& args)
{
    // Logged before answer runs, so the line shows the arguments as the grid sent them.
    QString line = eventText(eventId, args);
    // Inside EditOver the host can tell a commit by Enter from one by mouse or focus.
    if (eventId == tabulon::eventid::EditOver && grid_)
        line +=
            QStringLiteral(" IsKeyEvent=") + valueText(invoke(*grid_, dispid::IsKeyEvent, InvokeKind::PropertyGet, {}));
    appendLog(line);
    answer(eventId, args);
}

void GalleryWindow::answer(platform::DispId eventId, std::vector<platform::Variant>& args)
{
    // The arguments are (Row, Col, New_List). The unit column gets the unit entries and every
    // other column gets the suppliers, for example col 4 gets ["个", …].
    if (eventId == tabulon::eventid::EditComboBox && args.size() == 3) {
        const std::int32_t col = args[1].toInt32();
        args[2] = Variant(col == UnitColumn ? unitEntries() : supplierEntries());
        appendLog(QStringLiteral("  -> New_List=%1").arg(valueText(args[2])));
    } else if (eventId == tabulon::eventid::ButtonClick && args.size() == 3) {
        const QString typed = platform::inputBox(this, QStringLiteral("附件的文件名："), QStringLiteral("选择附件"),
                                                 args[2].isNull() ? QString() : args[2].toText());
        // Cancel gives an empty text: the cell keeps what it had.
        if (!typed.isEmpty())
            args[2] = Variant(typed);
        appendLog(QStringLiteral("  -> ReturnValue=%1").arg(valueText(args[2])));
    }
}

void GalleryWindow::appendLog(const QString& line)
{
    // Each line goes to log_, the pane and stdout. The flush makes lines appear at once even when
    // stdout is piped.
    log_.append(line);
    logPane_->appendPlainText(line);
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace gallery
