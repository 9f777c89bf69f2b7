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
    if ((!keyPress && !shortcut) || !editor_.open)
        return QWidget::eventFilter(watched, event);
    const EditorKind* kind = editorKindOf(editor_.kind);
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
    return controls_.text1->text().size() > kLongestNumericText && !typedCharacter(event);
}

bool Tabulon::numericCharacter(QChar c) const
{
    const bool backspace = c == kBackspace;
    const bool digit = c >= u'0' && c <= u'9';
    if (editor_.numDecimals <= 0)
        return digit || backspace;
    if (!digit && !backspace && c != u'.')
        return false;
    const QString text = controls_.text1->text();
    const bool hasPoint = text.contains(u'.');
    if (c == u'.' && hasPoint)
        return false;
    const int caret =
        controls_.text1->hasSelectedText() ? controls_.text1->selectionStart() : controls_.text1->cursorPosition();
    if (caret < text.size() - editor_.numDecimals || !hasPoint || backspace)
        return true;
    // As many decimals as the column has, no more.
    return text.size() - 1 - text.lastIndexOf(u'.') < editor_.numDecimals;
}

void Tabulon::setText1(const QString& text)
{
    // Taken as it is, whatever the limit.
    editor_.text1Length = int(text.size());
    controls_.text1->setText(text);
}

void Tabulon::setText2(const QString& text)
{
    editor_.text2Length = int(text.size());
    controls_.text2->setPlainText(text);
}

void Tabulon::limitText1()
{
    const QString text = controls_.text1->text();
    const int excess = excessOf(int(text.size()), editor_.text1Length, editor_.text1Limit);
    if (excess == 0) {
        editor_.text1Length = int(text.size());
        return;
    }
    // What was just typed or pasted ends at the caret; its last characters go.
    const int caret = controls_.text1->cursorPosition();
    const int from = std::max(0, caret - excess);
    setText1(QString(text).remove(from, caret - from));
    controls_.text1->setCursorPosition(from);
}

void Tabulon::limitText2()
{
    const QString text = controls_.text2->toPlainText();
    const int excess = excessOf(int(text.size()), editor_.text2Length, editor_.text2Limit);
    if (excess == 0) {
        editor_.text2Length = int(text.size());
        return;
    }
    QTextCursor cursor = controls_.text2->textCursor();
    const int caret = cursor.position();
    const int from = std::max(0, caret - excess);
    editor_.text2Length = int(text.size()) - (caret - from);
    cursor.setPosition(from);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    controls_.text2->setTextCursor(cursor);
}

void Tabulon::listPicked(bool textList)
{
    const Variant newSelect =
        textList ? Variant(controls_.combo2->currentText()) : listIndexValue(controls_.combo1->currentIndex());
    if (!raiseComboClick(editor_.row, editor_.col, newSelect))
        return;
    // Cancelled: back to the cell's stored choice, read after the host had its say. A
    // value that names no entry (a text, Empty, Null, a cell that is gone) leaves the list
    // on no entry.
    if (textList) {
        controls_.combo2->setEditText(editedCellExists() ? table_.caption(editor_.row, editor_.col) : QString());
        return;
    }
    int index = -1;
    if (editedCellExists()) {
        const Variant stored = table_.value(editor_.row, editor_.col);
        if (!stored.isEmpty() && stored.isNumeric()) {
            try {
                index = stored.toInt16();
            } catch (const AutomationError&) {
                index = -1;
            }
        }
    }
    controls_.combo1->setCurrentIndex(index >= 0 && index < controls_.combo1->count() ? index : -1);
}

void Tabulon::clickButton()
{
    {
        // The host's dialog takes the focus; that is not the focus leaving the grid.
        const QScopedValueRollback<bool> busy(editor_.popupBusy, true);
        Variant returnValue(controls_.text1->text());
        raiseButtonClick(currentRow_, currentCol_, returnValue);
        setText1(editorText(returnValue));
        controls_.text1->selectAll();
        controls_.text1->setFocus();
    }
    Refresh();
}

void Tabulon::dateEditorEvent(platform::DispId eventId, std::vector<Variant>& args)
{
    // The calendar closing always ends the busy time, even for an editor closed meanwhile.
    if (eventId == timetext::eventid::SelectOver) {
        editor_.popupBusy = false;
        return;
    }
    if (!editor_.open || editor_.kind != DateTimeType)
        return;
    // The focus going to the calendar is not the focus leaving the grid.
    if (eventId == timetext::eventid::SelectDate) {
        editor_.popupBusy = true;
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
        controls_.timeText1->acceptEntry();
        commitEditor(CommitWay::Key);
    });
}

} // namespace tabulon
