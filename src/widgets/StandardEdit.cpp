/*
 * Applies an Edit command to the text control that has the keyboard focus. Paste is first offered
 * to the focused window, or the active one with no focus, when it is a PasteTarget, and the
 * control pastes only if that window declines. Line edits are handled inline; QTextEdit and
 * QPlainTextEdit go through one template, since they offer the same calls. Undo, Cut, Paste and
 * Delete are skipped on read-only controls, while Copy and Select All always apply, and any other
 * focused widget ignores the command.
 */
#include "widgets/StandardEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace StandardEdit {

namespace {
template<typename TextEdit> void performOnTextEdit(TextEdit *edit, Command command)
{
    const bool editable = !edit->isReadOnly();
    switch (command) {
    case Command::Undo:
        // Formatting applied by the program is on the undo stack too: never undo read-only text.
        if (editable)
            edit->undo();
        break;
    case Command::Cut:
        if (editable)
            edit->cut();
        break;
    case Command::Copy:
        edit->copy();
        break;
    case Command::Paste:
        if (editable)
            edit->paste();
        break;
    case Command::Clear:
        // With nothing selected the cursor removes nothing, so Delete never takes away a character
        // by itself.
        if (editable)
            edit->textCursor().removeSelectedText();
        break;
    case Command::SelectAll:
        edit->selectAll();
        break;
    }
}
}

void perform(Command command)
{
    QWidget *focus = QApplication::focusWidget();
    if (command == Command::Paste) {
        QWidget *window = focus ? focus->window() : QApplication::activeWindow();
        if (auto *target = dynamic_cast<PasteTarget *>(window); target && target->pasteClipboard())
            return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        const bool editable = !line->isReadOnly();
        switch (command) {
        case Command::Undo:
            if (editable)
                line->undo();
            break;
        case Command::Cut:
            if (editable)
                line->cut();
            break;
        case Command::Copy:
            line->copy();
            break;
        case Command::Paste:
            if (editable)
                line->paste();
            break;
        case Command::Clear:
            // QLineEdit::del removes the character right of the cursor when nothing is selected,
            // hence the check.
            if (editable && line->hasSelectedText())
                line->del();
            break;
        case Command::SelectAll:
            line->selectAll();
            break;
        }
    } else if (auto *text = qobject_cast<QTextEdit *>(focus)) {
        performOnTextEdit(text, command);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        performOnTextEdit(plain, command);
    }
}

}
