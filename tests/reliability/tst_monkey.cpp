// Random use of the whole program, life after life on one data folder, the way an impatient user,
// assistive technology and the session do it at once: buttons of every window pressed through the
// accessibility interface (under open dialogs too), menu items chosen from any window's menu bar,
// windows closed, dialogs answered or left open and stacked, names typed, cells clicked, pictures
// loaded (hostile ones among them), and the signals of a logout at random moments. The real
// message boxes, printer and file dialogs run; a printer dialog is never accepted, so nothing is
// printed. Under the sanitizers any memory fault ends the run with a report; besides, every signal
// must end the program within a few seconds, and the files left must read back whole.
//
// MARVELO_MONKEY_SECONDS sets how long it runs (20 s by default), MARVELO_MONKEY_SEED the seed.
#include "Fixtures.h"
#include "TestMain.h"
#include "TestPlatform.h"

#include "app/App.h"
#include "data/DataFolder.h"
#include "data/GameSetFiles.h"
#include "data/prefModule.h"
#include "platform/ModalDialog.h"
#include "platform/QtFileDialog.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterDialog.h"
#include "platform/TerminationSignals.h"
#include "widgets/PictureCanvas.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImageWriter>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QRandomGenerator>
#include <QTimer>

#include <csignal>
#include <map>
#include <memory>

namespace {
// Names and titles a user might type, the awkward ones included.
const QStringList Typed = {
    QStringLiteral("Lion"),
    QStringLiteral("Zoo"),
    QStringLiteral("  "),
    QStringLiteral("a,b"),
    QStringLiteral("../etc"),
    QStringLiteral("Default Adult"),
    QStringLiteral("Caf\u00e9 \u05d0"),
    QStringLiteral("<b>x</b>"),
    QString(),
    QStringLiteral("Thirteen char"),
    QStringLiteral("A very long name indeed"),
};

QtMessageHandler testLog = nullptr;

// The headless platform says so each time a window is raised or grabs the keyboard: thousands of
// lines that would crowd out the run's own.
void quieterLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        testLog(type, context, message);
}

bool isOurDialog(const QWidget *widget)
{
    return qobject_cast<const QPrintDialog *>(widget) || qobject_cast<const QFileDialog *>(widget);
}

// Whether the widget lies inside a printer or file dialog, whose buttons the monkey never presses:
// they would print, or pick files the test did not prepare.
bool insideFileOrPrinterDialog(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (isOurDialog(w))
            return true;
    }
    return false;
}
}

class TestMonkey : public QObject
{
    Q_OBJECT

private:
    QRandomGenerator m_random;
    std::map<QString, int> m_counts;
    QStringList m_pictures;   // what "Load Image" may be given
    int m_maxDepth = 0;
    qint64 m_longestSignalEnd = 0;

    template<typename T> T *pick(const QList<T *> &list)
    {
        return list.isEmpty() ? nullptr : list.at(int(m_random.bounded(quint32(list.size()))));
    }

    QWidgetList visibleWindows() const
    {
        QWidgetList windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                windows.append(widget);
        }
        return windows;
    }

    static int modalDepth()
    {
        int depth = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->isModal())
                ++depth;
        }
        return depth;
    }

    void preparePictures(const QString &folder)
    {
        QDir().mkpath(folder);
        const auto save = [&](const QString &name, const QByteArray &bytes) {
            QFile file(folder + QLatin1Char('/') + name);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
            m_pictures.append(file.fileName());
        };
        QImage photo(QSize(640, 480), QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QByteArray good;
        {
            QBuffer buffer(&good);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "jpg").write(photo);
        }
        save(QStringLiteral("photo.jpg"), good);
        save(QStringLiteral("cut.jpg"), good.left(good.size() / 2));
        save(QStringLiteral("scans.jpg"), Fixtures::withExtraScans(photo, 5000));
        save(QStringLiteral("text.jpg"), "not a picture");
        save(QStringLiteral("empty.jpg"), QByteArray());
    }

    // One random act; returns its name.
    QString act(App &app, bool ending)
    {
        QWidget *modal = QApplication::activeModalWidget();
        m_maxDepth = std::max(m_maxDepth, modalDepth());
        // While ending, and whenever dialogs pile up, mostly answer them.
        const bool answer = modal && (ending || modalDepth() > 8 || m_random.bounded(4) == 0);
        if (answer)
            return answerModal(modal);
        if (ending)
            return QStringLiteral("nothing");
        switch (m_random.bounded(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            return pressButton();
        case 5:
        case 6:
        case 7:
            return chooseMenuItem();
        case 8:
            return closeWindow();
        case 9:
        case 10:
            return typeText();
        case 11:
        case 12:
            return clickCell();
        case 13:
            return selectRow();
        case 14:
            if (m_random.bounded(8) == 0) {
                ::raise(QList<int>{SIGTERM, SIGHUP, SIGINT}.at(int(m_random.bounded(3))));
                return QStringLiteral("signal");
            }
            return QStringLiteral("nothing");
        default:
            Q_UNUSED(app);
            return modal ? answerModal(modal) : pressButton();
        }
    }

    QString answerModal(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            QAbstractButton *button = pick(box->buttons());
            if (button)
                button->click();
            else
                box->reject();
            return QStringLiteral("answer a message");
        }
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            if (!m_pictures.isEmpty() && m_random.bounded(2) == 0) {
                files->selectFile(m_pictures.at(int(m_random.bounded(quint32(m_pictures.size())))));
                QMetaObject::invokeMethod(files, "accept");
                return QStringLiteral("pick a picture");
            }
            files->reject();
            return QStringLiteral("cancel a file dialog");
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
            return QStringLiteral("cancel a dialog");
        }
        modal->close();
        return QStringLiteral("close a modal window");
    }

    QString pressButton()
    {
        QList<QAbstractButton *> buttons;
        for (QWidget *window : visibleWindows()) {
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
                if (button->isVisible() && !insideFileOrPrinterDialog(button))
                    buttons.append(button);
            }
        }
        QAbstractButton *button = pick(buttons);
        if (!button)
            return QStringLiteral("nothing");
        // As assistive technology presses it: whatever dialog is open in front.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        if (!accessible || !accessible->actionInterface())
            return QStringLiteral("nothing");
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return QStringLiteral("press a button");
    }

    QString chooseMenuItem()
    {
        QWidget *window = pick(visibleWindows());
        QMenuBar *bar = window ? window->findChild<QMenuBar *>() : nullptr;
        if (!bar)
            return QStringLiteral("nothing");
        QList<QAction *> items;
        for (QAction *menu : bar->actions()) {
            if (menu->menu()) {
                for (QAction *item : menu->menu()->actions()) {
                    // Quitting ends the life; now and then is enough.
                    const bool quit = item->objectName() == QLatin1String("FileQuit");
                    if (!item->isSeparator() && item->isEnabled() && (!quit || m_random.bounded(10) == 0))
                        items.append(item);
                }
            }
        }
        QAction *item = pick(items);
        if (!item)
            return QStringLiteral("nothing");
        item->trigger();
        return QStringLiteral("choose a menu item");
    }

    QString closeWindow()
    {
        QWidget *window = pick(visibleWindows());
        if (!window || isOurDialog(window))
            return QStringLiteral("nothing");
        // Closing the Game Window ends the life; now and then is enough.
        if (window->objectName() == QLatin1String("Window1") && m_random.bounded(10) != 0)
            return QStringLiteral("nothing");
        window->close();
        return QStringLiteral("close a window");
    }

    QString typeText()
    {
        QList<QLineEdit *> fields;
        for (QWidget *window : visibleWindows()) {
            if (!insideFileOrPrinterDialog(window))
                fields += window->findChildren<QLineEdit *>();
        }
        QLineEdit *field = pick(fields);
        if (!field || !field->isEnabled() || field->isReadOnly())
            return QStringLiteral("nothing");
        field->setText(Typed.at(int(m_random.bounded(quint32(Typed.size())))));
        return QStringLiteral("type a name");
    }

    QString clickCell()
    {
        QList<PictureCanvas *> cells;
        for (QWidget *window : visibleWindows())
            cells += window->findChildren<PictureCanvas *>();
        PictureCanvas *cell = pick(cells);
        if (!cell || !cell->isVisible())
            return QStringLiteral("nothing");
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        return QStringLiteral("click a cell");
    }

    QString selectRow()
    {
        QList<QListWidget *> lists;
        for (QWidget *window : visibleWindows()) {
            if (!insideFileOrPrinterDialog(window))
                lists += window->findChildren<QListWidget *>();
        }
        QListWidget *list = pick(lists);
        if (!list || list->count() == 0)
            return QStringLiteral("nothing");
        list->setCurrentRow(int(m_random.bounded(quint32(list->count()))));
        return QStringLiteral("select a row");
    }

private Q_SLOTS:
    void initTestCase() { testLog = qInstallMessageHandler(quieterLog); }

    void randomUseNeverBreaksTheProgramOrItsFiles()
    {
        const int seconds = qEnvironmentVariableIsSet("MARVELO_MONKEY_SECONDS")
                                ? qEnvironmentVariableIntValue("MARVELO_MONKEY_SECONDS")
                                : 20;
        const quint32 seed = qEnvironmentVariableIsSet("MARVELO_MONKEY_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("MARVELO_MONKEY_SEED"))
                                 : QRandomGenerator::global()->generate();
        m_random.seed(seed);
        TestPlatform platform;
        QtMessages messages;
        QtPrinterDialog printerDialog;
        QtFileDialog fileDialog;
        Services services{platform.folders, messages,       fileDialog,    printerDialog,       platform.speech,
                          platform.urls,    platform.clock, platform.http, platform.microphone, platform.voicePlayer};
        preparePictures(platform.root() + QStringLiteral("/pictures"));
        // A set the chooser offers whose picture is hostile, and one whose picture is cut short.
        const GameSetFiles files(platform.gameSetsFolder());
        files.ensureFolder();
        Fixtures::writeSet(files, QStringLiteral("Zoo"));
        {
            QFile bomb(files.picturePath(QStringLiteral("Bomb")));
            if (bomb.open(QIODevice::WriteOnly))
                bomb.write(Fixtures::withExtraScans(Fixtures::colourComposite(), 200000));
            files.writeNames(QStringLiteral("Bomb"), Fixtures::numberedNames());
        }
        TerminationSignals signalWatch;

        QElapsedTimer run;
        run.start();
        int lives = 0;
        int signalEndings = 0;
        while (run.elapsed() < seconds * 1000) {
            ++lives;
            App app(services);
            bool ended = false;
            qint64 signalledAt = -1;
            QElapsedTimer life;
            life.start();
            const QMetaObject::Connection onSignal = connect(&signalWatch, &TerminationSignals::received, &app, [&] {
                if (signalledAt < 0)
                    signalledAt = life.elapsed();
                app.endProgram();
            });
            QEventLoop loop;
            connect(&app, &App::quitRequested, &loop, [&] {
                ended = true;
                if (signalledAt >= 0) {
                    ++signalEndings;
                    m_longestSignalEnd = std::max(m_longestSignalEnd, life.elapsed() - signalledAt);
                }
            });
            connect(&app, &App::quitRequested, &loop, &QEventLoop::quit, Qt::QueuedConnection);
            app.start();

            // One act every few milliseconds, scheduled before it is done: an act may open a
            // dialog whose loop runs the next ones.
            bool stopped = false;
            std::function<void()> step = [&] {
                if (stopped)
                    return;
                QTimer::singleShot(int(m_random.bounded(2, 12)), &loop, step);
                if (run.elapsed() > seconds * 1000 && !ended)
                    app.endProgram();
                ++m_counts[act(app, ended)];
                QVERIFY2(signalledAt < 0 || ended || life.elapsed() - signalledAt < 5000,
                         "a signal was not honoured within five seconds");
            };
            QTimer::singleShot(0, &loop, step);
            loop.exec();
            stopped = true;
            disconnect(onSignal);
            QVERIFY(ended);
            ModalDialog::closeAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (QTest::currentTestFailed())
                break;

            // What this life left behind reads back whole.
            prefModule prefs;
            prefs.loadPrefs(platform.preferencesFile());
            QVERIFY2(prefs.gDirectives.size() == 4, qPrintable(QString::number(prefs.gDirectives.size())));
        }
        // Windows no application object owned (an Update window opened as a life ended).
        QList<QPointer<QWidget>> left;
        for (QWidget *widget : QApplication::topLevelWidgets())
            left.append(widget);
        for (const QPointer<QWidget> &widget : std::as_const(left))
            delete widget.data();
        // The next start-up finds every set whole and nothing half-written.
        DataFolder(platform.folders.preferencesFolder()).ensure();
        for (const QString &set : files.list(GameSetFiles::Listing::All))
            QVERIFY2(files.exists(set), qPrintable(set));
        QCOMPARE(QDir(platform.gameSetsFolder()).entryList({QStringLiteral("*.marvelo-*")}, QDir::Files | QDir::Hidden),
                 QStringList());

        QStringList acts;
        int total = 0;
        for (const auto &[name, count] : m_counts) {
            acts.append(QStringLiteral("%1 %2").arg(count).arg(name));
            total += count;
        }
        qInfo("seed %u: %lld s, %d program lives (%d ended by a signal, the slowest %lld ms after it), %d acts, "
              "up to %d dialogs open at once",
              seed, run.elapsed() / 1000, lives, signalEndings, m_longestSignalEnd, total, m_maxDepth);
        qInfo("%s", qPrintable(acts.join(QStringLiteral(", "))));
    }
};

MARVELO_TEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
