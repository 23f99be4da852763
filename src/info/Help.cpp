#include "info/Help.h"

#include "info/HelpText.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

Help::Help(Services &services, MenuBar &menuBar2, CommandRouter &router, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Help"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(this);
    content->setFixedSize(350, 348);
    menuBar2.attachTo(this, content);

    TextArea1 = new QTextEdit(content);
    TextArea1->setObjectName(QStringLiteral("TextArea1"));
    TextArea1->setGeometry(20, 19, 310, 309);
    TextArea1->setAccessibleName(QStringLiteral("Help text"));
    TextArea1->setAcceptRichText(false);
    TextArea1->setReadOnly(true);
    // Read-only alone allows selecting with the mouse only; keyboard users must be able to
    // select and copy as well.
    TextArea1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    TextArea1->setFocusPolicy(Qt::StrongFocus);
    // The program's own formatting is the only change the text ever sees; keep it off the undo stack.
    TextArea1->setUndoRedoEnabled(false);
    TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so the line breaks do not move when a short text needs no scrolling.
    TextArea1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextArea1->setLineWrapMode(QTextEdit::WidgetWidth);
    // Black on white whatever the desktop's colour scheme, so the blue headings stay readable.
    QPalette palette = TextArea1->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    TextArea1->setPalette(palette);
    TextArea1->setPlainText(HelpText::text());

    PushButton1 = new QPushButton(content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(384, 327, 13, 13);
    PushButton1->setAccessibleName(QStringLiteral("Show selection"));
    // It cannot be seen, so the keyboard must not land on it either.
    PushButton1->setFocusPolicy(Qt::NoFocus);
    PushButton1->setAutoDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, &Help::PushButton1_Action);

    router.setWindowHandler(this, QStringLiteral("FilePrintHelp"), [this] { Q_EMIT printHelpRequested(); });

    TextArea1_Open();
    TextArea1->setFocus();
}

void Help::TextArea1_Open()
{
    QTextCharFormat emphasis;
    emphasis.setFontWeight(QFont::Bold);
    emphasis.setForeground(QColor(0, 0, 255));
    const int end = TextArea1->document()->characterCount() - 1;
    for (const HelpText::Range &range : HelpText::Emphasis) {
        // A replaced text may be shorter than the numbers were made for.
        if (range.start >= end)
            continue;
        QTextCursor cursor(TextArea1->document());
        cursor.setPosition(range.start);
        cursor.setPosition(qMin(range.start + range.length, end), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(emphasis);
    }
    QTextCursor top(TextArea1->document());
    top.setPosition(0);
    TextArea1->setTextCursor(top);
}

int Help::selectionStart() const
{
    return TextArea1->textCursor().selectionStart();
}

int Help::selectionLength() const
{
    const QTextCursor cursor = TextArea1->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void Help::PushButton1_Action()
{
    m_services.messages.showMessage(
        this, QStringLiteral("Start: %1 Length: %2").arg(selectionStart()).arg(selectionLength()));
}
