// Where the arrow keys, Home/End and Page Up/Down take the focus in the card grids, at the
// widths where the entry grid changes its column count, with a short last row.
#include "GridGeometry.h"
#include "GridNavigation.h"

#include <QtTest>

using namespace lorvan;

// Lets QTest store a GridMove in a data column; the macro has to stand outside any namespace and
// before the first use of the type in addColumn() or QFETCH.
Q_DECLARE_METATYPE(lorvan::GridMove)

class GridNavigationTest : public QObject {
    Q_OBJECT

private slots:
    // Cards are numbered from 0, row by row, so a card's column is its index modulo the column
    // count. The expected value is an index too, or -1 when there is no card to focus.
    void moves_data()
    {
        QTest::addColumn<qreal>("pageWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<GridMove>("move");
        QTest::addColumn<int>("expected");
        // 1060 wide: 2 columns; 1061: 3. 11 cards: the last row holds 1 card (2 columns) or 2 (3).
        for (const auto &[width, columns] :
             {std::pair{1060.0, 2}, std::pair{1061.0, 3}, std::pair{640.0, 2}, std::pair{641.0, 2}}) {
            // The width goes in front of each row name to keep the names distinct across the four
            // passes.
            const QByteArray at = QByteArray::number(width) + ": ";
            const int c = columns;
            QTest::newRow(at + "right runs on past the row's end") << width << c << 11 << c - 1 << GridMove::Right << c;
            QTest::newRow(at + "left runs back past the row's start")
                << width << c << 11 << c << GridMove::Left << c - 1;
            QTest::newRow(at + "left stops at the first card") << width << c << 11 << 0 << GridMove::Left << 0;
            QTest::newRow(at + "right stops at the last card") << width << c << 11 << 10 << GridMove::Right << 10;
            QTest::newRow(at + "down keeps the column") << width << c << 11 << 1 << GridMove::Down << 1 + c;
            QTest::newRow(at + "up keeps the column") << width << c << 11 << 1 + c << GridMove::Up << 1;
            QTest::newRow(at + "up on the first row stays") << width << c << 11 << 1 << GridMove::Up << 1;
            // Starts in the last column of the row above the last: card 9 with 2 columns, card 8
            // with 3. One row down would be card 11 in both cases, past the end, so the focus
            // lands on card 10.
            QTest::newRow(at + "down onto the short last row lands on its last card")
                << width << c << 11 << (10 / c) * c - 1 << GridMove::Down << 10;
            QTest::newRow(at + "down on the last row stays") << width << c << 11 << 10 << GridMove::Down << 10;
            QTest::newRow(at + "home") << width << c << 11 << 7 << GridMove::Home << 0;
            QTest::newRow(at + "end") << width << c << 11 << 3 << GridMove::End << 10;
        }
        // A page of the entry grid (cells 90 high, 20 apart) 500 high shows 4 whole rows.
        QTest::newRow("page down by the rows in view") << 1061.0 << 3 << 100 << 4 << GridMove::PageDown << 4 + 4 * 3;
        QTest::newRow("page up by the rows in view") << 1061.0 << 3 << 100 << 40 << GridMove::PageUp << 40 - 4 * 3;
        // Card 5 is in the second row, third column. Four rows up would leave the grid, so the
        // move stops at the first row in that column, card 2.
        QTest::newRow("page up near the top keeps the column on the first row")
            << 1061.0 << 3 << 100 << 5 << GridMove::PageUp << 2;
        // 102 cards fill 34 rows. Card 94 is in row 31, column 1, counted from 0; the move stops
        // at row 33, giving 33 * 3 + 1 = 100.
        QTest::newRow("page down near the end keeps the column on the last row")
            << 1061.0 << 3 << 102 << 94 << GridMove::PageDown << 100;
        // Four rows below 89 would be card 101, but the last row holds only card 99.
        QTest::newRow("page down into a short last row") << 1061.0 << 3 << 100 << 89 << GridMove::PageDown << 99;
        // With no current card the kind of move does not matter: even End gives the first card,
        // not 99.
        QTest::newRow("nothing focused yet: the first card") << 1061.0 << 3 << 100 << -1 << GridMove::End << 0;
        QTest::newRow("an empty grid has no card") << 1061.0 << 3 << 0 << 0 << GridMove::Down << -1;
        QTest::newRow("100,000 cards: end") << 1061.0 << 3 << 100000 << 0 << GridMove::End << 99999;
        QTest::newRow("100,000 cards: down from the row above the last")
            << 1061.0 << 3 << 100000 << 99998 - 3 << GridMove::Down << 99998;
    }

    void moves()
    {
        QFETCH(qreal, pageWidth);
        QFETCH(int, columns);
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(GridMove, move);
        QFETCH(int, expected);
        const GridGeometry grid = computeEntryGrid(pageWidth);
        // Checked first, so that a changed column count shows up here and not as a puzzling focus
        // index below.
        QCOMPARE(grid.columns, columns);
        QCOMPARE(movedFocus(current, count, grid, 500, move), expected);
    }

    void aViewShorterThanARowStillPagesByOne()
    {
        // A width of 700 gives 4 columns with cells 160 wide and about 107 high. No whole row fits
        // in a view of 10, yet the page must still move one row, from card 0 to card 4.
        const GridGeometry grid = computeTagGrid(700);
        QCOMPARE(movedFocus(0, 50, grid, 10, GridMove::PageDown), grid.columns);
    }
};

QTEST_APPLESS_MAIN(GridNavigationTest)
#include "GridNavigationTest.moc"
