#pragma once

#include <QString>

class QWidget;

// A question with a question icon: the action button (the default), the cancel button (also
// the answer of Escape and of closing the box) and, where it has a caption, an alternate button.
// The update check asks with all three; empty captions give OK and Cancel.
struct Question
{
    QString title;
    QString message;
    QString explanation;
    QString alternateCaption;
    // Initialised here, so that a question written with the first four fields alone stays complete.
    QString actionCaption{};
    QString cancelCaption{};
};

enum class QuestionAnswer {
    Action,
    Cancel,
    Alternate
};

// Modal message boxes and the system beep: the only way failures and questions reach the user.
class Messages
{
public:
    virtual ~Messages() = default;
    // A message with a single OK button.
    virtual void showMessage(QWidget *parent, const QString &text) = 0;
    // OK and Cancel with the caution icon, Cancel being the default; true when the answer is OK.
    virtual bool confirm(QWidget *parent, const QString &text) = 0;
    virtual QuestionAnswer ask(QWidget *parent, const Question &question) = 0;
    // A question whose answer starts something the user asked for: a button with the action's
    // caption, the default, and Cancel. True when the action is chosen. A text too long for the
    // screen scrolls, the buttons staying in view.
    virtual bool confirmAction(QWidget *parent, const QString &text, const QString &actionCaption) = 0;
    virtual void beep() = 0;
};
