// A game kept from an earlier run and put back: the Game Window and the audience view of the
// new run look exactly, pixel for pixel, as those of the run that kept it, nothing is spoken,
// and the next call continues the same order.
#include "Fixtures.h"
#include "GameWindowFixture.h"
#include "TestMain.h"
#include "data/BuiltInNames.h"
#include "game/AudienceView.h"
#include "game/GameSet.h"
#include "model/GameKeeper.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {
QImage shot(QWidget &widget)
{
    return widget.grab().toImage();
}
}

class TestGameRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    void theGameWindowLooksAsItDidBeforeTheEnd_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("one call") << "C";
        QTest::newRow("seven calls") << "CCCCCCC";
        QTest::newRow("seven calls, the last one resting") << "CCCCCCc";
        QTest::newRow("a called cell clicked again") << "CCCV";
        QTest::newRow("the chooser opened") << "CCCG";
        QTest::newRow("New Game answered Cancel") << "CCn";
        QTest::newRow("calls on a set chosen in the chooser") << "CXCCC";
        QTest::newRow("the set read again") << "CCCM";
        QTest::newRow("a call after the set was read again") << "CCCMC";
        QTest::newRow("a click after the set was read again") << "CCCMV";
        QTest::newRow("23 calls") << QStringLiteral("C").repeated(23);
    }

    void theGameWindowLooksAsItDidBeforeTheEnd()
    {
        QFETCH(QString, script);
        GameWindowFixture before;
        TileNames shades;
        for (int i = 0; i < TileGrid::Count; ++i)
            shades[i] = QStringLiteral("Shade %1").arg(i);
        Fixtures::writeSet(before.files, QStringLiteral("Shades"), shades);
        Window1 &original = before.open();
        before.play(script);
        AudienceView originalView(before.game);
        originalView.resize(1280, 720);
        const std::optional<SavedGame> kept = GameKeeper::snapshot(before.game);
        QVERIFY(kept);

        // The next launch, on the same data folder, opens with another set and a fresh order.
        QRandomGenerator random(1234);
        GameModel game(before.files, random);
        prefModule prefs = before.prefs;
        prefs.CurrentGameSet = BuiltInNames::Child;
        Window1 next(before.platform.services(), game, prefs, before.files, before.menuBar1);
        next.Open();
        AudienceView nextView(game);
        nextView.resize(1280, 720);
        const QStringList spoken = before.platform.speech.spoken;

        QVERIFY(game.restore(*kept));

        // "Call" comes back at once, even where the last call's rest was still running then.
        QVERIFY(next.NextCall->isEnabled());
        original.Timer1->stop();
        original.Timer1_Action();
        QCOMPARE(shot(next), shot(original));
        QCOMPARE(shot(nextView), shot(originalView));
        QCOMPARE(next.ThisGameSet->text(), original.ThisGameSet->text());
        QCOMPARE(prefs.CurrentGameSet, original.ThisGameSet->text());
        QCOMPARE(before.platform.speech.spoken, spoken);

        // The next call continues the same order, in both runs alike.
        original.NextCall_Action();
        next.NextCall_Action();
        QCOMPARE(game.cells()[game.playNumber()].tile, before.game.cells()[before.game.playNumber()].tile);
        QCOMPARE(shot(next), shot(original));
        QCOMPARE(shot(nextView), shot(originalView));
        QCOMPARE(before.platform.speech.spoken.mid(spoken.size()),
                 QStringList(2, before.game.cells()[before.game.playNumber()].name));
    }
};

MARVELO_TEST_MAIN(TestGameRestore)
#include "tst_gamerestore.moc"
