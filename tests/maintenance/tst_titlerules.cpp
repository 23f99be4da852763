/*
 * Tests the TitleRules text helpers and checks, and ImageNameValidator, each through rows of data.
 * listText and namingMessage are compared with exact strings, including edge cases with one title
 * or none. isMissing and takenBy are checked on short titles, spaces, letter case and prefixes.
 * The image-name rows are checked through both the static isAcceptable and a validator object, and
 * the two must agree.
 */
#include "TestMain.h"
#include "maintenance/ImageNameValidator.h"
#include "maintenance/TitleRules.h"

class TestTitleRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listText_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("text");
        // The titles are joined by ", " with "and " before the last and a full stop at the end;
        // with one title this gives "and A.", and with none "and .".
        QTest::newRow("three") << QStringList{"A", "B", "C"} << "A, B, and C.";
        QTest::newRow("two") << QStringList{"A", "B"} << "A, and B.";
        QTest::newRow("one") << QStringList{"A"} << "and A.";
        QTest::newRow("none") << QStringList{} << "and .";
    }

    void listText()
    {
        QFETCH(QStringList, titles);
        QFETCH(QString, text);
        QCOMPARE(TitleRules::listText(titles), text);
    }

    void namingMessageKeepsItsDoubleSpaces()
    {
        QCOMPARE(TitleRules::namingMessage({"Default Adult", "Default Child", "Zoo"}),
                 QStringLiteral("You currently have 3 Game Sets.  Their titles are:  Default Adult, Default Child, "
                                "and Zoo.  Please choose a new Game Set title."));
        // With no titles the count reads 0 and the empty list still gives "and .".
        QCOMPARE(TitleRules::namingMessage({}),
                 QStringLiteral("You currently have 0 Game Sets.  Their titles are:  and .  Please choose a new Game "
                                "Set title."));
    }

    void missingTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("missing");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("one space") << " " << true;
        // Among these rows, only the empty string and a single space count as missing.
        QTest::newRow("two spaces") << "  " << false;
        QTest::newRow("a title") << "Zoo" << false;
    }

    void missingTitles()
    {
        QFETCH(QString, title);
        QFETCH(bool, missing);
        QCOMPARE(TitleRules::isMissing(title), missing);
    }

    void takenTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("takenBy");
        QTest::newRow("same") << "Zoo"
                              << "Zoo";
        QTest::newRow("other letter case") << "ZOO"
                                           << "Zoo";
        QTest::newRow("built-in") << "default adult"
                                  << "Default Adult";
        QTest::newRow("new") << "Zoo 2"
                             << "";
        // A title is taken only by a whole match, regardless of letter case, so "Zo" is free
        // although "Zoo" is stored.
        QTest::newRow("prefix of a stored title") << "Zo"
                                                  << "";
    }

    void takenTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, takenBy);
        // takenBy gives the stored spelling of the matching title, or an empty string when none
        // matches.
        QCOMPARE(TitleRules::takenBy(title, {"Default Adult", "Default Child", "Zoo"}), takenBy);
    }

    void imageNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("plain") << "Lion" << true;
        QTest::newRow("spaces and accents") << QStringLiteral(u" Cr\u00E8me br\u00FBl\u00E9e ") << true;
        // An empty name is acceptable, while a comma, a line end or a tab anywhere makes a name
        // unacceptable.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("comma") << "Lion,Tiger" << false;
        QTest::newRow("line end") << "Lion\nTiger" << false;
        QTest::newRow("tab") << "Lion\tTiger" << false;
    }

    void imageNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, acceptable);
        QCOMPARE(ImageNameValidator::isAcceptable(name), acceptable);
        ImageNameValidator validator;
        // QValidator::validate takes the cursor position by reference, so it needs a variable.
        int pos = 0;
        QCOMPARE(validator.validate(name, pos) == QValidator::Acceptable, acceptable);
    }
};

MARVELO_TEST_MAIN(TestTitleRules)
#include "tst_titlerules.moc"
