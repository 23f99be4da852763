#pragma once

#include <QDialog>
#include <QUrl>

class HttpClient;
class MenuBar;
class QLabel;
class QProgressBar;
class QPushButton;
struct Services;

// The modal Update window: fetches the update record when it opens and reports the current
// version, offers the new release, or reports a communication error. Closing it (Cancel,
// Return, Escape, the close box, or the check's own end) abandons a request still in flight.
// It deletes itself when closed.
class updateWindow : public QDialog
{
    Q_OBJECT
public:
    // A record larger than this is refused as a communication error, never read whole; so is
    // a compressed one, which nobody asked for.
    static constexpr qint64 MaxRecordSize = 64 * 1024;
    // The code shown for a refused oversized reply: Qt's "unknown content error".
    static const int OversizedRecordCode;

    static const QString CurrentText;
    static const QString CurrentMessage;

    // server: scheme, host and port of the update server that publishes the record.
    updateWindow(Services &services, MenuBar &menuBar1, const QUrl &server, QWidget *parent = nullptr);
    ~updateWindow() override;

    // The Open event, run when the window is first shown: indeterminate progress, the
    // request, and then opened() so the Self Test window closes.
    void Open();
    // The reply's body; its status and headers are not looked at.
    void hp_PageReceived(const QString &content);
    void hp_Error(int code);
    void askUpgrade(const QString &version, const QString &description, const QUrl &download, bool free);

    static QString communicationError(int code);

    QLabel *StaticText1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    // The platform's client (Services::http), used by one Update window at a time.
    HttpClient *hp = nullptr;

Q_SIGNALS:
    void opened();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Services &m_services;
    QUrl m_server;
    bool m_opened = false;
    // The request sent when the window opened may still report back.
    bool m_waiting = false;
};
