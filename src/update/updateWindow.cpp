/*
 * A modal dialog that fetches the update record through the shared HTTP client when first shown,
 * then reports that the version is current, offers the new version, or reports the error, closing
 * itself in each case except the web site choice. m_waiting is true only while a request of this
 * window is in flight; done() and the destructor abort such a request, and done() also cuts this
 * window off from the client, so later replies go only to whichever window asks next.
 */
#include "update/updateWindow.h"

#include "BuildInfo.h"
#include "platform/HttpClient.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "platform/UrlOpener.h"
#include "update/UpdateRecord.h"
#include "widgets/FittedControls.h"
#include "widgets/MenuBar.h"

#include <QLabel>
#include <QMenuBar>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>

#include <utility>

const int updateWindow::OversizedRecordCode = QNetworkReply::UnknownContentError;
const QString updateWindow::CurrentText = QStringLiteral("This version is current.");
const QString updateWindow::CurrentMessage =
    QStringLiteral("You are using the current version. No update is available.");

updateWindow::updateWindow(Services &services, MenuBar &menuBar1, const QUrl &server, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_server(server)
{
    setObjectName(QStringLiteral("updateWindow"));
    setWindowTitle(QStringLiteral("Update"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Application-modal: other windows of the program, the Self Test window included, take no
    // input until this one closes.
    setWindowModality(Qt::ApplicationModal);
    auto *content = new QWidget(this);
    content->setFixedSize(300, 120);

    StaticText1 = new FittedLabel(content);
    StaticText1->setText(QStringLiteral("Checking for update..."));
    StaticText1->setGeometry(20, 19, 266, 20);
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    arial.setPixelSize(12);
    StaticText1->setFont(arial);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    ProgressBar1 = new QProgressBar(content);
    ProgressBar1->setGeometry(20, 46, 260, 12);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    PushButton1 = new FittedButton(QStringLiteral("Cancel"), content);
    PushButton1->setGeometry(208, 80, 72, 20);
    // Return presses the default button and Escape rejects the dialog: both mean Cancel.
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &QDialog::reject);

    // The application's bar is shown here too, but like any modal window's it cannot be used
    // while the window waits: neither its menus nor their shortcuts answer.
    menuBar1.attachTo(this, content)->setEnabled(false);

    hp = &services.http;
    // m_waiting is cleared before the handler runs, so the close() that the handlers call reaches
    // done() with nothing left to abort.
    connect(hp, &HttpClient::pageReceived, this, [this](const QByteArray &body) {
        m_waiting = false;
        hp_PageReceived(QString::fromUtf8(body));
    });
    connect(hp, &HttpClient::failed, this, [this](int code) {
        m_waiting = false;
        hp_Error(code);
    });
}

updateWindow::~updateWindow()
{
    // Deleted without being closed: the request is still this window's.
    if (m_waiting)
        hp->abort();
}

void updateWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A later show event must not start a second request.
    if (!m_opened) {
        m_opened = true;
        Open();
    }
}

void updateWindow::Open()
{
    // A range of 0 to 0 makes the bar show busy activity instead of a percentage.
    ProgressBar1->setMaximum(0);

    m_waiting = true;
    hp->get(UpdateRecord::address(m_server), MaxRecordSize);
    // Emitted after the request has started; the Self Test window closes on it.
    Q_EMIT opened();
}

void updateWindow::done(int result)
{
    // Nothing the request reports from now on reaches this window; a request in flight stops.
    // The client is shared: once closed, this window neither listens to it nor stops the
    // request of the next window, even before it is deleted.
    if (std::exchange(m_waiting, false))
        hp->abort();
    // Removes every connection from the client to this window, the two lambdas included.
    disconnect(hp, nullptr, this, nullptr);
    QDialog::done(result);
}

void updateWindow::hp_PageReceived(const QString &content)
{
    // An empty reply closes the window without any message.
    if (content.isEmpty()) {
        close();
        return;
    }
    const QString version = UpdateRecord::returnValue(content, QStringLiteral("CurrentVersion"));
    const QString description = UpdateRecord::returnValue(content, QStringLiteral("Description"));
    // A Free tag absent from the record gives an empty value, so the offer is the paid one.
    const bool free = UpdateRecord::isFree(UpdateRecord::returnValue(content, QStringLiteral("Free")));
    ProgressBar1->hide();

    if (UpdateRecord::isCurrent(version)) {
        StaticText1->setText(CurrentText);
        // repaint() paints the new text at once, so it is on screen while the message is shown.
        StaticText1->repaint();
        m_services.messages.showMessage(this, CurrentMessage);
        close();
        return;
    }
    askUpgrade(version, description, QUrl(QString::fromUtf8(BuildInfo::DownloadUrl)), free);
}

void updateWindow::askUpgrade(const QString &version, const QString &description, const QUrl &download, bool free)
{
    Question question;
    question.title = QStringLiteral("New version available!");
    question.message = QStringLiteral("Version ") + version + QStringLiteral(" is now available. ")
                       + QStringLiteral("(You are using version ") + QString::fromUtf8(BuildInfo::ShortVersion)
                       + QStringLiteral(".) ");
    // The free and paid offers differ only in the middle sentence and in what is to be downloaded.
    if (free) {
        question.message += QStringLiteral("This is a free upgrade. ")
                            + QStringLiteral("Would you like to automatically download ")
                            + QStringLiteral("this update (using your web browser)?");
    } else {
        question.message += QStringLiteral("This is a paid upgrade. ")
                            + QStringLiteral("Would you like to automatically download ")
                            + QStringLiteral("the trial version (using your web browser)?");
    }
    question.explanation = description;
    question.alternateCaption = QStringLiteral("Go to Website");

    // Only Action opens the download address; Cancel just closes.
    switch (m_services.messages.ask(this, question)) {
    case QuestionAnswer::Cancel:
        close();
        break;
    case QuestionAnswer::Action:
        m_services.urls.openUrl(download);
        close();
        break;
    case QuestionAnswer::Alternate:
        // The window stays open until the user presses Cancel.
        m_services.urls.openUrl(QUrl(QString::fromUtf8(BuildInfo::WebSite)));
        break;
    }
}

void updateWindow::hp_Error(int code)
{
    // The beep and the message come before the close, so the message opens over this window while
    // it is still shown.
    m_services.messages.beep();
    m_services.messages.showMessage(this, communicationError(code));
    close();
}

// Code 5 gives "...again later. (Code: 5)".
QString updateWindow::communicationError(int code)
{
    return QStringLiteral("There was a communication error ") + QStringLiteral("with the website. Please try ")
           + QStringLiteral("again later. (Code: ") + QString::number(code) + QLatin1Char(')');
}
