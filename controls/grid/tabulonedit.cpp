// The grid's in-place editors: the kinds as data, opening (SetEdit and activation),
// commit, cancel and the placing of an open editor over its cell.
#include "controls/grid/tabuloneditkind.h"

#include "controls/datetime/timetext.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using platform::AutomationError;
using platform::Variant;

namespace tabulon {

namespace {

constexpr int kCheckBoxSize = GDIPlusClass::kCheckBoxSize;
constexpr char kDefaultDatePattern[] = "yyyy-MM-dd";
// Formatting a number with more decimals than a double holds only adds zeros.
constexpr int kMostDecimalsShown = 99;

// The integer part (rounded down) of a parameter that is a number.
std::optional<double> integerPart(const Variant& v)
{
    if (!v.isNumeric())
        return std::nullopt;
    try {
        return std::floor(v.toDouble());
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

int clampedInt(double value)
{
    return static_cast<int>(
        std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Maximum length of a text box from its parameter: a positive number limits typing, any
// other value means no limit.
int typingLimit(const Variant& p)
{
    return std::max(0, clampedInt(integerPart(p).value_or(0)));
}

// Text alignment from its parameter: 1 right, 2 centre, anything else left.
Qt::Alignment textBoxAlignment(const Variant& p)
{
    switch (clampedInt(integerPart(p).value_or(0))) {
    case Right_Alignment: return Qt::AlignRight | Qt::AlignVCenter;
    case Center_Alignment: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A number with the pattern "0" or "0.00…": halves round away from zero.
QString formatNumber(double value, int decimals)
{
    const int shown = std::clamp(decimals, 0, kMostDecimalsShown);
    const double scale = std::pow(10.0, shown);
    if (std::isfinite(value * scale) && std::abs(value * scale) < 1e15)
        value = std::round(value * scale) / scale;
    // No "-0" for a value that rounds to zero.
    return QString::number(value + 0.0, 'f', shown);
}

bool isEnter(const QKeyEvent& e)
{
    return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
}

bool isShiftEnter(const QKeyEvent& e)
{
    return isEnter(e) && (e.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

// Int(H / 2 − 6.5): the offset that centres a 13-pixel control in `extent`.
int centringOffset(int extent)
{
    return static_cast<int>(std::floor(extent / 2.0 - 6.5));
}

// The button's own picture when the column gives none: an ellipsis, the usual mark of a
// button that opens a choice.
QIcon ellipsisPicture()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int dot = 0; dot < 3; ++dot)
        painter.drawRect(1 + dot * 4, 8, 2, 2);
    return QIcon(pixmap);
}

// Fills a list editor with `entries`, an array of texts. A list the host left empty, or
// anything that is no list, opens no editor: false, and the box is not touched.
bool fillList(QComboBox& box, const Variant& entries)
{
    QStringList texts;
    try {
        texts = entries.toStringList();
    } catch (const AutomationError&) {
        return false;
    }
    if (texts.isEmpty())
        return false;
    box.clear();
    box.addItems(texts);
    return true;
}

} // namespace

QString editorText(const Variant& value)
{
    try {
        return value.toText();
    } catch (const AutomationError&) {
        return {};
    }
}

Variant listIndexValue(int index)
{
    if (index <= std::numeric_limits<std::int16_t>::max())
        return Variant(static_cast<std::int16_t>(index));
    return Variant(static_cast<std::int32_t>(index));
}

const Tabulon::EditorKind* Tabulon::editorKindOf(std::int32_t type)
{
    using Part = EditorKind::Part;
    const auto text1 = [](const Tabulon& g) -> QWidget* { return g.controls_.text1; };
    const auto text2 = [](const Tabulon& g) -> QWidget* { return g.controls_.text2; };
    const auto combo1 = [](const Tabulon& g) -> QWidget* { return g.controls_.combo1; };
    const auto combo2 = [](const Tabulon& g) -> QWidget* { return g.controls_.combo2; };
    const auto command1 = [](const Tabulon& g) -> QWidget* { return g.controls_.command1; };
    const auto check1 = [](const Tabulon& g) -> QWidget* { return g.controls_.check1; };
    const auto timeText1 = [](const Tabulon& g) -> QWidget* { return g.controls_.timeText1; };

    // A text box covers the cell inside its light top and left edges.
    const auto textBox = [](const Tabulon&, const TabulonRect& r, const QWidget*) {
        return EditorPlace{r.left + 1, r.top + 1, r.right - r.left - 1, r.bottom - r.top - 1};
    };
    // A list or the date field keeps its own height, roughly centred on the cell.
    const auto dropDown = [](const Tabulon&, const TabulonRect& r, const QWidget* control) {
        return EditorPlace{r.left, r.top + centringOffset(r.bottom - r.top) - 1, r.right - r.left, control->height()};
    };
    // The button, one row high and wide, stands right of its text box.
    const auto buttonText = [](const Tabulon& g, const TabulonRect& r, const QWidget*) {
        return EditorPlace{r.left + 1, r.top + 1, r.right - r.left - g.layout_.rowHeight - 1, r.bottom - r.top - 1};
    };
    const auto button = [](const Tabulon& g, const TabulonRect& r, const QWidget*) {
        return EditorPlace{r.right - g.layout_.rowHeight, r.top + 1, g.layout_.rowHeight, r.bottom - r.top - 1};
    };
    const auto checkBox = [](const Tabulon&, const TabulonRect& r, const QWidget*) {
        return EditorPlace{r.left + centringOffset(r.right - r.left) + 1, r.top + centringOffset(r.bottom - r.top) + 1,
                           kCheckBoxSize, kCheckBoxSize};
    };

    // clang-format off
    static const EditorKind kinds[] = {
        {TextType, 2, false, &Tabulon::openText1, {Part{text1, textBox}}, 1, true, &Tabulon::text1Result, nullptr,
         isEnter, nullptr, nullptr},
        {TextCoLfType, 2, false, &Tabulon::openText2, {Part{text2, textBox}}, 1, true, &Tabulon::text2Result,
         nullptr, isShiftEnter, nullptr, nullptr},
        {NumericType, 3, false, &Tabulon::openNumeric, {Part{text1, textBox}}, 1, true, &Tabulon::text1Result,
         &Tabulon::numberIsValid, isEnter, &Tabulon::numericKeyDown, &Tabulon::numericCharacter},
        {ComboType, 0, true, &Tabulon::openList, {Part{combo1, dropDown}}, 1, false, &Tabulon::listResult, nullptr,
         isEnter, nullptr, nullptr},
        {ComboTextType, 0, true, &Tabulon::openListText, {Part{combo2, dropDown}}, 1, false, &Tabulon::listTextResult,
         nullptr, isEnter, nullptr, nullptr},
        // The date field reports its keys as events (dateEditorEvent).
        {DateTimeType, 1, false, &Tabulon::openDate, {Part{timeText1, dropDown}}, 1, true, &Tabulon::dateResult,
         nullptr, nullptr, nullptr, nullptr},
        {TextButton, 1, false, &Tabulon::openButton, {Part{text1, buttonText}, Part{command1, button}}, 2, true,
         &Tabulon::text1Result, nullptr, isEnter, nullptr, nullptr},
        {CheckType, 0, false, &Tabulon::openCheck, {Part{check1, checkBox}}, 1, true, &Tabulon::checkResult, nullptr,
         isEnter, nullptr, nullptr},
    };
    // clang-format on
    for (const EditorKind& kind : kinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

void Tabulon::createEditors()
{
    controls_.text1 = new QLineEdit(this);
    controls_.text1->setObjectName(QStringLiteral("Text1"));
    controls_.text1->setFrame(false);
    // The grid limits typing itself (a limit never shortens the text it is given).
    controls_.text1->setMaxLength(std::numeric_limits<int>::max());
    controls_.text2 = new QPlainTextEdit(this);
    controls_.text2->setObjectName(QStringLiteral("Text2"));
    controls_.text2->setFrameShape(QFrame::NoFrame);
    controls_.text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    controls_.text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    controls_.text2->setTabChangesFocus(true);
    controls_.combo1 = new QComboBox(this);
    controls_.combo1->setObjectName(QStringLiteral("Combo1"));
    controls_.combo2 = new QComboBox(this);
    controls_.combo2->setObjectName(QStringLiteral("Combo2"));
    controls_.combo2->setEditable(true);
    controls_.combo2->setInsertPolicy(QComboBox::NoInsert);
    controls_.combo2->setCompleter(nullptr);
    for (QComboBox* combo : {controls_.combo1, controls_.combo2})
        combo->resize(combo->width(), combo->sizeHint().height());
    controls_.command1 = new QPushButton(this);
    controls_.command1->setObjectName(QStringLiteral("Command1"));
    controls_.command1->setIcon(ellipsisPicture());
    controls_.check1 = new QCheckBox(this);
    controls_.check1->setObjectName(QStringLiteral("Check1"));
    controls_.check1->setAutoFillBackground(true);
    QPalette palette = controls_.check1->palette();
    palette.setColor(QPalette::Window, platform::toQColor(0x80000005));
    controls_.check1->setPalette(palette);

    controls_.dateEditorHost = std::make_unique<DateEditorHost>(*this);
    controls_.timeText1 = new TimeText(this);
    controls_.timeText1->setObjectName(QStringLiteral("TimeText1"));
    controls_.timeText1->SetSite(controls_.dateEditorHost.get());
    controls_.timeText1->Advise(controls_.dateEditorHost.get());
    controls_.timeText1->hide();

    for (QWidget* control : {static_cast<QWidget*>(controls_.text1), static_cast<QWidget*>(controls_.text2),
                             static_cast<QWidget*>(controls_.combo1), static_cast<QWidget*>(controls_.combo2),
                             static_cast<QWidget*>(controls_.command1), static_cast<QWidget*>(controls_.check1)}) {
        control->hide();
        control->installEventFilter(this);
    }
    controls_.combo2->lineEdit()->installEventFilter(this);
    // The scroll bars stay above an editor that reaches under them.
    layout_.hBar->raise();
    layout_.vBar->raise();

    connect(controls_.text1, &QLineEdit::textChanged, this, [this] { limitText1(); });
    connect(controls_.text2, &QPlainTextEdit::textChanged, this, [this] { limitText2(); });
    connect(controls_.combo1, &QComboBox::activated, this, [this] {
        if (editor_.open && editor_.kind == ComboType)
            interact([this] { listPicked(false); });
    });
    connect(controls_.combo2, &QComboBox::activated, this, [this] {
        if (editor_.open && editor_.kind == ComboTextType)
            interact([this] { listPicked(true); });
    });
    connect(controls_.command1, &QPushButton::clicked, this, [this] {
        if (editor_.open && editor_.kind == TextButton)
            interact([this] { clickButton(); });
    });
}

// --- Opening ---

bool Tabulon::SetEdit(std::int32_t eType, const Variant& p1, const Variant& p2, const Variant& p3, const Variant& p4)
{
    if (!rowInRange(settings_.selectItem) || settings_.selectCol < 1 || settings_.selectCol > settings_.cols ||
        currentRow_ == 0 || currentCol_ == 0)
        return false;
    const EditorKind* kind = editorKindOf(eType);
    // A kind the grid does not have changes nothing: an open editor keeps its cell.
    if (!kind && eType != NotEdit)
        return false;
    editor_.row = currentRow_;
    editor_.col = currentCol_;
    // Only one editor is ever shown: an open one closes first, without an event.
    if (editor_.open)
        hideEditor();
    editor_.kind = eType;
    if (!kind || !(this->*kind->open)(p1, p2, p3, p4))
        return false;
    placeEditor(true);
    editor_.open = true;
    return false;
}

void Tabulon::openByActivation()
{
    const EditorKind* kind = editorKindOf(table_.column(currentCol_).editType);
    if (!kind)
        return;
    if (kind->hostList) {
        QStringList entries;
        raiseEditComboBox(currentRow_, currentCol_, entries);
        // The host may have changed the grid inside the event.
        if (!table_.contains(currentRow_, currentCol_))
            return;
        SetEdit(kind->type, Variant(entries), Variant(table_.caption(currentRow_, currentCol_)));
        return;
    }
    // Copies: an editor that raises an event while it opens must not read a column the
    // host has removed meanwhile.
    const TabulonColumn& column = table_.column(currentCol_);
    const Variant given[] = {column.typeP2, column.typeP3, column.typeP4};
    Variant passed[] = {Variant::missing(), Variant::missing(), Variant::missing()};
    std::copy_n(given, kind->columnParameters, passed);
    SetEdit(kind->type, table_.value(currentRow_, currentCol_), passed[0], passed[1], passed[2]);
}

bool Tabulon::openText1(const Variant& p1, const Variant& p2, const Variant& p3, const Variant&)
{
    editor_.text1Limit = typingLimit(p2);
    controls_.text1->setAlignment(textBoxAlignment(p3));
    setText1(editorText(p1));
    controls_.text1->selectAll();
    return true;
}

bool Tabulon::openText2(const Variant& p1, const Variant& p2, const Variant& p3, const Variant&)
{
    editor_.text2Limit = typingLimit(p2);
    QTextOption option = controls_.text2->document()->defaultTextOption();
    option.setAlignment(textBoxAlignment(p3) & Qt::AlignHorizontal_Mask);
    controls_.text2->document()->setDefaultTextOption(option);
    // Line breaks of any platform show as breaks.
    QString text = editorText(p1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    setText2(text);
    controls_.text2->selectAll();
    return true;
}

bool Tabulon::openNumeric(const Variant& p1, const Variant& p2, const Variant& p3, const Variant& p4)
{
    editor_.numMax = integerPart(p2).value_or(2147483647.0);
    editor_.numMin = integerPart(p3).value_or(-2147483648.0);
    editor_.numDecimals = clampedInt(integerPart(p4).value_or(0));
    // A value that is no number (Null, a text) opens an empty box for the user to type one.
    QString text;
    if (p1.isNumeric()) {
        double value = p1.toDouble();
        if (value > editor_.numMax)
            value = editor_.numMax;
        if (value < editor_.numMin)
            value = editor_.numMin;
        text = formatNumber(value, editor_.numDecimals);
    }
    setText1(text);
    controls_.text1->selectAll();
    return true;
}

bool Tabulon::openList(const Variant& p1, const Variant& p2, const Variant&, const Variant&)
{
    if (!fillList(*controls_.combo1, p1))
        return false;
    const QString wanted = editorText(p2).toUpper();
    int chosen = 0;
    for (int i = 0; i < controls_.combo1->count(); ++i) {
        if (controls_.combo1->itemText(i).toUpper() == wanted)
            chosen = i;
    }
    controls_.combo1->setCurrentIndex(chosen);
    // The choice made on opening is reported like a pick; the host may close the editor
    // or change the grid inside ComboClick.
    listPicked(false);
    return editor_.kind == ComboType && editedCellExists();
}

bool Tabulon::openListText(const Variant& p1, const Variant& p2, const Variant&, const Variant&)
{
    if (!fillList(*controls_.combo2, p1))
        return false;
    controls_.combo2->setEditText(editorText(p2));
    return true;
}

bool Tabulon::openButton(const Variant& p1, const Variant& p2, const Variant&, const Variant&)
{
    editor_.text1Limit = 0;
    controls_.text1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setText1(editorText(p1));
    controls_.text1->selectAll();
    // Only a picture replaces the button's picture; Nothing or an empty one leaves it bare.
    if (p2.type() == Variant::PictureObject) {
        const platform::PicturePtr picture = p2.toPicture();
        controls_.command1->setIcon(picture && !picture->image.isNull() ? QIcon(QPixmap::fromImage(picture->image))
                                                                        : QIcon());
    }
    return true;
}

bool Tabulon::openCheck(const Variant& p1, const Variant&, const Variant&, const Variant&)
{
    const QString text = editorText(p1).toUpper();
    const bool ticked = !p1.isNull() && (text == u"1" || text == u"√" || text == u"TRUE");
    controls_.check1->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return true;
}

bool Tabulon::openDate(const Variant& p1, const Variant& p2, const Variant&, const Variant&)
{
    // The pattern first: the value is then written with this column's pattern, not cut
    // down to the last one's.
    const QString pattern = editorText(p2);
    controls_.timeText1->setTimeFormat(pattern.isEmpty() ? QString::fromLatin1(kDefaultDatePattern) : pattern);
    controls_.timeText1->setValue(editorText(p1.isDate() ? p1 : Variant::fromDateTime(QDateTime::currentDateTime())));
    return true;
}

// --- Results ---

Tabulon::EditorResult Tabulon::text1Result() const
{
    const QString text = controls_.text1->text();
    return {Variant(text), text};
}

Tabulon::EditorResult Tabulon::text2Result() const
{
    const QString text = controls_.text2->toPlainText();
    return {Variant(text), text};
}

Tabulon::EditorResult Tabulon::listResult() const
{
    const int index = controls_.combo1->currentIndex();
    if (index < 0)
        return {listIndexValue(-1), QString(), false};
    return {listIndexValue(index), controls_.combo1->itemText(index)};
}

Tabulon::EditorResult Tabulon::listTextResult() const
{
    const QString text = controls_.combo2->currentText();
    return {Variant(text), text};
}

Tabulon::EditorResult Tabulon::checkResult() const
{
    std::int16_t value = 0;
    switch (controls_.check1->checkState()) {
    case Qt::Unchecked: value = 0; break;
    case Qt::Checked: value = 1; break;
    case Qt::PartiallyChecked: value = 2; break;
    }
    return {Variant(value), QString::number(value)};
}

Tabulon::EditorResult Tabulon::dateResult() const
{
    return {Variant(controls_.timeText1->Value()), controls_.timeText1->Value()};
}

// --- Commit and cancel ---

bool Tabulon::numberIsValid(CommitWay way)
{
    static const QString ending = QStringLiteral("，而您输入的数字超出了这个范围，不能保存，请您确定。");
    const std::optional<double> number = platform::parseNumber(controls_.text1->text());
    QString message;
    if (!number)
        message = QStringLiteral("您输入的信息不是数字类型，不能保存，请您确定。");
    else if (std::floor(*number) > editor_.numMax)
        message = QStringLiteral("该参数的最大限定范围为 ") + platform::generalText(editor_.numMax) + ending;
    else if (std::floor(*number) < editor_.numMin)
        message = QStringLiteral("该参数的最小限定范围为 ") + platform::generalText(editor_.numMin) + ending;
    else
        return true;
    // The picture stays as it is under the message, and leaving for the message box
    // commits nothing.
    layout_.holdRepaint = true;
    if (way != CommitWay::Key) {
        currentRow_ = editor_.row;
        currentCol_ = editor_.col;
    }
    platform::showMessage(window(), message, QStringLiteral("提示"), platform::MessageIcon::Information);
    controls_.text1->selectAll();
    controls_.text1->setFocus();
    return false;
}

bool Tabulon::commitEditor(CommitWay way)
{
    const EditorKind* kind = editorKindOf(editor_.kind);
    if (!editor_.open || !kind || editor_.committing)
        return false;
    const QScopedValueRollback<bool> committing(editor_.committing, true);

    if (kind->validate && !(this->*kind->validate)(way))
        return false;
    const std::int32_t row = editor_.row;
    const std::int32_t col = editor_.col;
    const EditorResult result = (this->*kind->result)();
    if (settings_.edit && result.store)
        SetValue(row, col, result.value, result.caption);

    if (row != currentRow_) {
        if (raiseRowChange(currentRow_)) {
            // The value stays stored; the edited cell becomes current again.
            currentRow_ = row;
            settings_.selectItem = row;
            currentCol_ = col;
            settings_.selectCol = col;
            return false;
        }
        // The host closed the editor itself.
        if (!editor_.open)
            return true;
    }

    hideEditor();
    if (way == CommitWay::Key) {
        unstored_.isKeyEvent = true;
        const auto keyEventOver = qScopeGuard([this] { unstored_.isKeyEvent = false; });
        raiseEditOver(row, col, result.value);
    } else {
        // The press that committed counts as a press on a data cell.
        if (way == CommitWay::Mouse)
            pointer_.activationArmed = true;
        raiseEditOver(row, col, result.value);
    }
    // A press repaints after its commit itself.
    if (way != CommitWay::Mouse)
        Refresh();
    return true;
}

void Tabulon::cancelEditor()
{
    hideEditor();
    Refresh();
}

void Tabulon::hideEditor()
{
    if (const EditorKind* kind = editorKindOf(editor_.kind)) {
        for (int i = 0; i < kind->partCount; ++i)
            hideEditorControl(kind->parts[i].control(*this));
    }
    editor_.open = false;
}

void Tabulon::hideEditorControl(QWidget* control)
{
    // Hiding the focused control would hand the focus to the next control of the form,
    // out of the grid; it stays with the grid instead.
    const QWidget* focus = window()->focusWidget();
    if (focus && (focus == control || control->isAncestorOf(focus)))
        setFocus();
    control->hide();
}

void Tabulon::focusEditor()
{
    const EditorKind* kind = editorKindOf(editor_.kind);
    if (!editor_.open || !kind)
        return;
    if (QWidget* control = kind->parts[0].control(*this); control->isVisible())
        control->setFocus();
}

// --- Placing ---

void Tabulon::placeEditor(bool atOpening)
{
    const EditorKind* kind = editorKindOf(editor_.kind);
    if (!kind)
        return;
    const int clientWidth = clientSize().width();
    const std::int64_t drawnRows = std::min<std::int64_t>(settings_.rows, layout_.visibleRows);
    const bool rowDrawn = layout_.vScrollPos < editor_.row && editor_.row <= layout_.vScrollPos + drawnRows;
    // The current cell was not painted (its column is out of view): editRect is empty.
    const bool cellPainted = editor_.rect.right > editor_.rect.left;
    for (int i = 0; i < kind->partCount; ++i) {
        const EditorKind::Part& part = kind->parts[i];
        QWidget* control = part.control(*this);
        const EditorPlace place = part.place(*this, editor_.rect, control);
        const bool meetsClient = place.left < clientWidth && place.left + place.width > 0;
        if (!atOpening && !(rowDrawn && cellPainted && meetsClient)) {
            hideEditorControl(control);
            continue;
        }
        control->setGeometry(place.left, place.top, std::max(place.width, 0), std::max(place.height, 0));
        control->show();
        if (i == 0 && (atOpening || kind->focusOnRepaint))
            control->setFocus();
    }
}

} // namespace tabulon
