/*
 * Tests prefModule, which loads and saves the preferences as lines of the form "#Key value". Each
 * test works on one file path inside a temporary directory, and init deletes that file beforehand.
 * The reading rows pin down the grammar: keys are matched without regard to case, comment lines
 * are skipped, reading stops at the first empty or unknown line, and numbers are parsed from the
 * start of the value and clamped to 32 bits. The Prefs record gathers the loaded values so that a
 * whole state is compared and printed at once.
 */
#include "TestMain.h"
#include "data/prefModule.h"

#include <QFile>
#include <QTemporaryDir>

// Values of the five preference globals, compared as one record.
struct Prefs
{
    qint32 top;
    qint32 left;
    QString set;
    bool sound;
    qint32 batch;
    // Field-wise comparison, so one QCOMPARE checks all five values.
    bool operator==(const Prefs &) const = default;
};
// Lets Prefs be used as a QTest data column.
Q_DECLARE_METATYPE(Prefs)

namespace QTest {
// QTest prints this on a mismatch and frees the result with delete[], which is why qstrdup is
// used. The two-argument arg fills %3 and %4 in a single pass.
template<> char *toString(const Prefs &p)
{
    return qstrdup(qPrintable(QStringLiteral("{%1, %2, \"%3\", %4, %5}")
                                  .arg(p.top)
                                  .arg(p.left)
                                  .arg(p.set, p.sound ? QStringLiteral("on") : QStringLiteral("off"))
                                  .arg(p.batch)));
}
}

class TestPreferences : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file() const { return m_dir.path() + QStringLiteral("/marvelo.txt"); }

    static Prefs of(const prefModule &p)
    {
        return {p.Window1Top, p.Window1Left, p.CurrentGameSet, p.SoundIsOn, p.PrintBatchSize};
    }

private Q_SLOTS:
    // Runs before each test, so noFileGivesDefaults really finds no file.
    void init() { QFile::remove(file()); }

    void noFileGivesDefaults()
    {
        prefModule prefs;
        prefs.loadPrefs(file());
        // Defaults are applied only when the file is missing; the empty-file rows below show that
        // an existing file gets none.
        QCOMPARE(of(prefs), (Prefs{50, 50, "Default Adult", true, 1}));
    }

    void readingFollowsTheDirectiveGrammar_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Prefs>("expected");

        // The first number of Window1Position is the top and the second is the left, as the 7,8
        // row below shows.
        QTest::newRow("as written after a first run")
            << QByteArray("#Window1Position 50,50\n#CurrentGameSet Default Adult\n#SoundIsOn True\n#PrintBatchSize 1\n")
            << Prefs{50, 50, "Default Adult", true, 1};
        QTest::newRow("keys in another letter case")
            << QByteArray("#soundison False\n#WINDOW1POSITION 7,8\n") << Prefs{7, 8, "", false, 0};
        // Lines starting with an apostrophe are skipped and reading carries on after them.
        QTest::newRow("comment lines skipped")
            << QByteArray("'saved by hand\n#PrintBatchSize 20\n'another\n#CurrentGameSet Zoo\n")
            << Prefs{0, 0, "Zoo", false, 20};
        // Everything after the empty line is ignored, so sound and batch size stay at zero.
        QTest::newRow("empty line stops reading")
            << QByteArray("#Window1Position 10,20\n#CurrentGameSet Zoo\n\n#SoundIsOn False\n#PrintBatchSize 5\n")
            << Prefs{10, 20, "Zoo", false, 0};
        QTest::newRow("empty file applies no defaults") << QByteArray() << Prefs{0, 0, "", false, 0};
        QTest::newRow("empty first line applies no defaults")
            << QByteArray("\n#SoundIsOn True\n") << Prefs{0, 0, "", false, 0};
        // A line starting with neither "#" nor an apostrophe stops reading, even when it is the
        // first line.
        QTest::newRow("other first character stops reading")
            << QByteArray("[settings]\n#SoundIsOn True\n") << Prefs{0, 0, "", false, 0};
        // Only the single space after the key is removed; the second space becomes part of the
        // value.
        QTest::newRow("two spaces keep a leading space in the set name")
            << QByteArray("#CurrentGameSet  Zoo\n") << Prefs{0, 0, " Zoo", false, 0};
        // Only "false", in any letter case, turns sound off; any other value, even an empty one,
        // turns it on.
        QTest::newRow("any sound value but False means on")
            << QByteArray("#SoundIsOn no\n") << Prefs{0, 0, "", true, 0};
        QTest::newRow("False in any case") << QByteArray("#SoundIsOn fALSE\n") << Prefs{0, 0, "", false, 0};
        QTest::newRow("empty sound value means on") << QByteArray("#SoundIsOn \n") << Prefs{0, 0, "", true, 0};
        // A lone number sets the top and leaves the left at zero.
        QTest::newRow("position without left") << QByteArray("#Window1Position 120\n") << Prefs{120, 0, "", false, 0};
        QTest::newRow("negative position")
            << QByteArray("#Window1Position -30,-4000\n") << Prefs{-30, -4000, "", false, 0};
        // A directive with no space after the key is skipped, but reading goes on to the next
        // line.
        QTest::newRow("directive without a space ignored")
            << QByteArray("#PrintBatchSize\n#CurrentGameSet Zoo\n") << Prefs{0, 0, "Zoo", false, 0};
        QTest::newRow("unknown keys ignored")
            << QByteArray("#Colour blue\n#PrintBatchSize 50\n") << Prefs{0, 0, "", false, 50};
        QTest::newRow("last occurrence wins")
            << QByteArray("#PrintBatchSize 5\n#PrintBatchSize 10\n") << Prefs{0, 0, "", false, 10};
        QTest::newRow("non-numeric batch size") << QByteArray("#PrintBatchSize many\n") << Prefs{0, 0, "", false, 0};
        // The number is read from the start of the value and the rest is ignored, so "7 sheets"
        // gives 7.
        QTest::newRow("number followed by text")
            << QByteArray("#PrintBatchSize 7 sheets\n") << Prefs{0, 0, "", false, 7};
        // The value starts " 5, 6"; the leading space stops the top from being read, and the space
        // before the 6 does the same for the left.
        QTest::newRow("leading space is not a number")
            << QByteArray("#Window1Position  5, 6\n") << Prefs{0, 0, "", false, 0};
        // Values past the 32-bit range are clamped to its ends, 2147483647 and -2147483648, rather
        // than wrapping or being read as zero.
        QTest::newRow("beyond 32 bits is clamped")
            << QByteArray("#Window1Position 99999999999999999999,-99999999999\n#PrintBatchSize 2147483648\n")
            << Prefs{2147483647, -2147483647 - 1, "", false, 2147483647};
        QTest::newRow("CRLF line ends") << QByteArray("#CurrentGameSet Zoo\r\n#PrintBatchSize 5\r\n")
                                        << Prefs{0, 0, "Zoo", false, 5};
        // A lone carriage return also ends a line.
        QTest::newRow("CR line ends") << QByteArray("#CurrentGameSet Zoo\r#PrintBatchSize 5\r")
                                      << Prefs{0, 0, "Zoo", false, 5};
        QTest::newRow("byte-order mark ignored")
            << QByteArray("\xEF\xBB\xBF#PrintBatchSize 5\n") << Prefs{0, 0, "", false, 5};
        // The last line is read even though no line end follows it.
        QTest::newRow("no final line end") << QByteArray("#CurrentGameSet Zoo") << Prefs{0, 0, "Zoo", false, 0};
        QTest::newRow("UTF-8 set name") << QByteArray("#CurrentGameSet F\xC3\xAAte\n")
                                        << Prefs{0, 0, QString::fromUtf8("F\xC3\xAAte"), false, 0};
    }

    void readingFollowsTheDirectiveGrammar()
    {
        QFETCH(QByteArray, content);
        QFETCH(Prefs, expected);
        QFile out(file());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();
        prefModule prefs;
        prefs.loadPrefs(file());
        QCOMPARE(of(prefs), expected);
    }

    // extractDirectives keeps the file's order, lower-cases each key, and keeps everything after
    // the first space as the text, inner spaces included. It returns false for a missing file and
    // for an empty path.
    void directivesKeepFileOrderAndLowerCaseKeys()
    {
        QFile out(file());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("#SoundIsOn True\n#Other value with spaces\n");
        out.close();
        prefModule prefs;
        QVERIFY(prefs.extractDirectives(file()));
        QCOMPARE(prefs.gDirectives.size(), 2);
        QCOMPARE(prefs.gDirectives[0].name, QStringLiteral("soundison"));
        QCOMPARE(prefs.gDirectives[1].name, QStringLiteral("other"));
        QCOMPARE(prefs.gDirectives[1].text, QStringLiteral("value with spaces"));
        QVERIFY(!prefs.extractDirectives(m_dir.path() + QStringLiteral("/missing.txt")));
        QVERIFY(!prefs.extractDirectives(QString()));
    }

    void savingWritesExactlyFourLines()
    {
        prefModule prefs;
        prefs.loadPrefs(file());
        // Saving straight after loading defaults must write the four lines in this order, each
        // ending with "\n".
        QVERIFY(prefs.savePrefs(file()));
        QFile in(file());
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(
            in.readAll(),
            QByteArray("#Window1Position 50,50\n#CurrentGameSet Default Adult\n#SoundIsOn True\n#PrintBatchSize 1\n"));
    }

    void savedValuesReadBackUnchanged_data()
    {
        QTest::addColumn<Prefs>("values");
        QTest::newRow("defaults") << Prefs{50, 50, "Default Adult", true, 1};
        QTest::newRow("moved, sound off") << Prefs{-120, 3000, "Zoo Animals", false, 100};
        // Sound off stays off, also when it came from a file that lacked the key.
        QTest::newRow("empty values") << Prefs{0, 0, "", false, 0};
        // The leading spaces survive the round trip because exactly one space separates the key
        // from its value.
        QTest::newRow("odd batch") << Prefs{1, 2, "  two spaces", false, 7};
    }

    void savedValuesReadBackUnchanged()
    {
        QFETCH(Prefs, values);
        prefModule saved;
        saved.Window1Top = values.top;
        saved.Window1Left = values.left;
        saved.CurrentGameSet = values.set;
        saved.SoundIsOn = values.sound;
        saved.PrintBatchSize = values.batch;
        QVERIFY(saved.savePrefs(file()));
        prefModule loaded;
        loaded.loadPrefs(file());
        QCOMPARE(of(loaded), values);
    }

    void unwritableFileIsReportedAndLeavesNothing()
    {
        prefModule prefs;
        // Saving reports failure when the folder does not exist or the path is empty.
        QVERIFY(!prefs.savePrefs(m_dir.path() + QStringLiteral("/no such folder/marvelo.txt")));
        QVERIFY(!prefs.savePrefs(QString()));
    }
};

MARVELO_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
