/*
 * Drives one App through a fixed list of named steps. After each step it grabs the Game Window and
 * the audience view and reduces each picture to a SHA-256 text digest. The digests, two per step
 * in step order, either overwrite the record for the current scale factor or are compared line by
 * line with it. All steps share one App, Window1 and TestPlatform, so each step starts from the
 * state the step before it left. cleanup deletes every top-level widget so that no window outlives
 * the test function.
 */
#include "TestMain.h"
#include "TestPlatform.h"
#include "app/App.h"
#include "game/AudienceView.h"
#include "game/GameSet.h"
#include "game/Window1.h"
#include "maintenance/GameSets.h"
#include "maintenance/MaintenanceWindows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

// A whole game played through the program's own controls, with the audience view open from the
// first call to the last, and what the Game Window and the audience view show after every step
// compared with the pictures recorded for it (tests/app/gamescript-<scale>.txt). The call order
// comes from a generator with a fixed seed, so the pictures are the same at every run.
//
// After a change that is meant to alter what is shown, record the pictures anew with
// MARVELO_RECORD_SCRIPT=1 and look at them: MARVELO_SCRIPT_SHOTS=<folder> keeps every picture.
class TestGameScript : public QObject
{
    Q_OBJECT

private:
    // One named action of the script. The name leads both of the step's record lines, so renaming
    // a step changes the record file just as a changed picture does.
    struct Step
    {
        QString name;
        std::function<void()> run;
    };

    // Hashes the size first and then every row's pixels, so two images with the same bytes but a
    // different shape give different digests.
    static QString digest(const QImage &shot)
    {
        // Converting first makes every pixel four bytes, whatever format grab() returned; the
        // width * 4 row length below relies on that.
        const QImage image = shot.convertToFormat(QImage::Format_ARGB32);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // A 300 by 200 image, for example, starts the hash with the bytes "300x200".
        hash.addData(QByteArray(QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height())));
        // Hashing exactly width * 4 bytes per scan line keeps any padding at the end of a row out
        // of the digest.
        for (int y = 0; y < image.height(); ++y)
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4));
        return QString::fromLatin1(hash.result().toHex());
    }

    // The raw QT_SCALE_FACTOR text names the record, so "1.5" and "1.50" would read different
    // files. An unset or empty variable counts as "1".
    static QString scaleName()
    {
        const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
        return scale.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(scale);
    }

    static QString recordPath()
    {
        // MARVELO_SCRIPT_RECORDS is a string-literal macro. With QT_SCALE_FACTOR=2, for example,
        // the record is gamescript-2.txt in that folder.
        return QStringLiteral(MARVELO_SCRIPT_RECORDS "/gamescript-") + scaleName() + QStringLiteral(".txt");
    }

private Q_SLOTS:
    // Runs after each test function. Deleting every top-level widget keeps windows the App left
    // open, such as the audience view, from surviving into the next function.
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    void everyViewShowsTheSameGameAtEveryStep()
    {
        TestPlatform platform;
        // The App draws its randomness from this generator, so a different seed changes every
        // recorded digest from the first call on.
        QRandomGenerator seeded(20261213);
        App app(platform.services(), seeded);
        app.start();
        Window1 &w = app.window1();
        QTemporaryDir printed;
        // Accepted prints go to a PDF inside a temporary folder, which is removed when the
        // function returns.
        platform.printerDialog.pdfPath = printed.filePath(QStringLiteral("cards.pdf"));

        // Stopping the timer before running its handler by hand means the step ends in the state
        // the rest would have led to, and the timer cannot fire again during a later step.
        const auto call = [&w] {
            w.NextCall->click();
            // The two-second rest, without waiting for it.
            w.Timer1->stop();
            w.Timer1_Action();
        };
        // A QVERIFY inside a lambda returns only from the lambda, so a failed check here lets the
        // step finish. The loop below catches it through QTest::currentTestFailed().
        const auto choose = [&w](const QString &set) {
            w.GetGameSet->click();
            GameSet *chooser = w.chooser();
            QVERIFY(chooser);
            const QList<QListWidgetItem *> rows = chooser->LB1->findItems(set, Qt::MatchExactly);
            QVERIFY(!rows.isEmpty());
            chooser->LB1->setCurrentItem(rows.first());
            chooser->ChooseGameSet->click();
        };
        // The flag decides whether the fake printer dialog is accepted or cancelled when
        // MarveloPrint1 opens it.
        const auto print = [&app, &platform](bool accept) {
            platform.printerDialog.accept = accept;
            app.MarveloPrint1();
        };

        // The steps act on one App in this order, and each step's digests reflect every earlier
        // step. Inserting, removing or reordering a step therefore means recording the pictures
        // anew.
        const QList<Step> steps = {
            {QStringLiteral("opened"), [&w] { w.toggleAudienceView(); }},
            {QStringLiteral("first call"), call},
            {QStringLiteral("three calls"),
             [&call] {
                 call();
                 call();
             }},
            {QStringLiteral("review of cell 0"), [&w] { w.reviewCell(0); }},
            {QStringLiteral("review of a blank cell"), [&w] { w.reviewCell(10); }},
            {QStringLiteral("call after the review"), call},
            {QStringLiteral("new game refused"),
             [&w, &platform] {
                 // The confirmation that New Game asks for is answered false, so this step's
                 // pictures show the game going on.
                 platform.messages.confirmAnswers = {false};
                 w.NewGame->click();
             }},
            {QStringLiteral("new game"),
             [&w, &platform, &call] {
                 platform.messages.confirmAnswers = {true};
                 w.NewGame->click();
                 call();
                 call();
             }},
            {QStringLiteral("chooser opened"), [&w] { w.GetGameSet->click(); }},
            {QStringLiteral("chooser closed, call"),
             [&w, &call] {
                 // Closes the chooser without choosing, so the set in play stays the same for the
                 // call that follows.
                 w.chooser()->close();
                 call();
             }},
            {QStringLiteral("set chosen"), [&choose] { choose(QStringLiteral("Default Child")); }},
            {QStringLiteral("calls on the chosen set"),
             [&call] {
                 for (int i = 0; i < 5; ++i)
                     call();
             }},
            {QStringLiteral("print cancelled"), [&print] { print(false); }},
            {QStringLiteral("calls after the cancelled print"),
             [&call] {
                 call();
                 call();
             }},
            {QStringLiteral("printed"), [&print] { print(true); }},
            {QStringLiteral("calls after printing"),
             [&call, &w] {
                 call();
                 call();
                 call();
                 w.reviewCell(1);
             }},
            {QStringLiteral("maintenance opened"), [&app] { app.MaintainGameSetsOpenGameSetsWindow(); }},
            {QStringLiteral("maintenance closed"), [&app] { app.maintenanceWindows()->existingGameSets()->close(); }},
            {QStringLiteral("calls to the end"),
             [&call] {
                 for (int i = 0; i < 24; ++i)
                     call();
             }},
            {QStringLiteral("review at the end"), [&w] { w.reviewCell(23); }},
        };

        // When set, every picture is also saved as a PNG in this folder; the digests are taken
        // either way.
        const QString shots = qEnvironmentVariable("MARVELO_SCRIPT_SHOTS");
        if (!shots.isEmpty())
            QDir().mkpath(shots);
        QStringList records;
        // Pictures are grabbed only after the step's queued events have been processed, so updates
        // posted by the step appear in the grab.
        for (int s = 0; s < steps.size(); ++s) {
            steps[s].run();
            // Stops before grabbing pictures of a state that a failed check inside the step left
            // behind.
            if (QTest::currentTestFailed())
                return;
            QCoreApplication::processEvents();
            AudienceView *view = w.audienceView();
            // The first step opens the audience view and no later step may close it. A null view
            // fails here instead of crashing in grab().
            QVERIFY2(view, "the audience view stays open");
            const QImage window = w.grab().toImage();
            const QImage audience = view->grab().toImage();
            if (!shots.isEmpty()) {
                // At scale 1, step 3 gives, for example, <folder>/1-03-window.png and
                // <folder>/1-03-audience.png.
                const QString stem = shots + QLatin1Char('/') + scaleName() + QLatin1Char('-')
                                     + QString::number(s).rightJustified(2, QLatin1Char('0'));
                window.save(stem + QStringLiteral("-window.png"));
                audience.save(stem + QStringLiteral("-audience.png"));
            }
            // Each line is tab-separated: name, view, digest. The window line comes before the
            // audience line, and the record holds the same lines in the same order.
            records << steps[s].name + QStringLiteral("\twindow\t") + digest(window);
            records << steps[s].name + QStringLiteral("\taudience\t") + digest(audience);
        }

        // A recording run writes the digests and skips the comparison, so it never fails on the
        // old pictures.
        if (qEnvironmentVariableIsSet("MARVELO_RECORD_SCRIPT")) {
            QFile file(recordPath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(records.join(QLatin1Char('\n')).toUtf8() + '\n');
            QSKIP("recorded");
        }
        QFile file(recordPath());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(recordPath()));
        // SkipEmptyParts drops the empty entry after the trailing newline written when recording.
        const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Comparing the counts first makes an added or removed step fail on the count, before the
        // loop indexes past the shorter list.
        QCOMPARE(records.size(), expected.size());
        for (int i = 0; i < records.size(); ++i)
            QCOMPARE(records[i], expected[i]);
    }
};

MARVELO_TEST_MAIN(TestGameScript)
#include "tst_gamescript.moc"
