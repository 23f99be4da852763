/*
 * Checks TextWrap::lines against a table of texts, wrap widths and the lines expected. The width
 * function passed in makes every character 10 units wide, so a width of 50 holds five characters.
 * The rows cover breaking at spaces, collapsing spaces where a break falls, and splitting words
 * too long for a line.
 */
#include "TestMain.h"
#include "printing/TextWrap.h"

class TestTextWrap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void breaksAtSpacesAndInsideOverlongWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wrapWidth");
        QTest::addColumn<QStringList>("lines");

        // Every character is 10 units wide.
        QTest::newRow("empty") << "" << 100 << QStringList{};
        QTest::newRow("fits, kept as it is") << "Hot  Air Balloon" << 160 << QStringList{"Hot  Air Balloon"};
        QTest::newRow("exactly the width") << "abcde" << 50 << QStringList{"abcde"};
        QTest::newRow("greedy at spaces") << "aa bb cc" << 50 << QStringList{"aa bb", "cc"};
        QTest::newRow("one word per line") << "aaaa bbbb cc" << 40 << QStringList{"aaaa", "bbbb", "cc"};
        // When the text does not fit, runs of blanks disappear at both ends and between words.
        // Unbroken text keeps its double space, as the row "fits, kept as it is" shows.
        QTest::newRow("spaces collapse where it breaks") << " aa  bb   cc " << 50 << QStringList{"aa bb", "cc"};
        QTest::newRow("overlong word broken") << "abcdefghijkl" << 50 << QStringList{"abcde", "fghij", "kl"};
        QTest::newRow("overlong word after a short one")
            << "ab cdefghijk xy" << 50 << QStringList{"ab", "cdefg", "hijk", "xy"};
        // A width of 5 is smaller than one 10-unit character, yet each line still takes one
        // character.
        QTest::newRow("narrower than a character") << "abc" << 5 << QStringList{"a", "b", "c"};
    }

    void breaksAtSpacesAndInsideOverlongWords()
    {
        QFETCH(QString, text);
        QFETCH(int, wrapWidth);
        QFETCH(QStringList, lines);
        // "abcde" measures 10.0 × 5 = 50, which equals a wrap width of 50 and still fits on one
        // line.
        const auto width = [](const QString &s) { return 10.0 * s.size(); };
        QCOMPARE(TextWrap::lines(text, wrapWidth, width), lines);
    }
};

MARVELO_TEST_MAIN(TestTextWrap)
#include "tst_textwrap.moc"
