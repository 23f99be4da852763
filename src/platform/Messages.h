#pragma once

#include <QString>

class QWidget;

// The three-button question of the update check.
struct Question
{
    QString title;
    QString message;
    QString explanation;
    QString alternateCaption;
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
