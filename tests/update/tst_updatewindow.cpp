/*
 * Drives the update check end to end against a real loopback server. init() builds fresh platform
 * doubles, a RecordingMessages and a TestHttpServer for each test; a test then opens an
 * updateWindow or a selfTest on the server's address and uses QTRY macros to wait until the window
 * deletes itself or a message or question appears. The server's mode, status and body pick the
 * case. RecordingMessages logs messages, questions and beeps in order and can inspect the window
 * while each one is up. cleanup() deletes any leftover windows before the menu bar and services
 * they were built with.
 */
#include "BuildInfo.h"
#include "TestHttpServer.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "TestProxy.h"
#include "app/MenuBars.h"
#include "platform/QtMessages.h"
#include "update/UpdateRecord.h"
#include "update/selfTest.h"
#include "update/updateWindow.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

// Both types are used as columns in data tables, which QFETCH can only hold for types known to the
// meta-type system.
Q_DECLARE_METATYPE(QuestionAnswer)
Q_DECLARE_METATYPE(TestHttpServer::Mode)

namespace {

// Records the beep among the messages, and lets a test look at the window while a message
// or the question is up (the moment the user would see them).
class RecordingMessages : public FakeMessages
{
public:
    // One entry per message, question or beep, in the order they happened and prefixed by kind, so
    // a test can compare the whole sequence at once.
    QStringList events;
    // Called while a message or question is up, with its parent cast to updateWindow; the parent
    // must therefore be an updateWindow whenever this is set.
    std::function<void(updateWindow &)> whileShown;

    void showMessage(QWidget *parent, const QString &text) override
    {
        events.append(QStringLiteral("message: ") + text);
        if (whileShown)
            whileShown(*qobject_cast<updateWindow *>(parent));
        // Recording and inspection happen before the base class runs, so the double's own
        // bookkeeping still takes place afterwards.
        FakeMessages::showMessage(parent, text);
    }
    QuestionAnswer ask(QWidget *parent, const Question &question) override
    {
        events.append(QStringLiteral("question: ") + question.message);
        if (whileShown)
            whileShown(*qobject_cast<updateWindow *>(parent));
        // The answer comes from the base class, which the tests script through questionAnswers.
        return FakeMessages::ask(parent, question);
    }
    void beep() override
    {
        events.append(QStringLiteral("beep"));
        FakeMessages::beep();
    }
};

// Builds a record shaped like the update server's XML. The defaults describe a free upgrade with a
// plain description, and the arguments are pasted between the tags unescaped, so tests can inject
// markup or raw UTF-8.
QByteArray record(const QByteArray &version, const QByteArray &free = "Yes",
                  const QByteArray &description = "New pictures for every set.")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Update>\n  <CurrentVersion>" + version
           + "</CurrentVersion>\n  <Description>" + description + "</Description>\n  <Free>" + free
           + "</Free>\n</Update>\n";
}

// The question text expected for an offered version. The running version is fixed at 1.1.0, which
// initTestCase checks. The free and paid offers differ only in the second sentence.
QString offer(const QString &version, bool free)
{
    return QStringLiteral("Version ") + version + QStringLiteral(" is now available. (You are using version 1.1.0.) ")
           + (free ? QStringLiteral("This is a free upgrade. Would you like to automatically download this "
                                    "update (using your web browser)?")
                   : QStringLiteral("This is a paid upgrade. Would you like to automatically download the "
                                    "trial version (using your web browser)?"));
}

const QString Current = QStringLiteral("message: You are using the current version. No update is available.");

// The message expected after a communication error, ending with the code the row names.
QString errorMessage(int code)
{
    return QStringLiteral("message: There was a communication error with the website. Please try again later. "
                          "(Code: %1)")
        .arg(code);
}

QUrl downloadAddress()
{
    return QUrl(QString::fromUtf8(BuildInfo::DownloadUrl));
}

QUrl webSite()
{
    return QUrl(QString::fromUtf8(BuildInfo::WebSite));
}

// Finds the visible updateWindow among the top-level widgets, for windows opened by other code
// such as selfTest's button; returns null when none is shown.
updateWindow *openUpdateWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<updateWindow *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

}

// The update check against a real HTTP server on 127.0.0.1, with the dialogs, the beep and
// the browser behind doubles.
class TestUpdateWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<Services> m_services;
    // Replaced in every init(). One test resets it early so that its port refuses connections.
    std::unique_ptr<TestHttpServer> m_server;
    // Where the windows fetch the record: the test server, or where it was once it has gone.
    QUrl m_serverAddress;
    CommandRouter m_router;
    // The application's first menu bar, which every updateWindow opened here receives.
    std::unique_ptr<MenuBar> m_menuBar1;

    // The window as the Self Test button opens it, already waiting for the reply.
    QPointer<updateWindow> startCheck()
    {
        // Not owned here: the window is deleted after it closes, which the QPointer shows as null,
        // and cleanup() deletes any that remain.
        auto *window = new updateWindow(*m_services, *m_menuBar1, m_serverAddress);
        window->show();
        return window;
    }

    // Starts a check and waits until the window has closed or the user has been asked.
    QPointer<updateWindow> runCheck()
    {
        QPointer<updateWindow> window = startCheck();
        // QTRY_VERIFY returns from its enclosing function when it fails, so it sits in a lambda to
        // let runCheck return a pointer; QTest still records the failure.
        [&] { QTRY_VERIFY(!window || !m_messages->events.isEmpty()); }();
        return window;
    }

    static bool gone(const QPointer<updateWindow> &window) { return !window || !window->isVisible(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts below are those of this release.
        QCOMPARE(QByteArray(BuildInfo::ShortVersion), QByteArray("1.1.0"));
        QCOMPARE(QByteArray(BuildInfo::LongVersion), QByteArray("1.1.0 Intel"));
        qRegisterMetaType<QuestionAnswer>();
    }

    void init()
    {
        m_platform = std::make_unique<TestPlatform>();
        m_messages = std::make_unique<RecordingMessages>();
        TestPlatform &p = *m_platform;
        m_services =
            std::make_unique<Services>(Services{p.folders, *m_messages, p.fileDialog, p.printerDialog, p.speech, p.urls,
                                                p.clock, p.http, p.microphone, p.voicePlayer});
        m_server = std::make_unique<TestHttpServer>();
        m_serverAddress = m_server->url();
        m_menuBar1 = std::make_unique<MenuBar>(MenuBars::menuBar1(), m_router);
    }

    void cleanup()
    {
        // Windows a failed test left open are deleted here, before the services and menu bar they
        // were built with are reset below.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<updateWindow *>(widget) || qobject_cast<selfTest *>(widget))
                delete widget;
        }
        // The services are reset before the messages and platform doubles they were built from.
        m_server.reset();
        m_menuBar1.reset();
        m_services.reset();
        m_messages.reset();
        m_platform.reset();
    }

    // Built with a one-item bar of its own instead of m_menuBar1, so the last checks can look for
    // that exact action.
    void selfTestShowsTheRunningVersion()
    {
        CommandRouter router;
        MenuBar menuBar({{QStringLiteral("FileMenu"),
                          QStringLiteral("&File"),
                          {{QStringLiteral("FileQuit"), QStringLiteral("Quit"), QStringLiteral("Cmd+Q")}}}},
                        router);
        selfTest window(*m_services, menuBar, m_serverAddress);
        QCOMPARE(window.windowTitle(), QStringLiteral("Self Test"));
        // The content area, the labels' parent, is 212 by 102; equal minimum and maximum sizes
        // keep the window from being resized.
        QCOMPARE(window.StaticText1->parentWidget()->size(), QSize(212, 102));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(window.isWindow());
        QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!window.isModal());

        QCOMPARE(window.StaticText1->text(), QStringLiteral("Version:"));
        QCOMPARE(window.StaticText1->geometry(), QRect(38, 20, 67, 20));
        QVERIFY(window.StaticText1->font().bold());
        QVERIFY(window.StaticText1->alignment() & Qt::AlignLeft);
        QCOMPARE(window.StaticText2->text(), QStringLiteral("1.1.0 Intel"));
        QCOMPARE(window.StaticText2->geometry(), QRect(107, 20, 68, 20));
        QVERIFY(!window.StaticText2->font().bold());
        QVERIFY(window.StaticText2->alignment() & Qt::AlignRight);
        QCOMPARE(window.PushButton1->text(), QStringLiteral("Check for Updates"));
        QCOMPARE(window.PushButton1->geometry(), QRect(28, 61, 157, 21));
        QVERIFY(window.PushButton1->font().bold());
        QVERIFY(window.PushButton1->isDefault());
        // The window names no bar of its own, so it shows the application's, above its content.
        auto *bar = window.findChild<QMenuBar *>();
        QVERIFY(bar);
        QVERIFY(bar->actions().constFirst()->menu()->actions().contains(menuBar.item(QStringLiteral("FileQuit"))));
        QVERIFY(bar->geometry().bottom() < window.StaticText1->parentWidget()->geometry().top());
    }

    void checkForUpdatesOpensTheModalUpdateWindowAndClosesSelfTest_data()
    {
        QTest::addColumn<bool>("byReturnKey");
        QTest::newRow("clicked") << false;
        QTest::newRow("Return, the default button") << true;
    }

    void checkForUpdatesOpensTheModalUpdateWindowAndClosesSelfTest()
    {
        QFETCH(bool, byReturnKey);
        // Hold leaves the request unanswered, so the Update window stays in its checking state
        // long enough to be inspected.
        m_server->mode = TestHttpServer::Mode::Hold;
        CommandRouter router;
        MenuBar menuBar({}, router);
        QPointer<selfTest> self = new selfTest(*m_services, menuBar, m_serverAddress);
        self->show();
        // The window must be active for the Return key to reach its default button.
        QApplication::setActiveWindow(self);
        QVERIFY(QTest::qWaitForWindowActive(self));

        if (byReturnKey)
            QTest::keyClick(self, Qt::Key_Return);
        else
            QTest::mouseClick(self->PushButton1, Qt::LeftButton);

        // The button creates the Update window itself, so the test finds it among the top-level
        // widgets.
        QPointer<updateWindow> window = openUpdateWindow();
        QVERIFY(window);
        // selfTest is deleted once the Update window is open.
        QTRY_VERIFY(self.isNull());
        QCOMPARE(window->windowTitle(), QStringLiteral("Update"));
        QCOMPARE(window->StaticText1->parentWidget()->size(), QSize(300, 120));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->windowModality(), Qt::ApplicationModal);
        QCOMPARE(QApplication::activeModalWidget(), window.data());
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));

        QCOMPARE(window->StaticText1->text(), QStringLiteral("Checking for update..."));
        QCOMPARE(window->StaticText1->geometry(), QRect(20, 19, 266, 20));
        QCOMPARE(window->StaticText1->font().family(), QStringLiteral("Arial"));
        QCOMPARE(window->StaticText1->font().pixelSize(), 12);
        QCOMPARE(window->ProgressBar1->geometry(), QRect(20, 46, 260, 12));
        // A maximum of 0 makes the bar a busy indicator with no percentage.
        QCOMPARE(window->ProgressBar1->maximum(), 0);
        QVERIFY(window->ProgressBar1->isVisible());
        QCOMPARE(window->PushButton1->text(), QStringLiteral("Cancel"));
        QCOMPARE(window->PushButton1->geometry(), QRect(208, 80, 72, 20));
        QVERIFY(window->PushButton1->isDefault());

        // The path is requested directly, in origin form. No message has been shown while the
        // request waits.
        QTRY_COMPARE(m_server->requests.size(), 1);
        QCOMPARE(m_server->requests.constFirst(), QByteArray("GET /Updates/marvelo.xml HTTP/1.1"));
        QVERIFY(m_messages->events.isEmpty());
    }

    void currentVersionIsReportedThenTheWindowCloses_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("1.1.0") << record("1.1.0");
        QTest::newRow("1.1 (missing revision)") << record("1.1");
        QTest::newRow("paid record") << record("1.1.0", "No");
        // A body with only the version element still counts as a record.
        QTest::newRow("only the version element") << QByteArray("<CurrentVersion>1.1.0</CurrentVersion>");
    }

    void currentVersionIsReportedThenTheWindowCloses()
    {
        QFETCH(QByteArray, body);
        m_server->body = body;
        QString labelWhileShown;
        bool progressHiddenWhileShown = false;
        bool openWhileShown = false;
        // Captured while the message is up, because once it is dismissed the window closes and is
        // deleted.
        m_messages->whileShown = [&](updateWindow &window) {
            labelWhileShown = window.StaticText1->text();
            progressHiddenWhileShown = window.ProgressBar1->isHidden();
            openWhileShown = window.isVisible();
        };
        QPointer<updateWindow> window = startCheck();

        QTRY_VERIFY(window.isNull());
        QCOMPARE(m_messages->events, QStringList{Current});
        // While the message is shown, the label already gives the result, the bar is hidden, and
        // the window is still open.
        QCOMPARE(labelWhileShown, QStringLiteral("This version is current."));
        QVERIFY(progressHiddenWhileShown);
        QVERIFY(openWhileShown);
        QVERIFY(m_platform->urls.opened.isEmpty());
    }

    void anyOtherVersionIsOffered_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");

        QTest::newRow("newer, free") << record("1.2.0", "Yes") << offer(QStringLiteral("1.2.0"), true);
        // Any version other than the running one is offered, an older one included, as the record
        // tests lead one to expect.
        QTest::newRow("older 1.0.9 offered as new") << record("1.0.9", "Yes") << offer(QStringLiteral("1.0.9"), true);
        QTest::newRow("free in lower case") << record("2.0", "yes") << offer(QStringLiteral("2.0"), true);
        QTest::newRow("free in capitals") << record("2.0", "YES") << offer(QStringLiteral("2.0"), true);
        QTest::newRow("paid") << record("2.0", "No") << offer(QStringLiteral("2.0"), false);
        // An empty or absent Free means paid, because only "yes" in some letter case counts as
        // free.
        QTest::newRow("paid when Free is empty") << record("2.0", "") << offer(QStringLiteral("2.0"), false);
        QTest::newRow("paid when Free is missing")
            << QByteArray("<CurrentVersion>2.0</CurrentVersion>") << offer(QStringLiteral("2.0"), false);
        // An empty version reads as 0.0.0, which is not current, so it is offered with an empty
        // number in the text.
        QTest::newRow("empty version") << record("", "Yes") << offer(QString(), true);
        QTest::newRow("non-numeric version") << record("soon", "Yes") << offer(QStringLiteral("soon"), true);
        // A body that is not empty but has no tags acts like a record with an empty version and no
        // Free, so it is offered as a paid upgrade. Only a wholly empty body closes silently.
        QTest::newRow("error page without tags, not empty")
            << QByteArray("<html><body>Moved</body></html>") << offer(QString(), false);
    }

    void anyOtherVersionIsOffered()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_server->body = body;
        // Cancel ends the question without opening anything, so the window closes after it.
        m_messages->questionAnswers = {QuestionAnswer::Cancel};

        QPointer<updateWindow> window = runCheck();

        QCOMPARE(m_messages->questions.size(), 1);
        const Question question = m_messages->questions.constFirst();
        QCOMPARE(question.title, QStringLiteral("New version available!"));
        QCOMPARE(question.message, message);
        QCOMPARE(question.alternateCaption, QStringLiteral("Go to Website"));
        QCOMPARE(m_messages->events, QStringList{QStringLiteral("question: ") + message});
        QTRY_VERIFY(window.isNull());
    }

    void theDescriptionReachesTheDialogExactlyAsBetweenTheTags_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::newRow("plain") << QByteArray("New pictures for every set.");
        QTest::newRow("line breaks and leading blanks") << QByteArray("\n   Bigger pictures.\n   Faster printing.\n");
        QTest::newRow("markup and a link, as text")
            << QByteArray("<b>Now</b> <a href=\"https://elsewhere.example/\">here</a> <img src=\"x\">");
        QTest::newRow("entities left alone") << QByteArray("Fish &amp; chips");
        QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xb6\xc3\x9f"
                                             "ere Bilder \xe2\x80\x93 schneller");
        QTest::newRow("empty") << QByteArray();
    }

    void theDescriptionReachesTheDialogExactlyAsBetweenTheTags()
    {
        QFETCH(QByteArray, description);
        m_server->body = record("1.2.0", "Yes", description);

        // No answer is scripted here; the assertion below shows that the double's default leads to
        // the download address.
        QPointer<updateWindow> window = runCheck();

        QCOMPARE(m_messages->questions.size(), 1);
        // The explanation is compared with the description decoded from UTF-8, so entities, markup
        // and blanks pass through untouched.
        QCOMPARE(m_messages->questions.constFirst().explanation, QString::fromUtf8(description));
        // Whatever the record says, only the build's download address is opened.
        QCOMPARE(m_platform->urls.opened, QList<QUrl>{downloadAddress()});
    }

    void eachButtonOfTheDialog_data()
    {
        QTest::addColumn<QuestionAnswer>("answer");
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("OK opens the download address and closes")
            << QuestionAnswer::Action << QList<QUrl>{downloadAddress()} << false;
        QTest::newRow("Cancel closes") << QuestionAnswer::Cancel << QList<QUrl>{} << false;
        QTest::newRow("Go to Website opens the web site and stays")
            << QuestionAnswer::Alternate << QList<QUrl>{webSite()} << true;
    }

    void eachButtonOfTheDialog()
    {
        QFETCH(QuestionAnswer, answer);
        QFETCH(QList<QUrl>, opened);
        QFETCH(bool, staysOpen);
        m_server->body = record("1.2.0");
        m_messages->questionAnswers = {answer};
        bool progressHiddenWhileAsked = false;
        m_messages->whileShown = [&](updateWindow &window) {
            progressHiddenWhileAsked = window.ProgressBar1->isHidden();
        };

        QPointer<updateWindow> window = runCheck();

        QCOMPARE(m_messages->questions.size(), 1);
        QVERIFY(progressHiddenWhileAsked);
        QCOMPARE(m_platform->urls.opened, opened);
        // Only Go to Website leaves the window open. It returns to its first label with the bar
        // hidden, and its Cancel button then closes it.
        if (!staysOpen) {
            QTRY_VERIFY(window.isNull());
            return;
        }
        // A short pause gives any wrongly scheduled close a chance to happen before the window is
        // checked.
        QTest::qWait(50);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->ProgressBar1->isHidden());
        QCOMPARE(window->StaticText1->text(), QStringLiteral("Checking for update..."));
        QTest::mouseClick(window->PushButton1, Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        QCOMPARE(m_platform->urls.opened, opened);
        // Still only the single question: Cancel at this point does not check or ask again.
        QCOMPARE(m_messages->events.size(), 1);
    }

    // An empty body is neither a record nor an error, so the window closes with no message, beep
    // or question.
    void emptyReplyClosesTheWindowSilently()
    {
        m_server->body = QByteArray();
        QPointer<updateWindow> window = startCheck();
        QTRY_VERIFY(window.isNull());
        QCOMPARE(m_server->requests.size(), 1);
        QVERIFY(m_messages->events.isEmpty());
        QVERIFY(m_platform->urls.opened.isEmpty());
    }

    void communicationErrorsBeepAndShowQtsCode_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<TestHttpServer::Mode>("mode");
        QTest::addColumn<bool>("refused");
        // The number the error message ends with, which is Qt's code for the failure the row
        // provokes.
        QTest::addColumn<int>("code");
        // A failed status wins over a body that would otherwise read as a record.
        QTest::newRow("404 Not Found") << 404 << TestHttpServer::Mode::Answer << false << 203;
        QTest::newRow("500 Internal Server Error") << 500 << TestHttpServer::Mode::Answer << false << 401;
        // Made by destroying the server before the check, so nothing listens on its port while
        // m_serverAddress still names it.
        QTest::newRow("connection refused") << 200 << TestHttpServer::Mode::Answer << true << 1;
        QTest::newRow("connection closed unanswered") << 200 << TestHttpServer::Mode::CloseUnanswered << false << 2;
        // Statuses that are not a record, though their body would read as one.
        QTest::newRow("302 without a Location") << 302 << TestHttpServer::Mode::Answer << false << 301;
        QTest::newRow("300 Multiple Choices") << 300 << TestHttpServer::Mode::Answer << false << 399;
        // Silence until the client's time limit.
        QTest::newRow("a server that never answers") << 200 << TestHttpServer::Mode::Hold << false << 4;
    }

    void communicationErrorsBeepAndShowQtsCode()
    {
        QFETCH(int, status);
        QFETCH(TestHttpServer::Mode, mode);
        QFETCH(bool, refused);
        QFETCH(int, code);
        m_server->status = status;
        m_server->mode = mode;
        m_server->body = record("1.1.0");
        if (refused) {
            m_server.reset();
        }
        bool openWhileShown = false;
        m_messages->whileShown = [&](updateWindow &window) { openWhileShown = window.isVisible(); };

        QPointer<updateWindow> window = startCheck();
        // A held request would only end at the client's idle limit. Advancing the fake timers by
        // that limit triggers it without really waiting.
        if (mode == TestHttpServer::Mode::Hold) {
            QTRY_COMPARE(m_server->requests.size(), 1);
            QVERIFY(m_messages->events.isEmpty());
            m_platform->timers.advance(QtHttpClient::IdleLimit);
        }
        // Waits until the window has gone or something was shown. The checks then require the beep
        // before the message, with the window still visible during the message.
        QTRY_VERIFY(!window || !m_messages->events.isEmpty());

        QCOMPARE(m_messages->events, (QStringList{QStringLiteral("beep"), errorMessage(code)}));
        QVERIFY(openWhileShown);
        QTRY_VERIFY(window.isNull());
        QVERIFY(m_messages->questions.isEmpty());
    }

    void oversizedRecordIsRefused_data()
    {
        QTest::addColumn<bool>("announceLength");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("refused");
        // The largest record size accepted, in bytes. A body of exactly this size must pass and
        // one byte more must be refused, whether or not Content-Length announces it.
        const int cap = int(updateWindow::MaxRecordSize);
        QTest::newRow("announced, one byte too many") << true << cap + 1 << true;
        QTest::newRow("unannounced, one byte too many") << false << cap + 1 << true;
        // 8 × 1024 × 1024 = 8388608 bytes, far above the cap, sent both announced and unannounced.
        QTest::newRow("announced, megabytes") << true << 8 * 1024 * 1024 << true;
        QTest::newRow("unannounced, megabytes") << false << 8 * 1024 * 1024 << true;
        QTest::newRow("announced, exactly the limit") << true << cap << false;
        QTest::newRow("unannounced, exactly the limit") << false << cap << false;
    }

    void oversizedRecordIsRefused()
    {
        QFETCH(bool, announceLength);
        QFETCH(int, size);
        QFETCH(bool, refused);
        QByteArray body = record("1.1.0");
        // Pads the record with blanks to exactly size bytes. Blanks after the closing tags do not
        // change what is read, so a body that is accepted reads as the current version.
        body += QByteArray(size - body.size(), ' ');
        m_server->body = body;
        m_server->announceLength = announceLength;

        QPointer<updateWindow> window = runCheck();

        QTRY_VERIFY(window.isNull());
        if (refused)
            QCOMPARE(m_messages->events,
                     (QStringList{QStringLiteral("beep"), errorMessage(updateWindow::OversizedRecordCode)}));
        else
            QCOMPARE(m_messages->events, QStringList{Current});
    }

    void cancelWhileWaitingAbandonsTheRequest_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "click";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Return") << "return";
        QTest::newRow("close box") << "close";
    }

    void cancelWhileWaitingAbandonsTheRequest()
    {
        QFETCH(QString, how);
        m_server->mode = TestHttpServer::Mode::Hold;
        m_server->body = record("1.2.0");
        QPointer<updateWindow> window = startCheck();
        // Waiting for exposure makes sure the key and mouse events below reach the window.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(m_server->requests.size(), 1);

        // Return counts as cancelling because Cancel is the default button while the check is
        // running.
        if (how == QLatin1String("click"))
            QTest::mouseClick(window->PushButton1, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(window, Qt::Key_Escape);
        else if (how == QLatin1String("return"))
            QTest::keyClick(window, Qt::Key_Return);
        else
            window->close();

        QTRY_VERIFY(window.isNull());
        // An abandoned request must also drop its connection; clientsGone() is true once every
        // held socket is unconnected.
        QTRY_VERIFY(m_server->clientsGone());
        // The late answer goes to a closed socket. The pause gives any stray handler time to show
        // a message or open a page, which the checks below would catch.
        m_server->release();
        QTest::qWait(200);
        QVERIFY(m_messages->events.isEmpty());
        QVERIFY(m_platform->urls.opened.isEmpty());
    }

    // Schools reach the web through a proxy, and the update host need only resolve there.
    void theRecordComesThroughTheDesktopsProxy()
    {
        m_server->body = record("1.1.0");
        TestProxy proxy;
        // Names under .invalid never resolve, so the record can only arrive through the proxy,
        // which maps this name to the test server.
        proxy.servers.insert(QStringLiteral("update.invalid"), m_server->url());
        // All proxy variables are unset for this test and restored when this object goes, so only
        // the http_proxy set next is in force.
        ProxyVariables variables;
        variables.set("http_proxy", proxy.url().toEncoded());
        m_serverAddress = QUrl(QStringLiteral("http://update.invalid"));

        QPointer<updateWindow> window = startCheck();

        QTRY_VERIFY(window.isNull());
        QCOMPARE(m_messages->events, QStringList{Current});
        // The absolute-form request line shows that the client sent its GET to the proxy rather
        // than connecting directly.
        QCOMPARE(proxy.requests, QList<QByteArray>{"GET http://update.invalid/Updates/marvelo.xml HTTP/1.1"});
    }

    // One client serves every Update window: a window that has closed, but is not deleted yet,
    // neither hears the next window's reply nor stops its request.
    void aClosedWindowLeavesTheNextWindowsRequestAlone()
    {
        m_server->mode = TestHttpServer::Mode::Hold;
        m_server->body = record("1.1.0");
        QPointer<updateWindow> first = startCheck();
        QTRY_COMPARE(m_server->requests.size(), 1);
        // Cancels the first window while its request is still held by the server.
        first->PushButton1->click();
        QVERIFY(first);   // its deletion is still to come

        // Opened before the first window is deleted, so the two coexist while the second request
        // starts.
        QPointer<updateWindow> second = startCheck();
        QTRY_VERIFY(first.isNull());
        // Qt sends a GET once more by itself when its connection closes before a byte of the
        // answer, which the first request's abort can cause on a busy machine.
        QTRY_VERIFY(m_server->requests.size() >= 2);
        // Answers every held socket. The second window must end with the single current-version
        // message, with nothing added from the first.
        m_server->release();

        QTRY_VERIFY(second.isNull());
        QCOMPARE(m_messages->events, QStringList{Current});
    }

    // The real message box, as the user sees it: the explanation from the network must not
    // be rendered as markup nor offer links, and each button reports its own answer.
    void theRealQuestionShowsTheExplanationAsPlainText_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QuestionAnswer>("answer");
        QTest::newRow("OK") << "OK" << QuestionAnswer::Action;
        QTest::newRow("Cancel") << "Cancel" << QuestionAnswer::Cancel;
        QTest::newRow("Go to Website") << "Go to Website" << QuestionAnswer::Alternate;
    }

    void theRealQuestionShowsTheExplanationAsPlainText()
    {
        QFETCH(QString, button);
        QFETCH(QuestionAnswer, answer);
        const QString explanation = QStringLiteral("<b>Now</b> <a href=\"https://elsewhere.example/\">here</a>");
        QStringList labelTexts;
        bool allPlain = true;
        bool anyLinks = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        // ask() opens a modal box and blocks, so this zero-delay timer runs inside the box's event
        // loop. It reads the icon, labels and buttons, then clicks the wanted button.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            icon = box->icon();
            for (QLabel *label : box->findChildren<QLabel *>()) {
                // Labels without text, such as the one holding the icon, are skipped.
                if (label->text().isEmpty())
                    continue;
                labelTexts.append(label->text());
                allPlain = allPlain && label->textFormat() == Qt::PlainText;
                anyLinks = anyLinks || label->openExternalLinks();
            }
            QAbstractButton *chosen = nullptr;
            for (QAbstractButton *b : box->buttons()) {
                // Mnemonic ampersands are removed so that the texts compare as the user sees them.
                buttons.append(b->text().remove(QLatin1Char('&')));
                if (b->text().remove(QLatin1Char('&')) == button)
                    chosen = b;
            }
            QVERIFY(chosen);
            chosen->click();
        });

        QtMessages messages;
        // The real QtMessages with no parent window, so the box is found as the application's
        // active modal widget.
        const QuestionAnswer result = messages.ask(nullptr, Question{QStringLiteral("New version available!"),
                                                                     QStringLiteral("Version 1.2.0 ..."), explanation,
                                                                     QStringLiteral("Go to Website")});

        QCOMPARE(result, answer);
        QCOMPARE(icon, QMessageBox::Question);
        QVERIFY(labelTexts.contains(explanation));
        QVERIFY(allPlain);
        QVERIFY(!anyLinks);
        // Sorted because the order of the buttons follows the platform's dialog layout.
        buttons.sort();
        QCOMPARE(buttons,
                 (QStringList{QStringLiteral("Cancel"), QStringLiteral("Go to Website"), QStringLiteral("OK")}));
    }
};

MARVELO_TEST_MAIN(TestUpdateWindow)
#include "tst_updatewindow.moc"
