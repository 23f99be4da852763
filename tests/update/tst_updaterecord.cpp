/*
 * Tests UpdateRecord's static helpers as plain functions through Qt Test data tables. The helpers
 * cover building tags, taking the text between the first matching tags, comparing a version string
 * with a major, minor and revision, reading the free flag, and forming the record's address. Each
 * _data slot adds one row per case, and its namesake fetches the columns and compares the result
 * of a single call. A new case therefore needs only a new row.
 */
#include "BuildInfo.h"
#include "TestMain.h"
#include "update/UpdateRecord.h"

// The record is read by plain text search and compared field by field; every odd record a
// web server might send is a row here.
class TestUpdateRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tagsAreTheNameInAngleBrackets()
    {
        QCOMPARE(UpdateRecord::startTag(QStringLiteral("CurrentVersion")), QStringLiteral("<CurrentVersion>"));
        QCOMPARE(UpdateRecord::endTag(QStringLiteral("CurrentVersion")), QStringLiteral("</CurrentVersion>"));
        // An empty name still gets its brackets; the result is not an empty string.
        QCOMPARE(UpdateRecord::startTag(QString()), QStringLiteral("<>"));
        QCOMPARE(UpdateRecord::endTag(QString()), QStringLiteral("</>"));
    }

    void returnValueIsTheTextBetweenTheFirstTags_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");

        // A complete record as the update server sends it, shared by the first three rows to show
        // that each field comes out on its own.
        const QString record =
            QStringLiteral("<?xml version=\"1.0\"?>\n<Update>\n  <CurrentVersion>1.2.0</CurrentVersion>\n"
                           "  <Description>New pictures.</Description>\n  <Free>Yes</Free>\n</Update>\n");
        QTest::newRow("version of a full record") << record << "CurrentVersion"
                                                  << "1.2.0";
        QTest::newRow("description of a full record") << record << "Description"
                                                      << "New pictures.";
        QTest::newRow("free flag of a full record") << record << "Free"
                                                    << "Yes";
        QTest::newRow("elements in any order")
            << "<Free>No</Free><Description>d</Description><CurrentVersion>2</CurrentVersion>"
            << "CurrentVersion"
            << "2";
        // The search stops at the first match, so a later duplicate is never seen.
        QTest::newRow("a tag twice: the first wins") << "<Free>Yes</Free><Free>No</Free>"
                                                     << "Free"
                                                     << "Yes";
        // The closing tag is searched for only after the opening tag, so the stray "</Free>" at
        // the start is passed over.
        QTest::newRow("a closing tag before the opening one is skipped") << "</Free>x<Free>Yes</Free>"
                                                                         << "Free"
                                                                         << "Yes";
        // Extraction ends at the first closing tag after the opening one, so the inner opening tag
        // stays in the text: "a<Description>b".
        QTest::newRow("the same element nested: up to the first closing tag")
            << "<Description>a<Description>b</Description>c</Description>"
            << "Description"
            << "a<Description>b";
        // The opening tag includes ">", so "<FreeX>" is not "<Free>".
        QTest::newRow("a longer tag name is another tag") << "<FreeX>No</FreeX><Free>Yes</Free>"
                                                          << "Free"
                                                          << "Yes";
        QTest::newRow("empty element") << "<Free></Free>"
                                       << "Free"
                                       << "";
        // No trimming is done: the text between the tags comes back unchanged, carriage returns
        // and tabs included.
        QTest::newRow("blanks and line breaks kept") << "<Description>\n  New pictures.\r\n\tFaster.  </Description>"
                                                     << "Description"
                                                     << "\n  New pictures.\r\n\tFaster.  ";
        // Entities and markup stay literal, which is why the dialog tests later expect the same
        // text shown as plain text.
        QTest::newRow("entities not decoded") << "<Description>Fish &amp; chips &lt;b&gt;</Description>"
                                              << "Description"
                                              << "Fish &amp; chips &lt;b&gt;";
        QTest::newRow("markup inside kept as text")
            << "<Description><b>bold</b> <a href=\"https://elsewhere.example/\">x</a></Description>"
            << "Description"
            << "<b>bold</b> <a href=\"https://elsewhere.example/\">x</a>";
        QTest::newRow("non-ASCII text") << QStringLiteral("<Description>Größere Bilder – schneller</Description>")
                                        << "Description" << QStringLiteral("Größere Bilder – schneller");
        // Without both tags in order the result is empty, exactly as for an empty element, so a
        // missing field and an empty one look the same to callers.
        QTest::newRow("no opening tag") << "1.2.0</CurrentVersion>"
                                        << "CurrentVersion"
                                        << "";
        QTest::newRow("no closing tag") << "<CurrentVersion>1.2.0"
                                        << "CurrentVersion"
                                        << "";
        QTest::newRow("only a closing tag at the very start") << "</Free>Yes"
                                                              << "Free"
                                                              << "";
        // A closing tag that occurs only before the opening one does not count, so the element is
        // treated as unclosed.
        QTest::newRow("closing tag only before the opening one") << "</Free><Free>Yes"
                                                                 << "Free"
                                                                 << "";
        QTest::newRow("error page without tags") << "<html><body><h1>Not Found</h1></body></html>"
                                                 << "CurrentVersion"
                                                 << "";
        // Matching is exact and case-sensitive, so a lower-case tag is a different tag.
        QTest::newRow("tags differing in letter case do not match") << "<currentversion>1.2.0</currentversion>"
                                                                    << "CurrentVersion"
                                                                    << "";
        // The search is for the literal "<Free>", so an attribute inside the tag stops it from
        // matching.
        QTest::newRow("a tag with attributes does not match") << "<Free value=\"1\">Yes</Free>"
                                                              << "Free"
                                                              << "";
        QTest::newRow("empty content") << ""
                                       << "Free"
                                       << "";
    }

    void returnValueIsTheTextBetweenTheFirstTags()
    {
        QFETCH(QString, content);
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        QCOMPARE(UpdateRecord::returnValue(content, tag), expected);
    }

    void versionsAreComparedFieldByField_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<bool>("current");

        // isCurrent is true only when all three fields equal the given numbers. Older versions
        // count as not current too, just as newer ones do.
        QTest::newRow("same version") << "1.1.0" << 1 << 1 << 0 << true;
        // Missing fields read as 0, so "1.1" equals 1.1.0 and "1" equals 1.0.0.
        QTest::newRow("missing revision counts as 0") << "1.1" << 1 << 1 << 0 << true;
        QTest::newRow("major only") << "1" << 1 << 0 << 0 << true;
        QTest::newRow("major only against a minor release") << "1" << 1 << 1 << 0 << false;
        QTest::newRow("older revision counts as new") << "1.0.9" << 1 << 1 << 0 << false;
        QTest::newRow("older major counts as new") << "0.9.9" << 1 << 1 << 0 << false;
        QTest::newRow("newer revision") << "1.1.1" << 1 << 1 << 0 << false;
        QTest::newRow("newer major") << "2.0.0" << 1 << 1 << 0 << false;
        // Each piece is read as a number, so leading zeros vanish: 01.001.000 is 1.1.0.
        QTest::newRow("leading zeros") << "01.001.000" << 1 << 1 << 0 << true;
        QTest::newRow("a fourth field is ignored") << "1.1.0.7" << 1 << 1 << 0 << true;
        // Only the digits at the start of a piece count: "1b" is 1 and "0beta" is 0.
        QTest::newRow("the number at a piece's start") << "1.1b.0beta" << 1 << 1 << 0 << true;
        // Blanks and line breaks around a piece are skipped: "\n 1", " 1" and "0\n" read as 1, 1
        // and 0.
        QTest::newRow("blanks and line breaks around pieces") << "\n 1. 1.0\n" << 1 << 1 << 0 << true;
        // The pieces "1", "" and "0" read as 1.0.0, which matches the given 1, 0, 0.
        QTest::newRow("an empty middle piece counts as 0") << "1..0" << 1 << 0 << 0 << true;
        // An empty or non-numeric version reads as 0.0.0, so it is current only against 0.0.0.
        QTest::newRow("empty version against 1.1.0") << "" << 1 << 1 << 0 << false;
        QTest::newRow("empty version against 0.0.0") << "" << 0 << 0 << 0 << true;
        QTest::newRow("non-numeric version against 1.1.0") << "abc" << 1 << 1 << 0 << false;
        QTest::newRow("non-numeric version against 0.0.0") << "abc" << 0 << 0 << 0 << true;
        QTest::newRow("non-numeric pieces count as 0") << "1.x.y" << 1 << 0 << 0 << true;
        // With no dot, "1,1,0" is a single piece whose leading number is 1, so it reads as 1.0.0.
        QTest::newRow("commas are not separators") << "1,1,0" << 1 << 0 << 0 << true;
        // "-1" has no leading digit, so it reads as 0, and 0.1.0 is not 1.1.0.
        QTest::newRow("a sign is not a number") << "-1.1.0" << 1 << 1 << 0 << false;
        // 4294967297 is 2^32 + 1; truncated to 32 bits it would become 1 and falsely match 1.1.0.
        QTest::newRow("a huge piece does not wrap round") << "4294967297.1.0" << 1 << 1 << 0 << false;
        // A piece far past 64 bits must not reduce to 1 either.
        QTest::newRow("a very long piece does not wrap round")
            << "99999999999999999999999999999.1.0" << 1 << 1 << 0 << false;
    }

    void versionsAreComparedFieldByField()
    {
        QFETCH(QString, version);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(bool, current);
        QCOMPARE(UpdateRecord::isCurrent(version, major, minor, revision), current);
    }

    void theProgramsOwnVersionIsCurrent()
    {
        // Given only the version, isCurrent compares with the build's own numbers. The build's
        // short version is therefore current, and "1.1" is current just when the build's revision
        // is 0.
        QVERIFY(UpdateRecord::isCurrent(QString::fromUtf8(BuildInfo::ShortVersion)));
        QCOMPARE(UpdateRecord::isCurrent(QStringLiteral("1.1")), BuildInfo::Revision == 0);
    }

    void onlyYesInAnyCaseIsFree_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("free");
        // Letter case is ignored, but nothing else is: no trimming, no abbreviation and no
        // synonyms.
        QTest::newRow("Yes") << "Yes" << true;
        QTest::newRow("lower case") << "yes" << true;
        QTest::newRow("capitals") << "YES" << true;
        QTest::newRow("mixed case") << "yEs" << true;
        QTest::newRow("No") << "No" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading blank") << " Yes" << false;
        QTest::newRow("trailing line break") << "Yes\n" << false;
        QTest::newRow("Y") << "Y" << false;
        QTest::newRow("True") << "True" << false;
    }

    void onlyYesInAnyCaseIsFree()
    {
        QFETCH(QString, value);
        QFETCH(bool, free);
        QCOMPARE(UpdateRecord::isFree(value), free);
    }

    void theRecordIsFetchedFromTheBuildsUpdateServer()
    {
        // The default server is the one compiled into the build. address() keeps its scheme, host
        // and port and replaces the path.
        const QUrl built(QString::fromUtf8(BuildInfo::UpdateServer));
        QCOMPARE(UpdateRecord::buildServer(), built);
        const QUrl address = UpdateRecord::address(UpdateRecord::buildServer());
        QCOMPARE(address.scheme(), built.scheme());
        QCOMPARE(address.host(), built.host());
        QCOMPARE(address.port(), built.port());
        QCOMPARE(address.path(), QStringLiteral("/Updates/marvelo.xml"));

        // With or without a trailing slash on the server the result is the same, with no doubled
        // slash.
        QCOMPARE(UpdateRecord::address(QUrl(QStringLiteral("http://127.0.0.1:8123"))),
                 QUrl(QStringLiteral("http://127.0.0.1:8123/Updates/marvelo.xml")));
        QCOMPARE(UpdateRecord::address(QUrl(QStringLiteral("http://127.0.0.1:8123/"))),
                 QUrl(QStringLiteral("http://127.0.0.1:8123/Updates/marvelo.xml")));
    }
};

MARVELO_TEST_MAIN(TestUpdateRecord)
#include "tst_updaterecord.moc"
