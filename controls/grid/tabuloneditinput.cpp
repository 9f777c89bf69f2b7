// What the user does inside an open editor: its keys (seen by the grid before the
// control), the numeric editor's character filter, the typing limit of the text boxes,
// list picks and the button of the text-and-button editor.
#include "controls/grid/tabuloneditkind.h"

#include "controls/datetime/timetext.h"
#include "controls/datetime/timetextids.h"
#include "platform/keycodes.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <algorithm>
#include <optional>

using platform::AutomationError;
using platform::Variant;

namespace tabulon {

namespace {

constexpr QChar kBackspace(8);
// A numeric text longer than this takes no key but characters and Backspace.
constexpr int kLongestNumericText = 10;

// The character a key types, as the character filter sees it: Backspace is one, and
// Ctrl with a letter types its control character (Ctrl+V is 0x16), so no shortcut slips
// past the filter; keys that only move or delete type none.
std::optional<QChar> typedCharacter(const QKeyEvent& e)
{
    if (e.key() == Qt::Key_Backspace)
        return kBackspace;
    const Qt::KeyboardModifiers held = e.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (held == Qt::ControlModifier && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        return QChar(e.key() - Qt::Key_A + 1);
    if (held != Qt::NoModifier || e.text().isEmpty())
        return std::nullopt;
    const QChar c = e.text().front();
    if (c.category() == QChar::Other_Control)
        return std::nullopt;
    return c;
}

// How many characters a change that made a text `length` long inserted beyond what it
// may: typing stops at the limit, but a text given longer keeps its length.
int excessOf(int length, int before, int limit)
{
    const int allowed = std::max(limit, before);
    return limit > 0 && length > allowed ? length - allowed : 0;
}

bool isEnterOrEscape(const QKeyEvent& e)
{
    return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter || e.key() == Qt::Key_Escape;
}

} // namespace

bool Tabulon::eventFilter(QObject* watched, QEvent* event)
{
    const bool keyPress = event->type() == QEvent::KeyPress;
    const bool shortcut = event->type() == QEvent::ShortcutOverride;
    if ((!keyPress && !shortcut) || !editorOpen_)
        return QWidget::eventFilter(watched, event);
    const EditorKind* kind = editorKindOf(editorKind_);
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* focusControl = kind ? kind->parts[0].control(*this) : nullptr;
    if (!focusControl || !widget || (widget != focusControl && !focusControl->isAncestorOf(widget)))
        return QWidget::eventFilter(watched, event);

    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (shortcut) {
        // Enter and Escape belong to the editor, not to a shortcut or default button of
        // the host's form.
        if (!isEnterOrEscape(key))
            return false;
        event->accept();
        return true;
    }
    bool consumed = true;
    interact([&] { consumed = editorKey(*kind, key); });
    return consumed;
}

bool Tabulon::editorKey(const EditorKind& kind, const QKeyEvent& event)
{
    // The grid's own keys do nothing while an editor is open; the editor's come next.
    if (kind.keyDown && (this->*kind.keyDown)(event))
        return true;
    if (kind.commitKey && kind.commitKey(event)) {
        commitEditor(CommitWay::Key);
        return true;
    }
    if (event.key() == Qt::Key_Escape) {
        cancelEditor();
        return true;
    }
    if (kind.character) {
        if (const std::optional<QChar> character = typedCharacter(event))
            return !(this->*kind.character)(*character);
    }
    return false;
}

bool Tabulon::numericKeyDown(const QKeyEvent& event)
{
    // Until an overlong number is shortened only characters (and Backspace) get through:
    // Enter, Escape, Delete and the cursor keys do nothing.
    return text1_->text().size() > kLongestNumericText && !typedCharacter(event);
}

bool Tabulon::numericCharacter(QChar c) const
{
    const bool backspace = c == kBackspace;
    const bool digit = c >= u'0' && c <= u'9';
    if (numDecimals_ <= 0)
        return digit || backspace;
    if (!digit && !backspace && c != u'.')
        return false;
    const QString text = text1_->text();
    const bool hasPoint = text.contains(u'.');
    if (c == u'.' && hasPoint)
        return false;
    const int caret = text1_->hasSelectedText() ? text1_->selectionStart() : text1_->cursorPosition();
    if (caret < text.size() - numDecimals_ || !hasPoint || backspace)
        return true;
    // As many decimals as the column has, no more.
    return text.size() - 1 - text.lastIndexOf(u'.') < numDecimals_;
}

void Tabulon::setText1(const QString& text)
{
    // Taken as it is, whatever the limit.
    text1Length_ = int(text.size());
    text1_->setText(text);
}

void Tabulon::setText2(const QString& text)
{
    text2Length_ = int(text.size());
    text2_->setPlainText(text);
}

void Tabulon::limitText1()
{
    const QString text = text1_->text();
    const int excess = excessOf(int(text.size()), text1Length_, text1Limit_);
    if (excess == 0) {
        text1Length_ = int(text.size());
        return;
    }
    // What was just typed or pasted ends at the caret; its last characters go.
    const int caret = text1_->cursorPosition();
    const int from = std::max(0, caret - excess);
    setText1(QString(text).remove(from, caret - from));
    text1_->setCursorPosition(from);
}

void Tabulon::limitText2()
{
    const QString text = text2_->toPlainText();
    const int excess = excessOf(int(text.size()), text2Length_, text2Limit_);
    if (excess == 0) {
        text2Length_ = int(text.size());
        return;
    }
    QTextCursor cursor = text2_->textCursor();
    const int caret = cursor.position();
    const int from = std::max(0, caret - excess);
    text2Length_ = int(text.size()) - (caret - from);
    cursor.setPosition(from);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    text2_->setTextCursor(cursor);
}

void Tabulon::listPicked(bool textList)
{
    const Variant newSelect = textList ? Variant(combo2_->currentText()) : listIndexValue(combo1_->currentIndex());
    if (!raiseComboClick(editRow_, editCol_, newSelect))
        return;
    // Cancelled: back to the cell's stored choice, read after the host had its say. A
    // value that names no entry (a text, Empty, Null, a cell that is gone) leaves the list
    // on no entry.
    if (textList) {
        combo2_->setEditText(editedCellExists() ? table_.caption(editRow_, editCol_) : QString());
        return;
    }
    int index = -1;
    if (editedCellExists()) {
        const Variant stored = table_.value(editRow_, editCol_);
        if (!stored.isEmpty() && stored.isNumeric()) {
            try {
                index = stored.toInt16();
            } catch (const AutomationError&) {
                index = -1;
            }
        }
    }
    combo1_->setCurrentIndex(index >= 0 && index < combo1_->count() ? index : -1);
}

void Tabulon::clickButton()
{
    {
        // The host's dialog takes the focus; that is not the focus leaving the grid.
        const QScopedValueRollback<bool> busy(popupBusy_, true);
        Variant returnValue(text1_->text());
        raiseButtonClick(currentRow_, currentCol_, returnValue);
        setText1(editorText(returnValue));
        text1_->selectAll();
        text1_->setFocus();
    }
    Refresh();
}

void Tabulon::dateEditorEvent(platform::DispId eventId, std::vector<Variant>& args)
{
    // The calendar closing always ends the busy time, even for an editor closed meanwhile.
    if (eventId == timetext::eventid::SelectOver) {
        popupBusy_ = false;
        return;
    }
    if (!editorOpen_ || editorKind_ != DateTimeType)
        return;
    // The focus going to the calendar is not the focus leaving the grid.
    if (eventId == timetext::eventid::SelectDate) {
        popupBusy_ = true;
        return;
    }
    if (eventId != timetext::eventid::KeyDown)
        return;
    std::int16_t code = 0;
    try {
        code = args[0].toInt16();
    } catch (const AutomationError&) {
        return;
    }
    if (code != platform::KeyEnter && code != platform::KeyEscape)
        return;
    // The key ends here: the field's box must not pass it on to the grid.
    args[0] = Variant(std::int16_t{0});
    interact([&] {
        if (code == platform::KeyEscape) {
            cancelEditor();
            return;
        }
        // What is typed in the box is the date committed.
        timeText1_->acceptEntry();
        commitEditor(CommitWay::Key);
    });
}

} // namespace tabulon
