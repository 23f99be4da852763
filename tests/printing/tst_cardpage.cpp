/*
 * Tests CardPage::draw against a RecordingSurface. Each Drawing makes a solid-coloured tile per
 * index, turns the tiles into thumbnails for the layout's cell size, maps each thumbnail's
 * cacheKey back to its tile, and starts the order as the identity. Each draw call renders one page
 * and calls the shuffle callback before every card. Tests then pick recorded calls by kind to
 * check positions, sizes, fonts, the sequence of steps and which tile each cell shows. The
 * callback is a marker that leaves the order alone, nextCard, or a fixed rotation.
 */
#include "Fixtures.h"
#include "RecordingSurface.h"
#include "TestMain.h"
#include "printing/CardPage.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>

using Kind = RecordingSurface::Kind;

class TestCardPage : public QObject
{
    Q_OBJECT

private:
    // Pages drawn on a recording surface, with the thumbnails and names they were drawn from.
    struct Drawing
    {
        CardLayout layout;
        CardThumbnails thumbnails;
        // Looking up a drawn image that is none of the thumbnails gives -1, which fails the tile
        // checks.
        QHash<qint64, int> tileOfImage;
        TileNames names = Fixtures::numberedNames();
        CallOrder order{};
        RecordingSurface surface;

        explicit Drawing(bool landscape)
            : layout(landscape ? CardLayout::landscape() : CardLayout::portrait())
        {
            TilePictures tiles;
            for (int i = 0; i < TileGrid::Count; ++i) {
                tiles[i] = QImage(TileGrid::Side, TileGrid::Side, QImage::Format_RGB32);
                tiles[i].fill(Fixtures::tileColour(i));
            }
            thumbnails = CardGeneration::makeThumbnails(tiles, layout.cellSize);
            for (int i = 0; i < TileGrid::Count; ++i)
                tileOfImage.insert(thumbnails[i].cacheKey(), i);
            CardGeneration::startArrangement(order);
        }

        // The same order is passed to every page, so shuffles carry over from page to page.
        void draw(int pages, const CardGeneration::Shuffle &shuffle)
        {
            for (int page = 0; page < pages; ++page)
                CardPage::draw(surface, layout, thumbnails, order, names, shuffle);
        }
        // Leaves the arrangement as it is, so cell k shows tile k.
        void drawUnshuffled(int pages)
        {
            // The marker logs where each shuffle happens without touching the order.
            draw(pages, [this](CallOrder &) { surface.markShuffle(); });
        }

        QList<RecordingSurface::Call> nameTexts() const
        {
            QList<RecordingSurface::Call> result;
            for (const auto &call : surface.ofKind(Kind::Text)) {
                // The "Tile " prefix picks out names and leaves out the title, "Free" and the
                // credit line.
                if (call.text.startsWith(QLatin1String("Tile ")))
                    result.append(call);
            }
            return result;
        }
        QList<RecordingSurface::Call> texts(const QString &text) const
        {
            QList<RecordingSurface::Call> result;
            for (const auto &call : surface.ofKind(Kind::Text)) {
                if (call.text == text)
                    result.append(call);
            }
            return result;
        }
    };

    static QList<int> tilesOfCard(const Drawing &d, int card)
    {
        QList<int> tiles;
        // A card's pictures are consecutive runs of 24 in drawing order, so card c holds images
        // 24c to 24c + 23.
        for (const auto &image : d.surface.ofKind(Kind::Image).mid(card * 24, 24))
            tiles.append(d.tileOfImage.value(image.imageKey, -1));
        return tiles;
    }

private Q_SLOTS:
    void cellsFollowTheLayoutTable_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("cellSize");
        QTest::addColumn<QList<int>>("frameX");
        QTest::addColumn<QList<int>>("frameY");
        QTest::addColumn<QList<int>>("thumbnailX");
        QTest::addColumn<QList<int>>("thumbnailY");
        QTest::addColumn<QList<int>>("nameX");
        QTest::addColumn<QList<int>>("nameY");
        QTest::addColumn<int>("nameSize");
        QTest::addColumn<QPoint>("free");
        QTest::addColumn<int>("freeSize");

        // x lists are indexed by column and y lists by row. Thumbnails sit one unit inside their
        // frames. Names share the thumbnail's x and sit cellSize + 12 below its y: 61 + 112 + 12 =
        // 185 in portrait, and 87 + 67 + 12 = 166 in landscape.
        QTest::newRow("portrait") << false << 0 << 112 << QList<int>{5, 119, 233, 347, 461}
                                  << QList<int>{60, 190, 320, 450, 580} << QList<int>{6, 120, 234, 348, 462}
                                  << QList<int>{61, 191, 321, 451, 581} << QList<int>{6, 120, 234, 348, 462}
                                  << QList<int>{185, 315, 445, 575, 705} << 12 << QPoint(257, 386) << 30;
        QTest::newRow("landscape left card")
            << true << 0 << 67 << QList<int>{20, 89, 158, 227, 296} << QList<int>{86, 171, 256, 341, 426}
            << QList<int>{21, 90, 159, 228, 297} << QList<int>{87, 172, 257, 342, 427}
            << QList<int>{21, 90, 159, 228, 297} << QList<int>{166, 251, 336, 421, 506} << 10 << QPoint(172, 296) << 20;
        QTest::newRow("landscape right card")
            << true << 1 << 67 << QList<int>{390, 459, 528, 597, 666} << QList<int>{86, 171, 256, 341, 426}
            << QList<int>{391, 460, 529, 598, 667} << QList<int>{87, 172, 257, 342, 427}
            << QList<int>{391, 460, 529, 598, 667} << QList<int>{166, 251, 336, 421, 506} << 10 << QPoint(542, 296)
            << 20;
    }

    void cellsFollowTheLayoutTable()
    {
        QFETCH(bool, landscape);
        QFETCH(int, card);
        QFETCH(int, cellSize);
        QFETCH(QList<int>, frameX);
        QFETCH(QList<int>, frameY);
        QFETCH(QList<int>, thumbnailX);
        QFETCH(QList<int>, thumbnailY);
        QFETCH(QList<int>, nameX);
        QFETCH(QList<int>, nameY);
        QFETCH(int, nameSize);
        QFETCH(QPoint, free);
        QFETCH(int, freeSize);

        Drawing d(landscape);
        d.drawUnshuffled(1);
        // Every card has 25 frames, the centre included, but only 24 pictures and names.
        const auto frames = d.surface.ofKind(Kind::Rect).mid(card * 25, 25);
        const auto images = d.surface.ofKind(Kind::Image).mid(card * 24, 24);
        const auto names = d.nameTexts().mid(card * 24, 24);
        QCOMPARE(frames.size(), 25);
        QCOMPARE(images.size(), 24);
        QCOMPARE(names.size(), 24);

        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 5; ++column) {
                const QByteArray where = QByteArrayLiteral("row ") + QByteArray::number(row)
                                         + QByteArrayLiteral(", column ") + QByteArray::number(column);
                const auto &frame = frames[row * 5 + column];
                QVERIFY2(frame.at == QPoint(frameX[column], frameY[row]), where.constData());
                QVERIFY2(frame.width == cellSize && frame.height == cellSize, where.constData());
                // The centre has a frame but no picture or name; it holds "Free" instead.
                if (row == 2 && column == 2)
                    continue;
                // Unshuffled, cell k shows tile k; cells are numbered in reading order around the centre.
                const int cell = row * 5 + column - (row * 5 + column > 12 ? 1 : 0);
                const auto &image = images[cell];
                QVERIFY2(image.at == QPoint(thumbnailX[column], thumbnailY[row]), where.constData());
                QVERIFY2(image.width == cellSize - 2 && image.height == cellSize - 2, where.constData());
                QVERIFY2(d.tileOfImage.value(image.imageKey, -1) == cell, where.constData());
                const auto &name = names[cell];
                QVERIFY2(name.at == QPoint(nameX[column], nameY[row]), where.constData());
                QCOMPARE(name.text, d.names[cell]);
                QCOMPARE(name.size, nameSize);
                // Names wrap at 100 units.
                QCOMPARE(name.width, 100);
                QCOMPARE(name.family, QStringLiteral("Helvetica"));
            }
        }

        const auto frees = d.texts(QStringLiteral("Free"));
        QCOMPARE(frees.size(), d.layout.cardCount);
        QCOMPARE(frees[card].at, free);
        QCOMPARE(frees[card].size, freeSize);
        QCOMPARE(frees[card].width, 100);
    }

    void pageHoldsOneTitleAndOneCreditLine_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QPoint>("title");
        QTest::addColumn<QPoint>("credit");
        QTest::newRow("portrait") << false << QPoint(176, 30) << QPoint(6, 724);
        QTest::newRow("landscape") << true << QPoint(267, 50) << QPoint(20, 530);
    }

    void pageHoldsOneTitleAndOneCreditLine()
    {
        QFETCH(bool, landscape);
        QFETCH(QPoint, title);
        QFETCH(QPoint, credit);

        Drawing d(landscape);
        d.drawUnshuffled(1);
        // Landscape fits two cards on a page, portrait one.
        const int cards = landscape ? 2 : 1;
        QCOMPARE(d.surface.ofKind(Kind::Rect).size(), 25 * cards);
        QCOMPARE(d.surface.ofKind(Kind::Image).size(), 24 * cards);
        // 24 names and one "Free" per card, plus the title and the credit line.
        QCOMPARE(d.surface.ofKind(Kind::Text).size(), 24 * cards + cards + 2);

        const auto titles = d.texts(QStringLiteral("Marvelo"));
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles[0].at, title);
        QCOMPARE(titles[0].size, 40);
        QCOMPARE(titles[0].width, 300);

        // The maker's line: the maker and the web site of the About box, not the program's name.
        const QString creditLine = CardPage::creditLine();
        QCOMPARE(creditLine, QStringLiteral("Picture bingo by Marvelo Team, https://marvelo.example.org/"));
        // The credit line length is held between 40 and 60 characters.
        QVERIFY2(creditLine.size() >= 40 && creditLine.size() <= 60, qPrintable(creditLine));
        const auto credits = d.texts(creditLine);
        QCOMPARE(credits.size(), 1);
        QCOMPARE(credits[0].at, credit);
        QCOMPARE(credits[0].size, 10);
        QCOMPARE(credits[0].width, 300);

        // Every text on the page is set in Helvetica, the title and credit included.
        for (const auto &text : d.surface.ofKind(Kind::Text))
            QCOMPARE(text.family, QStringLiteral("Helvetica"));
    }

    void drawingFollowsTheOrderOfSteps_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }

    // f font, x shuffle, s text size, T title, R frame, I thumbnail, F "Free", N name, C credit.
    void drawingFollowsTheOrderOfSteps()
    {
        QFETCH(bool, landscape);
        Drawing d(landscape);
        // Two pages, to show that the second page repeats the first's steps exactly.
        d.drawUnshuffled(2);

        QString tokens;
        for (const auto &call : d.surface.calls) {
            switch (call.kind) {
            case Kind::Font:
                tokens += QLatin1Char('f');
                break;
            case Kind::Shuffle:
                tokens += QLatin1Char('x');
                break;
            case Kind::Size:
                tokens += QLatin1Char('s');
                break;
            case Kind::Rect:
                tokens += QLatin1Char('R');
                break;
            case Kind::Image:
                tokens += QLatin1Char('I');
                break;
            case Kind::NewPage:
                tokens += QLatin1Char('P');
                break;
            case Kind::Text:
                tokens += call.text == QLatin1String("Marvelo") ? QLatin1Char('T')
                          : call.text == QLatin1String("Free")  ? QLatin1Char('F')
                          : call.text == CardPage::creditLine() ? QLatin1Char('C')
                                                                : QLatin1Char('N');
                break;
            }
        }

        // Row by row, the pictures come first, then the names. In the middle row, two pictures are
        // followed by a size change, "Free", two more pictures, another size change and four
        // names.
        const QString card = QStringLiteral("IIIIIsNNNNN"   // the size is set before the first names
                                            "IIIIINNNNN"
                                            "IIsFIIsNNNN"   // "Free" between the pictures, size set again
                                            "IIIIINNNNN"
                                            "IIIIINNNNN");
        const int cards = landscape ? 2 : 1;
        // Per page: font, the first card's shuffle, a size and the title, then every card's frames
        // before any picture. A landscape page shuffles again before its second card. No 'P' token
        // is expected, so draw itself starts no new page.
        QString page = QStringLiteral("fxsT") + QString(25 * cards, QLatin1Char('R')) + card;
        if (landscape)
            page += QStringLiteral("x") + card;
        page += QStringLiteral("sC");
        QCOMPARE(tokens, page + page);
    }

    void everyCardHoldsEachTileOnceUnderItsOwnName_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }

    void everyCardHoldsEachTileOnceUnderItsOwnName()
    {
        QFETCH(bool, landscape);
        Drawing d(landscape);
        const int pages = 4;
        // nextCard, so each card gets a random arrangement.
        d.draw(pages, CardGeneration::nextCard);

        const auto images = d.surface.ofKind(Kind::Image);
        const auto names = d.nameTexts();
        const int cards = pages * d.layout.cardCount;
        QCOMPARE(images.size(), 24 * cards);
        QCOMPARE(names.size(), 24 * cards);
        QList<QList<int>> arrangements;
        for (int card = 0; card < cards; ++card) {
            QList<int> tiles = tilesOfCard(d, card);
            arrangements.append(tiles);
            std::sort(tiles.begin(), tiles.end());
            QList<int> all(24);
            std::iota(all.begin(), all.end(), 0);
            // Each card shows every tile from 0 to 23 exactly once.
            QCOMPARE(tiles, all);
        }
        // Random arrangements: some card differs from the first (24! arrangements to draw from).
        QVERIFY(std::any_of(arrangements.begin() + 1, arrangements.end(),
                            [&](const QList<int> &a) { return a != arrangements.first(); }));

        // A name sits cellSize + 12 below its picture and carries the name of the tile that
        // picture came from.
        const int nameDrop = d.layout.cellSize + 12;
        for (int i = 0; i < images.size(); ++i) {
            const int tile = d.tileOfImage.value(images[i].imageKey, -1);
            QCOMPARE(names[i].at, images[i].at + QPoint(0, nameDrop));
            QCOMPARE(names[i].text, d.names[tile]);
        }
    }

    void shufflesAccumulateOnePerCard_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }

    void shufflesAccumulateOnePerCard()
    {
        QFETCH(bool, landscape);
        Drawing d(landscape);
        const int pages = 3;
        // Turning the list by one place makes each card tell how many shuffles came before it.
        d.draw(pages, [](CallOrder &order) { std::rotate(order.begin(), order.begin() + 1, order.end()); });

        const int cards = pages * d.layout.cardCount;
        for (int card = 0; card < cards; ++card) {
            const QList<int> tiles = tilesOfCard(d, card);
            for (int cell = 0; cell < 24; ++cell)
                QCOMPARE(tiles[cell], (cell + card + 1) % 24);
        }
        // After all the cards the order has turned once per card: three portrait pages give 3, so
        // order[0] is 3.
        QCOMPARE(d.order[0], cards % 24);
    }
};

MARVELO_TEST_MAIN(TestCardPage)
#include "tst_cardpage.moc"
