#pragma once

#include <QString>

// The standard Edit commands (Undo, Cut, Copy, Paste, Delete, Select All), applied to the
// text control that has the keyboard focus. Read-only text can be selected and copied only.
namespace StandardEdit {
enum class Command {
    Undo,
    Cut,
    Copy,
    Paste,
    Clear,
    SelectAll
};
void perform(Command command);
}
