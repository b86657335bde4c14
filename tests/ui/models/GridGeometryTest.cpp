/*
 * Checks how a width is split into columns and cell sizes for the entry and tag grids, and how
 * GridMetrics passes those results on. The two table-driven tests call the compute functions
 * directly, with widths on both sides of the points where a column is added. The last test drives
 * one GridMetrics object through a fixed sequence, so its signal counts build on the steps before.
 */
#include "GridGeometry.h"
#include "GridMetrics.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lorvan;

class GridGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void entryGrid_data()
    {
        QTest::addColumn<qreal>("pageWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("cellWidth");
        // The page keeps 10 pixels each side, so a page of 540 leaves exactly one cell of 520.
        QTest::newRow("540: one column") << 540.0 << 1 << 520.0;
        // One pixel more starts a new column: 541 - 20 = 521 no longer fits a cell of 520, and
        // (521 - 20) / 2 = 250.5.
        QTest::newRow("541: two columns") << 541.0 << 2 << 250.5;
        QTest::newRow("1060: two columns wider than 500") << 1060.0 << 2 << 510.0;
        QTest::newRow("1061: three columns") << 1061.0 << 3 << (1041.0 - 40.0) / 3;
        // The paddings leave 10 - 20 = -10 here; the grid still has one column, and the width
        // stops at 0 rather than going negative.
        QTest::newRow("narrower than its padding") << 10.0 << 1 << 0.0;
    }
    void entryGrid()
    {
        QFETCH(qreal, pageWidth);
        QFETCH(int, columns);
        QFETCH(qreal, cellWidth);
        const GridGeometry grid = computeEntryGrid(pageWidth);
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.cellWidth, cellWidth);
        QCOMPARE(grid.cellHeight, 90.0);
        QCOMPARE(grid.spacing, 20.0);
        QCOMPARE(grid.sidePadding, 10.0);
        // The row fills the width between the paddings exactly.
        if (cellWidth > 0)
            QCOMPARE(grid.columns * grid.cellWidth + (grid.columns - 1) * grid.spacing, pageWidth - 20);
    }

    void tagGrid_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("cellWidth");
        QTest::newRow("220") << 220.0 << 1 << 220.0;
        // Tag cells are at most 220 wide and the page has no side padding: 221 needs two columns,
        // and (221 - 20) / 2 = 100.5.
        QTest::newRow("221") << 221.0 << 2 << 100.5;
        QTest::newRow("400") << 400.0 << 2 << 190.0;
        QTest::newRow("441") << 441.0 << 3 << (441.0 - 40.0) / 3;
        QTest::newRow("660") << 660.0 << 3 << (660.0 - 40.0) / 3;
        QTest::newRow("empty") << 0.0 << 1 << 0.0;
    }
    void tagGrid()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, cellWidth);
        const GridGeometry grid = computeTagGrid(width);
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.cellWidth, cellWidth);
        QCOMPARE(grid.cellHeight, cellWidth / 1.5);
        QCOMPARE(grid.spacing, 20.0);
        QCOMPARE(grid.sidePadding, 0.0);
    }

    void metricsFollowWidthAndKind()
    {
        GridMetrics metrics;
        // The spy must be connected before the first setWidth(), or that change would be missing
        // from the count.
        QSignalSpy changed(&metrics, &GridMetrics::geometryChanged);
        metrics.setWidth(1061);
        QCOMPARE(metrics.columns(), 3);
        QCOMPARE(metrics.cellHeight(), 90.0);
        QCOMPARE(changed.count(), 1);

        metrics.setWidth(1061); // same width: nothing to tell
        QCOMPARE(changed.count(), 1);

        // The width of 1061 is kept, so changing the kind alone recomputes the geometry and
        // signals once more.
        metrics.setKind(GridMetrics::Kind::Tags);
        QCOMPARE(metrics.columns(), 5); // ceil(1061 / 220)
        // Five columns have four gaps of 20 between them, hence the 80.
        QCOMPARE(metrics.cellWidth(), (1061.0 - 80.0) / 5);
        QCOMPARE(metrics.cellHeight(), metrics.cellWidth() / 1.5);
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_GUILESS_MAIN(GridGeometryTest)
#include "GridGeometryTest.moc"
