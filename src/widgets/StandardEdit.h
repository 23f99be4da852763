#pragma once

#include <QString>

// The standard Edit commands (Undo, Cut, Copy, Paste, Delete, Select All), applied to the
// text control that has the keyboard focus. Read-only text can be selected and copied only.
// Paste goes to the window's PasteTarget first, if it is one.
// A window that takes some clipboard contents itself, whatever control has the focus: Paste asks
// it first, and the focused text control pastes only what the window leaves.
class PasteTarget
{
public:
    virtual ~PasteTarget() = default;
    // True when the window has taken the clipboard.
    virtual bool pasteClipboard() = 0;
};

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
