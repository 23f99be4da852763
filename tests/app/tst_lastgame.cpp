// A game that ended uncleanly (a crash, a kill, a power cut: here, an App that goes without its
// Game Window's Close event) is offered back once at the next launch, and put back as it stood
// when the host answers "Resume". The orderly ends, a game with nothing to resume and a set whose
// files changed give no offer.
#include "Fixtures.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "app/App.h"
#include "app/LastGame.h"
#include "data/BuiltInNames.h"
#include "data/SavedGame.h"
#include "game/CallAnnouncer.h"
#include "game/Window1.h"
#include "platform/QtMessages.h"
#include "widgets/Board.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {
const QString Zoo = QStringLiteral("Zoo");

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void call(Window1 &w, int count)
{
    for (int i = 0; i < count; ++i) {
        w.NextCall_Action();
        w.Timer1->stop();
        w.Timer1_Action();
    }
}

QString offerFor(const QString &set, int calls)
{
    return QStringLiteral("The last game with the %1 set ended unexpectedly after %2 calls. Resume it?")
        .arg(set)
        .arg(calls);
}

enum class Ending {
    Crash,      // the process goes without the Close event
    CloseBox,   // the Game Window's close box
    Quit,       // File > Quit
    Signal,     // SIGTERM, SIGHUP, SIGINT or a logout: App::endProgram
};

// The data folder of one user, launched again and again as the real program would be.
class Launches
{
public:
    Launches() { Fixtures::writeSet(GameSetFiles(platform.gameSetsFolder()), Zoo); }

    // A launch that plays Zoo, chosen in the chooser, for the given number of calls, then ends.
    // Returns the call order it played.
    CallOrder playZoo(int count, Ending ending)
    {
        App app(platform.services());
        app.start();
        Window1 &w = app.window1();
        w.playSet(Zoo);
        call(w, count);
        const CallOrder order = app.game().order();
        app.keeper().flush();
        end(app, ending);
        // What the next launch says is its own.
        platform.speech.spoken.clear();
        return order;
    }

    static void end(App &app, Ending ending)
    {
        switch (ending) {
        case Ending::Crash:
            break;
        case Ending::CloseBox:
            app.window1().close();
            break;
        case Ending::Quit:
            app.router().dispatch(QStringLiteral("FileQuit"));
            break;
        case Ending::Signal:
            app.endProgram();
            break;
        }
    }

    QString gameFile() const { return platform.dataFolder() + QStringLiteral("/game.txt"); }

    TestPlatform platform;
};
}

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(QuestionAnswer)

class TestLastGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    void resumePutsTheGameBackAndGoesOnInTheSameOrder()
    {
        Launches user;
        const CallOrder order = user.playZoo(7, Ending::Crash);

        App app(user.platform.services());
        app.start();
        Window1 &w = app.window1();

        QCOMPARE(user.platform.messages.questions.size(), 1);
        const Question &question = user.platform.messages.questions.first();
        QCOMPARE(question.message, offerFor(Zoo, 7));
        QCOMPARE(question.actionCaption, QStringLiteral("Resume"));
        QCOMPARE(question.cancelCaption, QStringLiteral("New Game"));
        QVERIFY(question.alternateCaption.isEmpty());
        QVERIFY(question.explanation.isEmpty());

        // The set of the game, although the preferences of the last orderly end name another.
        QCOMPARE(w.ThisGameSet->text(), Zoo);
        QCOMPARE(app.game().order(), order);
        QCOMPARE(w.PlayNumber(), 6);
        for (int k = 0; k < TileGrid::Count; ++k) {
            QCOMPARE(w.board().hasPicture(k), k < 7);
            QCOMPARE(w.board().label(k)->text(), k < 7 ? QStringLiteral("Tile %1").arg(order[k]) : QString());
        }
        QCOMPARE(w.PictureName->text(), QStringLiteral("Tile %1").arg(order[6]));
        QVERIFY(w.NextCall->isEnabled());
        QVERIFY(w.Info->isVisibleTo(&w));
        QVERIFY(user.platform.speech.spoken.isEmpty());

        call(w, 1);
        QCOMPARE(w.PictureName->text(), QStringLiteral("Tile %1").arg(order[7]));
        QCOMPARE(user.platform.speech.spoken, QStringList{QStringLiteral("Tile %1").arg(order[7])});
        app.keeper().flush();
        QCOMPARE(SavedGame::read(user.gameFile())->calls, 8);

        // The resumed game's set is the one remembered at the orderly end that follows.
        w.close();
        QVERIFY(contentOf(user.platform.preferencesFile()).contains("#CurrentGameSet Zoo\n"));
        QVERIFY(!QFile::exists(user.gameFile()));
    }

    // "New Game" (and Escape or closing the box, which answer the same): the fresh game the Game
    // Window opened with, and the kept game is gone even if the program ends uncleanly again
    // before a call.
    void declinedTheOfferIsNotMadeAgain()
    {
        Launches user;
        user.playZoo(7, Ending::Crash);
        user.platform.messages.questionAnswers = {QuestionAnswer::Cancel};
        {
            App app(user.platform.services());
            app.start();
            QCOMPARE(user.platform.messages.questions.size(), 1);
            QCOMPARE(app.window1().ThisGameSet->text(), BuiltInNames::Adult);
            QCOMPARE(app.window1().PlayNumber(), -1);
            QVERIFY(!app.window1().board().hasPicture(0));
            QVERIFY(app.window1().NextCall->isEnabled());
            app.keeper().flush();
            QVERIFY(!QFile::exists(user.gameFile()));
        }
        App again(user.platform.services());
        again.start();
        QCOMPARE(user.platform.messages.questions.size(), 1);
    }

    // The box itself, as the program shows it: a question icon, "Resume" the default, and
    // "New Game" the answer of Escape and of closing the box.
    void theBoxAnswersResumeOnlyWhenChosen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QuestionAnswer>("answer");
        QTest::newRow("Return: the default") << "Return" << QuestionAnswer::Action;
        QTest::newRow("Resume clicked") << "Resume" << QuestionAnswer::Action;
        QTest::newRow("New Game clicked") << "New Game" << QuestionAnswer::Cancel;
        QTest::newRow("Escape") << "Escape" << QuestionAnswer::Cancel;
        QTest::newRow("the box closed") << "close" << QuestionAnswer::Cancel;
    }

    void theBoxAnswersResumeOnlyWhenChosen()
    {
        QFETCH(QString, how);
        QFETCH(QuestionAnswer, answer);
        SavedGame saved;
        saved.setName = Zoo;
        saved.calls = 7;
        QWidget owner;
        owner.show();
        QStringList captions;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString defaultCaption;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            icon = box->icon();
            for (QAbstractButton *button : box->buttons())
                captions.append(button->text());
            defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (how == QLatin1String("Return") || how == QLatin1String("Escape"))
                QTest::keyClick(box, how == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
            else if (how == QLatin1String("close"))
                box->close();
            else
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == how)
                        button->click();
        });
        QtMessages messages;
        QCOMPARE(messages.ask(&owner, LastGame::question(saved)), answer);
        QCOMPARE(text, offerFor(Zoo, 7));
        QCOMPARE(icon, QMessageBox::Question);
        captions.sort();
        QCOMPARE(captions, (QStringList{QStringLiteral("New Game"), QStringLiteral("Resume")}));
        QCOMPARE(defaultCaption, QStringLiteral("Resume"));
    }

    void resumedThenEndedInOrderIsNotOfferedAgain()
    {
        Launches user;
        user.playZoo(5, Ending::Crash);
        {
            App app(user.platform.services());
            app.start();
            QCOMPARE(app.window1().PlayNumber(), 4);
            app.window1().close();
        }
        App again(user.platform.services());
        again.start();
        QCOMPARE(user.platform.messages.questions.size(), 1);
        QCOMPARE(again.window1().PlayNumber(), -1);
    }

    void noOfferWithoutAGameToResume_data()
    {
        QTest::addColumn<int>("calls");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("afterwards");   // what happens to Zoo's files before the next launch
        QTest::addColumn<QString>("setShown");
        const QString zoo = Zoo;
        QTest::newRow("the close box after 7 calls") << 7 << Ending::CloseBox << "" << zoo;
        QTest::newRow("Quit after 7 calls") << 7 << Ending::Quit << "" << zoo;
        QTest::newRow("a signal or a logout after 7 calls") << 7 << Ending::Signal << "" << zoo;
        const QString adult = BuiltInNames::Adult;
        QTest::newRow("a crash before the first call") << 0 << Ending::Crash << "" << adult;
        QTest::newRow("a crash after the 24th call") << 24 << Ending::Crash << "" << adult;
        QTest::newRow("a crash, then a name edited") << 7 << Ending::Crash << "names" << adult;
        QTest::newRow("a crash, then the picture replaced") << 7 << Ending::Crash << "picture" << adult;
        QTest::newRow("a crash, then the set deleted") << 7 << Ending::Crash << "deleted" << adult;
    }

    void noOfferWithoutAGameToResume()
    {
        QFETCH(int, calls);
        QFETCH(Ending, ending);
        QFETCH(QString, afterwards);
        QFETCH(QString, setShown);
        Launches user;
        user.playZoo(calls, ending);
        const GameSetFiles files(user.platform.gameSetsFolder());
        if (afterwards == QLatin1String("names")) {
            TileNames names = Fixtures::numberedNames();
            names[3] = QStringLiteral("Kiwi");
            QVERIFY(files.writeNames(Zoo, names));
        } else if (afterwards == QLatin1String("picture")) {
            QVERIFY(files.writeComposite(Zoo, TileGrid::blankComposite()));
        } else if (afterwards == QLatin1String("deleted")) {
            QVERIFY(files.remove(Zoo));
        }

        App app(user.platform.services());
        app.start();
        QVERIFY(user.platform.messages.all().isEmpty());
        QCOMPARE(app.window1().ThisGameSet->text(), setShown);
        QCOMPARE(app.window1().PlayNumber(), -1);
        // A file left behind is replaced at once by what the new game keeps: nothing yet.
        app.keeper().flush();
        QVERIFY(!QFile::exists(user.gameFile()));
        call(app.window1(), 1);
        app.keeper().flush();
        QCOMPARE(SavedGame::read(user.gameFile())->calls, 1);
    }

    // The set remembered at the last orderly end has gone: the Game Window says so and opens with
    // "Default Adult" first; the game of the unclean end is offered after that, and resumed on its set.
    void theMissingSetFallbackComesFirst()
    {
        Launches user;
        Fixtures::writeSet(GameSetFiles(user.platform.gameSetsFolder()), QStringLiteral("Farm"));
        QFile prefs(user.platform.preferencesFile());
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        prefs.write("#Window1Position 50,50\n#CurrentGameSet Farm\n#SoundIsOn True\n#PrintBatchSize 1\n");
        prefs.close();
        user.playZoo(3, Ending::Crash);
        QVERIFY(GameSetFiles(user.platform.gameSetsFolder()).remove(QStringLiteral("Farm")));

        QStringList spokenWhenAsked;
        struct Recorder : FakeMessages
        {
            std::function<void()> onAsk;
            QuestionAnswer ask(QWidget *parent, const Question &question) override
            {
                onAsk();
                return FakeMessages::ask(parent, question);
            }
        } messages;
        messages.onAsk = [&] { spokenWhenAsked = user.platform.speech.spoken; };
        TestPlatform &p = user.platform;
        Services services{p.folders, messages, p.fileDialog, p.printerDialog, p.speech,
                          p.urls,    p.clock,  p.http,       p.microphone,    p.voicePlayer};
        App app(services);
        app.start();
        QCOMPARE(spokenWhenAsked, QStringList{CallAnnouncer::FallbackMessage});
        QCOMPARE(messages.questions.size(), 1);
        QCOMPARE(messages.questions.first().message, offerFor(Zoo, 3));
        QCOMPARE(app.window1().ThisGameSet->text(), Zoo);
        QCOMPARE(app.window1().PlayNumber(), 2);
    }

    // A logout or a signal while the question is open answers it like Escape and ends the program
    // the orderly way: nothing is resumed, and nothing is offered at the launch after.
    void endingWhileAskedLeavesNoGame()
    {
        Launches user;
        user.playZoo(7, Ending::Crash);
        App *running = nullptr;
        struct EndsWhileAsked : FakeMessages
        {
            App **app = nullptr;
            QuestionAnswer ask(QWidget *parent, const Question &question) override
            {
                FakeMessages::ask(parent, question);
                (*app)->endProgram();
                return QuestionAnswer::Cancel;
            }
        } messages;
        messages.app = &running;
        TestPlatform &p = user.platform;
        Services services{p.folders, messages, p.fileDialog, p.printerDialog, p.speech,
                          p.urls,    p.clock,  p.http,       p.microphone,    p.voicePlayer};
        {
            App app(services);
            running = &app;
            QSignalSpy quit(&app, &App::quitRequested);
            app.start();
            QCOMPARE(messages.questions.size(), 1);
            QCOMPARE(quit.size(), 1);
            QVERIFY(!app.window1().isVisible());
            app.keeper().flush();
            QVERIFY(!QFile::exists(user.gameFile()));
        }
        App again(user.platform.services());
        again.start();
        QVERIFY(user.platform.messages.questions.isEmpty());
    }
};

MARVELO_TEST_MAIN(TestLastGame)
#include "tst_lastgame.moc"
