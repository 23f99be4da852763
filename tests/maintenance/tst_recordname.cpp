/*
 * Qt Test cases for recording a tile's name from the Game Maintenance window, run against a fake
 * platform with a fake microphone, voice player and message boxes. Each test gets a fresh
 * MaintenanceFixture in init, writes the Zoo set, puts it on the board, and opens a tile's menu
 * through the window's recordings(). The Record entry of that menu opens the RecordName window,
 * which is then fed takes from VoiceSamples in tenth-second chunks. Results are read back from
 * disk through a VoiceStore on the fixture's folder, and compared with VoiceProcessing output and
 * with what the fake platform recorded.
 */
#include "MaintenanceFixture.h"
#include "TestMain.h"
#include "VoiceSamples.h"
#include "maintenance/RecordName.h"
#include "maintenance/TileRecordings.h"
#include "voice/VoiceProcessing.h"
#include "voice/VoiceStore.h"
#include "voice/WaveFile.h"
#include "widgets/Board.h"
#include "widgets/DefaultButton.h"
#include "widgets/PictureCanvas.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>

using namespace VoiceSamples;

namespace {
// Title of the set most tests write and put on the board; store paths, file checks and menus are
// all looked up by it.
const QString Zoo = QStringLiteral("Zoo");

// Action captions in menu order. A null menu gives an empty list, so callers can compare any
// menuFor result against a QStringList without checking for null first.
QStringList captions(QMenu *menu)
{
    QStringList texts;
    if (menu)
        for (const QAction *action : menu->actions())
            texts << action->text();
    return texts;
}

// What a microphone hands over: the take in chunks of a tenth of a second.
QList<QList<qint16>> chunks(const VoiceClip &take)
{
    QList<QList<qint16>> parts;
    // One chunk is a tenth of the sample rate, e.g. 1600 samples at 16000 Hz; chunk k then covers
    // k/10 to (k+1)/10 seconds of the take.
    const qsizetype size = take.sampleRate / 10;
    // mid() stops at the end of the samples, so the last chunk is shorter when the take is not a
    // whole number of chunks long.
    for (qsizetype at = 0; at < take.samples.size(); at += size)
        parts << take.samples.mid(at, size);
    return parts;
}
}

// Recording a tile's name in the Game Maintenance window: the tile's menu, the Record Name window
// with its keys, what is stored, what a failure says, and how recordings follow their tiles.
class TestRecordName : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and dropped in cleanup, so no window, file or fake device state carries from
    // one test into the next.
    std::unique_ptr<MaintenanceFixture> f;

    // A new VoiceStore on the fixture's folder for each check, so assertions read what is on disk
    // rather than anything the window holds.
    VoiceStore store() const { return VoiceStore(f->files.folder()); }
    FakeMicrophone &microphone() { return f->platform.microphone; }

    // The Zoo set on the board, with numbered names.
    GameSets &zooOnTheBoard()
    {
        // The set's files must exist before the window is asked to choose it.
        Fixtures::writeSet(f->files, Zoo);
        GameSets &w = f->window();
        f->chooseSet(w, Zoo);
        return w;
    }

    // Asks the recordings helper for the tile's menu with the set title, index, picture and name
    // the window currently holds; tests expect null when there is no stored set to record for.
    QMenu *menu(GameSets &w, int tile)
    {
        return w.recordings().menuFor(w.editedSetTitle(), tile, w.editedSet().tiles[tile], w.editedSet().names[tile]);
    }

    void trigger(QMenu *menu, const QString &caption)
    {
        // On failure these macros leave only this helper; the test is already marked failed, but
        // the caller's later lines still run.
        QVERIFY(menu);
        for (QAction *action : menu->actions())
            if (action->text() == caption)
                return action->trigger();
        QFAIL(qPrintable(caption + QStringLiteral(" is not in the menu")));
    }

    RecordName &recorder(GameSets &w, int tile)
    {
        // Opening goes through the menu's Record entry, the same path a user takes, rather than
        // building a RecordName directly.
        trigger(menu(w, tile), TileRecordings::RecordCaption);
        RecordName *window = w.recordings().recorder();
        // The window must exist once Record was triggered; Q_ASSERT is compiled out in release
        // builds, so there the reference would be to a null pointer.
        Q_ASSERT(window);
        return *window;
    }

    // The microphone starts and hears the take.
    void say(const VoiceClip &take)
    {
        // The start answer must come before any samples: the window only shows RecordingText once
        // the microphone has answered that it started.
        microphone().answerStarted(take.sampleRate);
        for (const QList<qint16> &part : chunks(take))
            microphone().hear(part);
    }

    // The take used wherever a test only needs one that records successfully.
    static VoiceClip spokenTake() { return take(0.6, name(-20, 0.6), 0.8); }

private Q_SLOTS:
    void init() { f = std::make_unique<MaintenanceFixture>(); }
    // The fixture goes first so its windows can schedule their deletion; flushDeletes then runs
    // those deferred deletes before the next test.
    void cleanup()
    {
        f.reset();
        MaintenanceFixture::flushDeletes();
    }

    void theWindowShowsTheTileOverTheMaintenanceWindow()
    {
        GameSets &w = zooOnTheBoard();
        RecordName &r = recorder(w, 5);
        QCOMPARE(r.windowTitle(), QStringLiteral("Record Name"));
        QCOMPARE(r.parentWidget(), &w);
        QCOMPARE(r.windowModality(), Qt::WindowModal);
        QVERIFY(r.isVisible());
        QCOMPARE(r.size(), QSize(430, 190));
        // Centred over the maintenance window, with up to 2 pixels of rounding allowed in total
        // across x and y.
        QVERIFY((r.geometry().center() - w.frameGeometry().center()).manhattanLength() <= 2);
        QCOMPARE(r.ImageName->text(), QStringLiteral("Tile 5"));
        QCOMPARE(r.Canvas1->picture(), TileGrid::thumbnail(w.editedSet().tiles[5]));
        QCOMPARE(r.Canvas1->accessibleName(), QStringLiteral("Picture of Tile 5"));
        QCOMPARE(r.Level->accessibleName(), QStringLiteral("Recording level"));
        QCOMPARE(r.statusText(), RecordName::ReadyText);
        QVERIFY(r.Record->isEnabled());
        QVERIFY(!r.Stop->isEnabled());
        QVERIFY(!r.Play->isEnabled());
        QVERIFY(!r.Keep->isEnabled());
        QVERIFY(r.Cancel->isEnabled());
    }

    void aNameIsRecordedTrimmedLevelledAndKeptWithItsTile()
    {
        GameSets &w = zooOnTheBoard();
        // A named tile with no recording offers only Record.
        QCOMPARE(captions(menu(w, 3)), QStringList{TileRecordings::RecordCaption});
        RecordName &r = recorder(w, 3);
        QSignalSpy kept(&r, &RecordName::kept);
        QPointer<RecordName> window(&r);

        // Record only asks the microphone to start; the state stays Starting until the start is
        // answered.
        r.Record_Action();
        QCOMPARE(microphone().starts, 1);
        QCOMPARE(r.state(), RecordName::State::Starting);
        QCOMPARE(r.statusText(), RecordName::StartingText);
        QVERIFY(!r.Record->isEnabled());
        QVERIFY(r.Stop->isEnabled());
        const VoiceClip spoken = spokenTake();
        microphone().answerStarted(spoken.sampleRate);
        QCOMPARE(r.statusText(), RecordName::RecordingText);
        const QList<QList<qint16>> parts = chunks(spoken);
        for (qsizetype k = 0; k < parts.size(); ++k) {
            microphone().hear(parts[k]);
            // The meter follows the voice: up while the name is said, down in the quiet.
            if (k == 9)
                QVERIFY(r.Level->value() > 50);
            if (k == 2)
                QCOMPARE(r.Level->value(), 0);
        }
        r.Stop_Action();
        QCOMPARE(microphone().stops, 1);
        QCOMPARE(r.state(), RecordName::State::Recorded);
        // The meter drops back to zero once the take has stopped.
        QCOMPARE(r.Level->value(), 0);
        // The kept take is the processed one, not the raw samples; process() returns an
        // optional-like value, hence the dereference.
        const VoiceClip processed = *VoiceProcessing::process(spoken);
        QCOMPARE(r.take(), processed);
        QCOMPARE(r.statusText(), RecordName::recordedText(processed.seconds()));
        QVERIFY(r.Keep->isEnabled());
        // Keep becomes the default button, which is why Return keeps the take in the keyboard test
        // below.
        QCOMPARE(DefaultButton::current(&r), r.Keep);
        QVERIFY(r.Play->isEnabled());
        // Nothing is stored before Keep.
        QVERIFY(!QFileInfo::exists(store().folderPath(Zoo)));

        r.Keep_Action();
        QCOMPARE(kept.count(), 1);
        // The kept signal carries the tile index as its first argument.
        QCOMPARE(kept.constFirst().constFirst().toInt(), 3);
        QCOMPARE(store().load(Zoo, 3), processed);
        QVERIFY(!r.isVisible());
        // The window deletes itself later, so deferred deletes are run before checking that the
        // guarded pointer went null.
        MaintenanceFixture::flushDeletes();
        QVERIFY(!window);
        // With a stored recording the menu grows Play and Delete after Record.
        QCOMPARE(captions(menu(w, 3)), (QStringList{TileRecordings::RecordCaption, TileRecordings::PlayCaption,
                                                    TileRecordings::DeleteCaption}));
        // The set's own files are as they were.
        QCOMPARE(f->files.readNames(Zoo), Fixtures::numberedNames());
        QVERIFY(f->platform.messages.all().isEmpty());
    }

    void spaceStartsAndEndsATakeAndReturnKeepsIt()
    {
        GameSets &w = zooOnTheBoard();
        RecordName &r = recorder(w, 0);
        // The window must be active for setFocus and the key clicks to take the window's normal
        // path.
        QVERIFY(QTest::qWaitForWindowActive(&r));
        // Space records even with the focus on a button that Space would otherwise press.
        r.Cancel->setFocus();
        QTest::keyClick(&r, Qt::Key_Space);
        QCOMPARE(r.state(), RecordName::State::Starting);
        say(spokenTake());
        QTest::keyClick(&r, Qt::Key_Space);
        QCOMPARE(r.state(), RecordName::State::Recorded);
        QVERIFY(r.isVisible());
        QTest::keyClick(&r, Qt::Key_Return);
        QVERIFY(store().has(Zoo, 0));
        QVERIFY(!r.isVisible());
    }

    void aTakeEndsByItselfAfterFiveSeconds()
    {
        GameSets &w = zooOnTheBoard();
        RecordName &r = recorder(w, 1);
        r.Record_Action();
        // The take runs past five seconds, so the window must stop on its own while the chunks are
        // still arriving.
        const VoiceClip longTake = take(0.5, name(-20, 1.0), 6.0);
        say(longTake);
        QCOMPARE(r.state(), RecordName::State::Recorded);
        QCOMPARE(microphone().stops, 1);
        QVERIFY(!microphone().recording);
        VoiceClip firstFive = longTake;
        // Only the first five seconds count, e.g. 80000 samples at 16000 Hz, and these are
        // processed like any other take.
        firstFive.samples.resize(5 * longTake.sampleRate);
        QCOMPARE(r.take(), VoiceProcessing::process(firstFive));
    }

    // Whatever goes wrong is said in the window; nothing is stored, the tile's recording stays as
    // it was, and Record can be pressed again.
    void problemsAreToldInTheWindowAndNothingChanges_data()
    {
        // -1 is not a Microphone::Problem; it marks the row where recording succeeds but the take
        // holds only quiet hiss.
        QTest::addColumn<int>("problem");   // a Microphone::Problem, or -1 for a take without a name
        QTest::addColumn<bool>("afterSpeech");
        QTest::addColumn<QString>("message");
        QTest::newRow("no microphone") << int(Microphone::Problem::NoMicrophone) << false
                                       << RecordName::NoMicrophoneText;
        QTest::newRow("a microphone that may not be used")
            << int(Microphone::Problem::CannotOpen) << false << RecordName::CannotOpenText;
        QTest::newRow("a microphone unplugged while recording")
            << int(Microphone::Problem::Lost) << true << RecordName::LostText;
        QTest::newRow("a take in which nothing was said") << -1 << false << RecordName::SilentText;
    }
    void problemsAreToldInTheWindowAndNothingChanges()
    {
        QFETCH(int, problem);
        QFETCH(bool, afterSpeech);
        QFETCH(QString, message);
        GameSets &w = zooOnTheBoard();
        // A recording already stored for tile 4 shows that a failed take leaves an existing
        // recording's bytes untouched.
        QVERIFY(store().save(Zoo, 4, name(-18)));
        const QByteArray before = f->fileBytes(store().filePath(Zoo, 4));

        RecordName &r = recorder(w, 4);
        r.Record_Action();
        if (problem < 0) {
            // Two seconds of low hiss with no name in it; stopping it must give SilentText rather
            // than a Recorded state.
            say(hiss(-70, 2.0));
            r.Stop_Action();
        } else {
            // The lost-microphone row speaks first so the failure arrives in the middle of a take,
            // not at start.
            if (afterSpeech)
                say(spokenTake());
            microphone().answerFailed(Microphone::Problem(problem));
        }
        QCOMPARE(r.statusText(), message);
        // Problems are shown in red in the status line itself.
        QCOMPARE(r.Status->palette().color(QPalette::WindowText), QColor(0xff, 0x00, 0x00));
        QCOMPARE(r.state(), RecordName::State::Ready);
        QVERIFY(!r.take());
        QVERIFY(!r.Keep->isEnabled());
        QVERIFY(r.Record->isEnabled());
        QCOMPARE(r.Level->value(), 0);
        // Keep is called directly even though its button is disabled, to show that the slot stores
        // nothing without a take.
        r.Keep_Action();
        QCOMPARE(f->fileBytes(store().filePath(Zoo, 4)), before);
        // Hidden files are listed too, so a leftover temporary file next to the recording would
        // fail this check.
        QCOMPARE(QDir(store().folderPath(Zoo)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{VoiceStore::fileName(4)});
        // Said in the window, not in a box over it.
        QVERIFY(f->platform.messages.all().isEmpty());

        // And the next try works.
        r.Record_Action();
        say(spokenTake());
        r.Stop_Action();
        QCOMPARE(r.state(), RecordName::State::Recorded);
        QCOMPARE(r.statusText(), RecordName::recordedText(r.take()->seconds()));
        // After a good take the status text is back in the window's normal text colour.
        QCOMPARE(r.Status->palette().color(QPalette::WindowText), r.palette().color(QPalette::WindowText));
    }

    void cancelOrClosingChangesNothing_data()
    {
        QTest::addColumn<bool>("whileRecording");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel after a take") << false << false;
        QTest::newRow("Cancel while recording") << true << false;
        QTest::newRow("close box while recording") << true << true;
    }
    void cancelOrClosingChangesNothing()
    {
        QFETCH(bool, whileRecording);
        QFETCH(bool, closeBox);
        GameSets &w = zooOnTheBoard();
        QVERIFY(store().save(Zoo, 2, name(-18)));
        const QByteArray before = f->fileBytes(store().filePath(Zoo, 2));
        RecordName &r = recorder(w, 2);
        r.Record_Action();
        say(spokenTake());
        if (!whileRecording)
            r.Stop_Action();
        const int stops = microphone().stops;
        // close() returns bool, so it is cast to void to match Cancel_Action in the conditional.
        closeBox ? void(r.close()) : r.Cancel_Action();
        QVERIFY(!r.isVisible());
        // The microphone is stopped once more only when the window was still recording; after Stop
        // it has nothing left to stop.
        QCOMPARE(microphone().stops, stops + (whileRecording ? 1 : 0));
        QVERIFY(!microphone().recording);
        QCOMPARE(f->fileBytes(store().filePath(Zoo, 2)), before);
        // Sound that arrives after the window closed goes nowhere.
        microphone().hear(QList<qint16>(1600, 3000));
    }

    void escapeCancels()
    {
        GameSets &w = zooOnTheBoard();
        RecordName &r = recorder(w, 2);
        QVERIFY(QTest::qWaitForWindowActive(&r));
        r.Record_Action();
        say(spokenTake());
        r.Stop_Action();
        // Escape after a finished take closes the window without keeping, so tile 2 still has no
        // recording.
        QTest::keyClick(&r, Qt::Key_Escape);
        QVERIFY(!r.isVisible());
        QVERIFY(!store().has(Zoo, 2));
    }

    void playPlaysTheNewTakeOrTheStoredRecording()
    {
        GameSets &w = zooOnTheBoard();
        // The stored clip is already processed so it compares exactly with what the player
        // received.
        const VoiceClip stored = *VoiceProcessing::process(take(0.3, name(-10, 0.4), 0.3));
        QVERIFY(store().save(Zoo, 6, stored));
        RecordName &r = recorder(w, 6);
        // With a stored recording, Play is available as soon as the window opens and plays that
        // recording.
        QVERIFY(r.Play->isEnabled());
        r.Play_Action();
        QCOMPARE(f->platform.voicePlayer.played, QList<VoiceClip>{stored});

        r.Record_Action();
        // Play is off while recording, so the stored recording cannot play over the microphone.
        QVERIFY(!r.Play->isEnabled());
        say(spokenTake());
        r.Stop_Action();
        const int stops = f->platform.voicePlayer.stops;
        r.Play_Action();
        // What was playing stops first, so two plays never overlap.
        QCOMPARE(f->platform.voicePlayer.stops, stops + 1);
        QCOMPARE(f->platform.voicePlayer.played.constLast(), *r.take());
    }

    void keepingIntoADeletedSetOrAnUnwritableFolderIsTold_data()
    {
        QTest::addColumn<bool>("setDeleted");
        QTest::addColumn<QString>("message");
        QTest::newRow("set deleted meanwhile") << true << RecordName::SetGoneText;
        QTest::newRow("folder cannot be made") << false << RecordName::SaveFailedText;
    }
    void keepingIntoADeletedSetOrAnUnwritableFolderIsTold()
    {
        QFETCH(bool, setDeleted);
        QFETCH(QString, message);
        GameSets &w = zooOnTheBoard();
        RecordName &r = recorder(w, 7);
        r.Record_Action();
        say(spokenTake());
        r.Stop_Action();
        if (setDeleted) {
            QVERIFY(f->files.remove(Zoo));
        } else {
            // A plain file at the folder's path stops the recordings folder from being created.
            QFile blocker(store().folderPath(Zoo));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        r.Keep_Action();
        QCOMPARE(r.statusText(), message);
        QVERIFY(r.isVisible());
        QCOMPARE(r.state(), RecordName::State::Recorded);
        // In both rows no folder exists afterwards: in one it was removed with the set, in the
        // other a file sits in its place.
        QVERIFY(!QFileInfo(store().folderPath(Zoo)).isDir());
    }

    void theTileMenuOffersWhatTheTileHas_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QByteArray>("recording");
        QTest::addColumn<QStringList>("captions");
        const QStringList all{TileRecordings::RecordCaption, TileRecordings::PlayCaption,
                              TileRecordings::DeleteCaption};
        QTest::newRow("named tile without a recording") << 1 << QByteArray() << QStringList{all.first()};
        QTest::newRow("named tile with a recording") << 1 << WaveFile::encode(name(-18)) << all;
        // Only the first bytes of a wave header; the menu treats an unreadable file as no
        // recording and offers Record alone.
        QTest::newRow("a damaged recording is none") << 1 << QByteArray("RIFF....WAVEfmt ") << QStringList{all.first()};
        // Tile 0's name is cleared below, so it is an empty tile and gets no entries even when a
        // recording file exists for it.
        QTest::newRow("empty tile") << 0 << WaveFile::encode(name(-18)) << QStringList{};
    }
    void theTileMenuOffersWhatTheTileHas()
    {
        QFETCH(int, tile);
        QFETCH(QByteArray, recording);
        QFETCH(QStringList, captions);
        TileNames names = Fixtures::numberedNames();
        names[0].clear();
        Fixtures::writeSet(f->files, Zoo, names);
        GameSets &w = f->window();
        f->chooseSet(w, Zoo);
        if (!recording.isEmpty()) {
            // Raw bytes are written around VoiceStore so the damaged and valid files reach the
            // disk exactly as given.
            QDir().mkpath(store().folderPath(Zoo));
            QFile file(store().filePath(Zoo, tile));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(recording);
        }
        // The leading :: reaches the helper, which is hidden here by the local QStringList of the
        // same name.
        QCOMPARE(::captions(menu(w, tile)), captions);
    }

    void noMenuWithoutAStoredSet()
    {
        GameSets &w = zooOnTheBoard();
        // The set manager deleted the set on the board: its tiles stay, with no set to record for.
        GameSet1 &dialog = (w.GetGameSet_Action(), *f->windows->existingGameSet1());
        dialog.LB1->setCurrentItem(dialog.LB1->findItems(Zoo, Qt::MatchExactly).constFirst());
        dialog.DeleteGameSet_Action();
        QVERIFY(w.editedSetTitle().isEmpty());
        QVERIFY(!menu(w, 1));
        // A new set whose title is typed but not yet written.
        f->startSet(w, QStringLiteral("Barn"));
        // A set that is only typed, with no files yet, also gets no menu, even for a named tile.
        QVERIFY(!w.recordings().menuFor(w.editedSetTitle(), 1, TileGrid::blankTile(), QStringLiteral("Cow")));
    }

    void aRightClickOnATileOpensItsMenu()
    {
        GameSets &w = zooOnTheBoard();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.board().canvas(9), Qt::RightButton);
        // Qt turns the right button into a context menu request only on press; send it as the
        // platform would.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 40),
                                w.board().canvas(9)->mapToGlobal(QPoint(40, 40)));
        QCoreApplication::sendEvent(w.board().canvas(9), &event);
        // The context menu shows as the active popup; a cast failure here means no menu opened.
        QMenu *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(shown);
        QCOMPARE(::captions(shown), QStringList{TileRecordings::RecordCaption});
        shown->close();
        // A right-click is not a selection: the board stays in the adding state.
        QCOMPARE(w.LoadJPG->text(), GameSets::LoadImageCaption);
        QVERIFY(f->platform.messages.all().isEmpty());
    }

    void playAndDeleteFromTheMenu()
    {
        GameSets &w = zooOnTheBoard();
        const VoiceClip lion = name(-18, 0.5);
        QVERIFY(store().save(Zoo, 8, lion));
        QVERIFY(store().save(Zoo, 9, lion));
        trigger(menu(w, 8), TileRecordings::PlayCaption);
        QCOMPARE(f->platform.voicePlayer.played, QList<VoiceClip>{lion});

        // The first confirmation is answered No and the second Yes, so the first Delete must keep
        // the recording.
        f->platform.messages.confirmAnswers = {false, true};
        trigger(menu(w, 8), TileRecordings::DeleteCaption);
        QCOMPARE(f->platform.messages.confirmations.constLast(),
                 QStringLiteral("Do you really want to delete the recording of Tile 8?"));
        QVERIFY(store().has(Zoo, 8));
        // The second Delete removes only tile 8's file; tile 9's copy of the same clip stays.
        trigger(menu(w, 8), TileRecordings::DeleteCaption);
        QVERIFY(!store().has(Zoo, 8));
        QVERIFY(store().has(Zoo, 9));
    }

    void recordingsFollowTheirTile()
    {
        GameSets &w = zooOnTheBoard();
        const VoiceClip lion = name(-18, 0.5);
        for (const int tile : {3, 4, 5})
            QVERIFY(store().save(Zoo, tile, lion));

        // Renamed: the recording stays with the tile.
        w.Canvas1_MouseUp(3);
        w.PictureName->setText(QStringLiteral("Lion"));
        w.SaveSet_Action();
        QCOMPARE(f->files.readNames(Zoo)[3], QStringLiteral("Lion"));
        QCOMPARE(store().load(Zoo, 3), lion);

        // Deleted (after Cancel first, which keeps everything): the recording goes with the picture.
        f->platform.messages.confirmAnswers = {false, true};
        w.Canvas1_MouseUp(4);
        // With a tile selected, this action asks to delete the picture; the first answer is No.
        w.LoadJPG_Action();
        QVERIFY(store().has(Zoo, 4));
        w.Canvas1_MouseUp(4);
        w.LoadJPG_Action();
        QVERIFY(f->files.readNames(Zoo)[4].isEmpty());
        QVERIFY(!store().has(Zoo, 4));
        QVERIFY(store().has(Zoo, 3));
        QVERIFY(store().has(Zoo, 5));

        // A recording found in an empty tile (copied in by hand) does not greet the next picture.
        QVERIFY(store().save(Zoo, 4, lion));
        // The new picture lands in tile 4, as the name check shows, and the stale recording there
        // is removed.
        f->addImage(w, QStringLiteral("Zebra"), Qt::red);
        QCOMPARE(f->files.readNames(Zoo)[4], QStringLiteral("Zebra"));
        QVERIFY(!store().has(Zoo, 4));
    }

    void deletingASetDeletesItsRecordings()
    {
        GameSets &w = zooOnTheBoard();
        Fixtures::writeSet(f->files, QStringLiteral("Farm"));
        QVERIFY(store().save(Zoo, 0, name(-18)));
        QVERIFY(store().save(QStringLiteral("Farm"), 0, name(-18)));
        w.GetGameSet_Action();
        GameSet1 &dialog = *f->windows->existingGameSet1();
        dialog.LB1->setCurrentItem(dialog.LB1->findItems(Zoo, Qt::MatchExactly).constFirst());
        dialog.DeleteGameSet_Action();
        // Deleting a set whose recordings go away cleanly shows no message at all.
        QVERIFY(f->platform.messages.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(store().folderPath(Zoo)));
        // Only the deleted set's recordings go; another set's recordings with the same tile index
        // stay.
        QVERIFY(store().has(QStringLiteral("Farm"), 0));

        // A new set under the old title starts without recordings.
        Fixtures::writeSet(f->files, Zoo);
        // Writing a set again under the deleted title finds no recordings left behind.
        QVERIFY(!store().has(Zoo, 0));
    }

    void aSetWhoseRecordingsCannotBeDeletedIsToldSo()
    {
        GameSets &w = zooOnTheBoard();
        // A recording that a folder stands in for cannot be removed like a file.
        QVERIFY(QDir().mkpath(store().filePath(Zoo, 0) + QStringLiteral("/inside")));
        w.GetGameSet_Action();
        GameSet1 &dialog = *f->windows->existingGameSet1();
        dialog.LB1->setCurrentItem(dialog.LB1->findItems(Zoo, Qt::MatchExactly).constFirst());
        dialog.DeleteGameSet_Action();
        QCOMPARE(f->platform.messages.shown,
                 QStringList{QStringLiteral("Sorry, the Zoo Game Set could not be deleted completely.")});
        // The set itself is gone all the same.
        QVERIFY(!QFileInfo::exists(f->files.picturePath(Zoo)));
    }
};

MARVELO_TEST_MAIN(TestRecordName)
#include "tst_recordname.moc"
