#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Routes a menu command by its item name: the frontmost window's own handler for that name
// if it registered one, otherwise the application's.
class CommandRouter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit CommandRouter(QObject *parent = nullptr);

    void setApplicationHandler(const QString &name, Handler handler);
    // The handler lives as long as the window.
    void setWindowHandler(QWidget *window, const QString &name, Handler handler);
    bool hasApplicationHandler(const QString &name) const;

    // Runs the handler that the frontmost window or the application registered; false if none.
    bool dispatch(const QString &name);

    // Which window counts as frontmost; the active window unless a test says otherwise.
    void setFrontmostWindowProvider(std::function<QWidget *()> provider);
    QWidget *frontmostWindow() const;

private:
    QHash<QString, Handler> m_application;
    QHash<QWidget *, QHash<QString, Handler>> m_windows;
    std::function<QWidget *()> m_frontmost;
};
