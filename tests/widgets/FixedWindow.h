#pragma once

#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>

#include <memory>

// The screens of two-screens.json: a full-HD desktop and, right of it, a 1366 by 768 laptop
// screen at 1.5 times (911 by 512 logical pixels).
inline QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    qFatal("no screen named %s: run with two-screens.json", qPrintable(name));
}

// A window built as the program builds its own: a content area of fixed size below a menu bar
// attached by MenuBar::attachTo, with a field near the top left and a button in each far corner.
class FixedWindow
{
public:
    enum class Kind {
        MainWindow,
        Window,
        Dialog
    };

    FixedWindow(Kind kind, QSize size, const QString &title = QStringLiteral("Fixed"))
        : m_bar({{QStringLiteral("FileMenu"),
                  QStringLiteral("&File"),
                  {{QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QStringLiteral("Cmd+Q"),
                    MenuItemSpec::Kind::Quit}}}},
                m_router)
    {
        switch (kind) {
        case Kind::MainWindow:
            window = new QMainWindow;
            break;
        case Kind::Window:
            window = new QWidget(nullptr, Qt::Window);
            break;
        case Kind::Dialog:
            window = new QDialog;
            break;
        }
        m_owned.reset(window);
        window->setWindowTitle(title);
        content = new QWidget(window);
        content->setFixedSize(size);
        field = new QLineEdit(content);
        field->setGeometry(20, 20, 188, 28);
        field->setAccessibleName(QStringLiteral("Field"));
        lowerRight = new QPushButton(QStringLiteral("Lower right"), content);
        lowerRight->setGeometry(size.width() - 150, size.height() - 40, 130, 20);
        lowerLeft = new QPushButton(QStringLiteral("Lower left"), content);
        lowerLeft->setGeometry(20, size.height() - 40, 130, 20);
        m_bar.attachTo(window, content);
    }

    QWidget *window = nullptr;
    QWidget *content = nullptr;
    QLineEdit *field = nullptr;
    QPushButton *lowerRight = nullptr;
    QPushButton *lowerLeft = nullptr;

private:
    CommandRouter m_router;
    MenuBar m_bar;
    std::unique_ptr<QWidget> m_owned;
};
Q_DECLARE_METATYPE(FixedWindow::Kind)
