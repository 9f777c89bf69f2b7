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
    return static_cast<int>(std::clamp(value, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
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
    const auto text1 = [](const Tabulon& g) -> QWidget* { return g.text1_; };
    const auto text2 = [](const Tabulon& g) -> QWidget* { return g.text2_; };
    const auto combo1 = [](const Tabulon& g) -> QWidget* { return g.combo1_; };
    const auto combo2 = [](const Tabulon& g) -> QWidget* { return g.combo2_; };
    const auto command1 = [](const Tabulon& g) -> QWidget* { return g.command1_; };
    const auto check1 = [](const Tabulon& g) -> QWidget* { return g.check1_; };
    const auto timeText1 = [](const Tabulon& g) -> QWidget* { return g.timeText1_; };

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
        return EditorPlace{r.left + 1, r.top + 1, r.right - r.left - g.rowHeight_ - 1, r.bottom - r.top - 1};
    };
    const auto button = [](const Tabulon& g, const TabulonRect& r, const QWidget*) {
        return EditorPlace{r.right - g.rowHeight_, r.top + 1, g.rowHeight_, r.bottom - r.top - 1};
    };
    const auto checkBox = [](const Tabulon&, const TabulonRect& r, const QWidget*) {
        return EditorPlace{r.left + centringOffset(r.right - r.left) + 1, r.top + centringOffset(r.bottom - r.top) + 1,
                           kCheckBoxSize, kCheckBoxSize};
    };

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
    for (const EditorKind& kind : kinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

void Tabulon::createEditors()
{
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFrame(false);
    // The grid limits typing itself (a limit never shortens the text it is given).
    text1_->setMaxLength(std::numeric_limits<int>::max());
    text2_ = new QPlainTextEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFrameShape(QFrame::NoFrame);
    text2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text2_->setTabChangesFocus(true);
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo2_ = new QComboBox(this);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setEditable(true);
    combo2_->setInsertPolicy(QComboBox::NoInsert);
    combo2_->setCompleter(nullptr);
    for (QComboBox* combo : {combo1_, combo2_})
        combo->resize(combo->width(), combo->sizeHint().height());
    command1_ = new QPushButton(this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setIcon(ellipsisPicture());
    check1_ = new QCheckBox(this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setAutoFillBackground(true);
    QPalette palette = check1_->palette();
    palette.setColor(QPalette::Window, platform::toQColor(0x80000005));
    check1_->setPalette(palette);

    dateEditorHost_ = std::make_unique<DateEditorHost>(*this);
    timeText1_ = new TimeText(this);
    timeText1_->setObjectName(QStringLiteral("TimeText1"));
    timeText1_->SetSite(dateEditorHost_.get());
    timeText1_->Advise(dateEditorHost_.get());
    timeText1_->hide();

    for (QWidget* control : {static_cast<QWidget*>(text1_), static_cast<QWidget*>(text2_),
                             static_cast<QWidget*>(combo1_), static_cast<QWidget*>(combo2_),
                             static_cast<QWidget*>(command1_), static_cast<QWidget*>(check1_)}) {
        control->hide();
        control->installEventFilter(this);
    }
    combo2_->lineEdit()->installEventFilter(this);
    // The scroll bars stay above an editor that reaches under them.
    hScrollBar_->raise();
    vScrollBar_->raise();

    connect(text1_, &QLineEdit::textChanged, this, [this] { limitText1(); });
    connect(text2_, &QPlainTextEdit::textChanged, this, [this] { limitText2(); });
    connect(combo1_, &QComboBox::activated, this, [this] {
        if (editorOpen_ && editorKind_ == ComboType)
            interact([this] { listPicked(false); });
    });
    connect(combo2_, &QComboBox::activated, this, [this] {
        if (editorOpen_ && editorKind_ == ComboTextType)
            interact([this] { listPicked(true); });
    });
    connect(command1_, &QPushButton::clicked, this, [this] {
        if (editorOpen_ && editorKind_ == TextButton)
            interact([this] { clickButton(); });
    });
}

// --- Opening ---

bool Tabulon::SetEdit(std::int32_t eType, const Variant& p1, const Variant& p2, const Variant& p3, const Variant& p4)
{
    if (!rowInRange(selectItem_) || selectCol_ < 1 || selectCol_ > cols_ || currentRow_ == 0 || currentCol_ == 0)
        return false;
    const EditorKind* kind = editorKindOf(eType);
    // A kind the grid does not have changes nothing: an open editor keeps its cell.
    if (!kind && eType != NotEdit)
        return false;
    editRow_ = currentRow_;
    editCol_ = currentCol_;
    // Only one editor is ever shown: an open one closes first, without an event.
    if (editorOpen_)
        hideEditor();
    editorKind_ = eType;
    if (!kind || !(this->*kind->open)(p1, p2, p3, p4))
        return false;
    placeEditor(true);
    editorOpen_ = true;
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
    text1Limit_ = typingLimit(p2);
    text1_->setAlignment(textBoxAlignment(p3));
    setText1(editorText(p1));
    text1_->selectAll();
    return true;
}

bool Tabulon::openText2(const Variant& p1, const Variant& p2, const Variant& p3, const Variant&)
{
    text2Limit_ = typingLimit(p2);
    QTextOption option = text2_->document()->defaultTextOption();
    option.setAlignment(textBoxAlignment(p3) & Qt::AlignHorizontal_Mask);
    text2_->document()->setDefaultTextOption(option);
    // Line breaks of any platform show as breaks.
    QString text = editorText(p1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    setText2(text);
    text2_->selectAll();
    return true;
}

bool Tabulon::openNumeric(const Variant& p1, const Variant& p2, const Variant& p3, const Variant& p4)
{
    numMax_ = integerPart(p2).value_or(2147483647.0);
    numMin_ = integerPart(p3).value_or(-2147483648.0);
    numDecimals_ = clampedInt(integerPart(p4).value_or(0));
    // A value that is no number (Null, a text) opens an empty box for the user to type one.
    QString text;
    if (p1.isNumeric()) {
        double value = p1.toDouble();
        if (value > numMax_)
            value = numMax_;
        if (value < numMin_)
            value = numMin_;
        text = formatNumber(value, numDecimals_);
    }
    setText1(text);
    text1_->selectAll();
    return true;
}

bool Tabulon::openList(const Variant& p1, const Variant& p2, const Variant&, const Variant&)
{
    if (!fillList(*combo1_, p1))
        return false;
    const QString wanted = editorText(p2).toUpper();
    int chosen = 0;
    for (int i = 0; i < combo1_->count(); ++i) {
        if (combo1_->itemText(i).toUpper() == wanted)
            chosen = i;
    }
    combo1_->setCurrentIndex(chosen);
    // The choice made on opening is reported like a pick; the host may close the editor
    // or change the grid inside ComboClick.
    listPicked(false);
    return editorKind_ == ComboType && editedCellExists();
}

bool Tabulon::openListText(const Variant& p1, const Variant& p2, const Variant&, const Variant&)
{
    if (!fillList(*combo2_, p1))
        return false;
    combo2_->setEditText(editorText(p2));
    return true;
}

bool Tabulon::openButton(const Variant& p1, const Variant& p2, const Variant&, const Variant&)
{
    text1Limit_ = 0;
    text1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setText1(editorText(p1));
    text1_->selectAll();
    // Only a picture replaces the button's picture; Nothing or an empty one leaves it bare.
    if (p2.type() == Variant::PictureObject) {
        const platform::PicturePtr picture = p2.toPicture();
        command1_->setIcon(picture && !picture->image.isNull() ? QIcon(QPixmap::fromImage(picture->image)) : QIcon());
    }
    return true;
}

bool Tabulon::openCheck(const Variant& p1, const Variant&, const Variant&, const Variant&)
{
    const QString text = editorText(p1).toUpper();
    const bool ticked = !p1.isNull() && (text == u"1" || text == u"√" || text == u"TRUE");
    check1_->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return true;
}

bool Tabulon::openDate(const Variant& p1, const Variant& p2, const Variant&, const Variant&)
{
    // The pattern first: the value is then written with this column's pattern, not cut
    // down to the last one's.
    const QString pattern = editorText(p2);
    timeText1_->setTimeFormat(pattern.isEmpty() ? QString::fromLatin1(kDefaultDatePattern) : pattern);
    timeText1_->setValue(editorText(p1.isDate() ? p1 : Variant::fromDateTime(QDateTime::currentDateTime())));
    return true;
}

// --- Results ---

Tabulon::EditorResult Tabulon::text1Result() const
{
    const QString text = text1_->text();
    return {Variant(text), text};
}

Tabulon::EditorResult Tabulon::text2Result() const
{
    const QString text = text2_->toPlainText();
    return {Variant(text), text};
}

Tabulon::EditorResult Tabulon::listResult() const
{
    const int index = combo1_->currentIndex();
    if (index < 0)
        return {listIndexValue(-1), QString(), false};
    return {listIndexValue(index), combo1_->itemText(index)};
}

Tabulon::EditorResult Tabulon::listTextResult() const
{
    const QString text = combo2_->currentText();
    return {Variant(text), text};
}

Tabulon::EditorResult Tabulon::checkResult() const
{
    std::int16_t value = 0;
    switch (check1_->checkState()) {
    case Qt::Unchecked: value = 0; break;
    case Qt::Checked: value = 1; break;
    case Qt::PartiallyChecked: value = 2; break;
    }
    return {Variant(value), QString::number(value)};
}

Tabulon::EditorResult Tabulon::dateResult() const
{
    return {Variant(timeText1_->Value()), timeText1_->Value()};
}

// --- Commit and cancel ---

bool Tabulon::numberIsValid(CommitWay way)
{
    static const QString ending = QStringLiteral("，而您输入的数字超出了这个范围，不能保存，请您确定。");
    const std::optional<double> number = platform::parseNumber(text1_->text());
    QString message;
    if (!number)
        message = QStringLiteral("您输入的信息不是数字类型，不能保存，请您确定。");
    else if (std::floor(*number) > numMax_)
        message = QStringLiteral("该参数的最大限定范围为 ") + platform::generalText(numMax_) + ending;
    else if (std::floor(*number) < numMin_)
        message = QStringLiteral("该参数的最小限定范围为 ") + platform::generalText(numMin_) + ending;
    else
        return true;
    // The picture stays as it is under the message, and leaving for the message box
    // commits nothing.
    holdRepaint_ = true;
    if (way != CommitWay::Key) {
        currentRow_ = editRow_;
        currentCol_ = editCol_;
    }
    platform::showMessage(window(), message, QStringLiteral("提示"), platform::MessageIcon::Information);
    text1_->selectAll();
    text1_->setFocus();
    return false;
}

bool Tabulon::commitEditor(CommitWay way)
{
    const EditorKind* kind = editorKindOf(editorKind_);
    if (!editorOpen_ || !kind || committing_)
        return false;
    const QScopedValueRollback<bool> committing(committing_, true);

    if (kind->validate && !(this->*kind->validate)(way))
        return false;
    const std::int32_t row = editRow_;
    const std::int32_t col = editCol_;
    const EditorResult result = (this->*kind->result)();
    if (edit_ && result.store)
        SetValue(row, col, result.value, result.caption);

    if (row != currentRow_) {
        if (raiseRowChange(currentRow_)) {
            // The value stays stored; the edited cell becomes current again.
            currentRow_ = row;
            selectItem_ = row;
            currentCol_ = col;
            selectCol_ = col;
            return false;
        }
        // The host closed the editor itself.
        if (!editorOpen_)
            return true;
    }

    hideEditor();
    if (way == CommitWay::Key) {
        isKeyEvent_ = true;
        const auto keyEventOver = qScopeGuard([this] { isKeyEvent_ = false; });
        raiseEditOver(row, col, result.value);
    } else {
        // The press that committed counts as a press on a data cell.
        if (way == CommitWay::Mouse)
            activationArmed_ = true;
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
    if (const EditorKind* kind = editorKindOf(editorKind_)) {
        for (int i = 0; i < kind->partCount; ++i)
            hideEditorControl(kind->parts[i].control(*this));
    }
    editorOpen_ = false;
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
    const EditorKind* kind = editorKindOf(editorKind_);
    if (!editorOpen_ || !kind)
        return;
    if (QWidget* control = kind->parts[0].control(*this); control->isVisible())
        control->setFocus();
}

// --- Placing ---

void Tabulon::placeEditor(bool atOpening)
{
    const EditorKind* kind = editorKindOf(editorKind_);
    if (!kind)
        return;
    const int clientWidth = clientSize().width();
    const std::int64_t drawnRows = std::min<std::int64_t>(rows_, visibleRows_);
    const bool rowDrawn = vScrollPos_ < editRow_ && editRow_ <= vScrollPos_ + drawnRows;
    // The current cell was not painted (its column is out of view): editRect is empty.
    const bool cellPainted = editRect_.right > editRect_.left;
    for (int i = 0; i < kind->partCount; ++i) {
        const EditorKind::Part& part = kind->parts[i];
        QWidget* control = part.control(*this);
        const EditorPlace place = part.place(*this, editRect_, control);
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
